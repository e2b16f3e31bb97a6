#pragma once
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

#include "core/kaq_state.h"
#include "core/soft_timer.h"

class QFile;

// The picture sync: brings the photo and the club logo of every fencer of the competition from
// the picture sources (settings/picture_sources.h) into the data folder's picture folder, where
// the scoreboard finds them, and shows the fencers again when anything arrived. The LAN folder
// comes first: a photo or logo copied from it is not fetched from the server in the same run.
// The server's file lists are built when the sync is loaded (start-up) and each time it is
// activated (the competitor set-up, an import); the run itself starts 5 s after it is asked
// for. Listings, copies and downloads all run off the program's thread.
namespace kaq::settings {

// The four passes of a run, in their order.
enum class PicturePass { LanPhotos, LanLogos, FtpPhotos, FtpLogos };

// The first entry from the top that equals `key` as a whole (`exact`) or begins with it,
// ignoring letter case; -1 when none.
int GetListBoxIndex(const QStringList& list, const QString& key, bool exact);
// The first entry from the top that equals `key` (`exact`) or contains it, letter case
// counting; -1 when none.
int MyListBoxIndex(const QStringList& list, const QString& key, bool exact);
// The entry of `list` that `pass` takes for `fencer`, tight or loose, -1 for none. Photos are
// looked for by the last, first and middle names joined (loose: last and first), blanks left
// out as the scoreboard leaves them out; logos by the club abbreviation. A fencer without those
// names or without a club has no picture to find.
int FindPictureFor(PicturePass pass, bool tight, const QStringList& list, const FencerRecord& fencer);

// A file name from a source that may become a local name: none holding a path separator or
// "..", nor an empty one.
bool SafePictureName(const QString& name);

// How putting one picture in place ended.
enum class Landing {
    Landed,         // the new picture is in place
    FetchFailed,    // it did not arrive (or could not take its place): the old one is untouched
    OldNotRemoved,  // what stood under its name could not be removed
};
// Fetches a picture into a temporary file beside `destination` through `fetch`, and only once it
// has arrived whole puts it in the place of the old one. With `removeOld`, something else under
// that name (an empty folder) is removed first; without it, that makes the landing fail.
Landing LandPicture(const QString& destination, bool removeOld, const std::function<bool(QFile&)>& fetch);

// What the last run did, in order: the pictures copied from the LAN folder and downloaded from
// the server, and whether the board was shown again.
struct SyncReport {
    QStringList Copied;
    QStringList Downloaded;
    bool Refreshed = false;
};

class PictureSync : public QObject {
    Q_OBJECT
public:
    PictureSync();

    // --- the working lists ---
    QString ServerName;         // txtServerName: the server of the activation's listings
    QString LANBasePath;        // the LAN folder as the panel held it
    QStringList FtpImageFiles;  // lbxFTPRemoteImageFiles, in the server's order
    QStringList FtpLogoFiles;   // lbxFTPRemoteLogoFiles
    QString LanImageFolder;     // where flbLANRemoteImageFiles points (empty: nowhere yet)
    QString LanLogoFolder;      // where flbLANRemoteLogoFiles points

    // Start-up: lists both server folders when the server is a source, then points the LAN
    // lists when the LAN folder is one.
    void Load();
    // The competitor set-up and the imports: points the LAN lists at the sub-folders the last
    // check found, and lists again the server folders it found.
    void Activate();
    // Asks for a run 5 s from now (tmrInetClose); asking again before it starts adds nothing.
    void Request();
    bool RunRequested() const { return tmrInetClose_.isActive(); }
    // The run itself (the timer's tick).
    void Run();
    // No listing, copy or download is under way or waiting.
    bool Busy() const;
    const SyncReport& LastRun() const { return lastRun_; }

    // Back to the state of a fresh start (tests).
    void Reset();

signals:
    // A run has ended.
    void finished();

private:
    SoftTimer tmrInetClose_;
    SyncReport lastRun_;
    int runsUnderWay_ = 0;
};

// The one picture sync of the program.
PictureSync& ThePictureSync();

// Switches the picture sync's timer on, so the pictures of the fencers just entered are fetched
// 5 s later (the competitor entry window's Done, a bout from the partner strip, an import).
void RequestPictureSync();

}  // namespace kaq::settings
