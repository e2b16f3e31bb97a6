#pragma once
#include <QObject>
#include <QString>

#include "core/settings_files.h"
#include "settings/background_queue.h"
#include "settings/ftp_client.h"

// The picture sources of the configuration screen's panel fraFTPInfo ("ftp"): which of a LAN
// folder (first) and an FTP server (second) the fencers' photos and club logos are fetched
// from, how file names are matched, and whether each source and its two sub-folders
// Fencer_Images and Club_Logos can be reached, shown by two lamps and a status text. The
// settings live here; the panel's widget (settings/picture_source_panel.h) shows them and the
// picture sync reads them. Every check runs off the program's thread.
namespace kaq::settings {

inline const QString kPresetLanFolder = QStringLiteral("//YourLAN/REZIRAder/graphics/pix/");
inline const QString kFencerImagesFolder = QStringLiteral("Fencer_Images");
inline const QString kClubLogosFolder = QStringLiteral("Club_Logos");
// The picture folder on the server and its two sub-folders.
inline const QString kServerPixFolder = QStringLiteral("/REZIRAder/graphics/pix");
inline const QString kServerImagesFolder = QStringLiteral("/REZIRAder/graphics/pix/Fencer_Images");
inline const QString kServerLogosFolder = QStringLiteral("/REZIRAder/graphics/pix/Club_Logos");

inline const QString kNoInternet = QStringLiteral("No Internet Connection...");
inline const QString kInternetConnected = QStringLiteral("Internet Connected...");
inline const QString kNoFolderAccess = QStringLiteral("No REZIRAder folder access...");

inline const QString kFtpDefaultsFile = QStringLiteral("FtpDefaults.kaq");

// The panel's settings; the picture sync reads them when it needs them.
struct PictureSourceSettings {
    bool UseLAN = false;                  // chkUseLAN "1st"
    bool UseFTP = false;                  // chkUseFTP "2nd"
    bool DeleteOldFile = true;            // chkDeleteOldFile
    bool TightMatch = true;               // chkTightMatch; exactly one of the pair is on
    bool LooseMatch = false;              // chkLooseMatch
    QString LocalLAN = kPresetLanFolder;  // txtLocalLAN: a mounted folder, ending in '/'
    QString WebFTP;                       // txtWebFTP: empty until the operator names a server
    QString FtpUser;                      // txtFtpUser: empty logs in anonymously
    QString FtpPassword;                  // txtFtpPassword
};

// What the last checks found: each sub-folder of each source.
struct FoundFlags {
    bool LANFencerImages = false;
    bool LANClubLogos = false;
    bool FTPFencerImages = false;
    bool FTPClubLogos = false;
};

// A source's lamp: green with both sub-folders found, yellow with one, black with none (also
// when the source is off or not yet checked).
enum class SourceLamp { Black, Yellow, Green };
SourceLamp LampFor(bool fencerImages, bool clubLogos);
// Its Windows colour value (0x00BBGGRR): 0, 65535, 65280.
unsigned LampColour(SourceLamp lamp);

// --- the checks themselves; they block and run on the worker ---
struct LanCheck {
    bool FencerImages = false;
    bool ClubLogos = false;
};
// Lists the LAN folder by its text: a text that does not end in '/' lists nothing, and only
// sub-folders spelt exactly "Fencer_Images" and "Club_Logos" count.
LanCheck CheckLanFolder(const QString& folder);
// A LAN text that names a network share ("//host/share/...", "\\host\share", "smb://...")
// rather than a folder of this machine.
bool LooksLikeShareName(const QString& folder);

struct FtpCheck {
    QString Status;      // the status text; empty when the check was not made
    bool Ended = false;  // the check ended before the sub-folders (no connection, no folder)
    bool FencerImages = false;
    bool ClubLogos = false;
};
// Logs into the server and tries the picture folder and its two sub-folders.
FtpCheck CheckFtpServer(const FtpAccount& account, const std::atomic<bool>* cancel);

class PictureSources : public QObject {
    Q_OBJECT
public:
    PictureSourceSettings Values;

    const FoundFlags& Found() const { return found_; }
    SourceLamp LanLamp() const { return lanLamp_; }
    SourceLamp FtpLamp() const { return ftpLamp_; }
    QString Status() const { return status_; }
    FtpAccount Account() const { return {Values.WebFTP, Values.FtpUser, Values.FtpPassword}; }

    // GetFTPStatus: the full check of both sources that are on; all four found flags are
    // cleared now, each lamp takes the colour of its own check when that check is done.
    void GetFTPStatus();
    // Leaving the LAN text: that source alone, whether it is on or not. Likewise the server.
    void LocalLanLeft();
    void WebFtpLeft();
    // A click into a text: that source's lamp goes black until the next check.
    void LocalLanClicked();
    void WebFtpClicked();
    // "1st" and "2nd": on runs the full check, off puts that lamp out.
    void UseLanClicked(bool on);
    void UseFtpClicked(bool on);
    // The match pair: switching one off switches the other on, and the other way round.
    void TightMatchClicked(bool on);
    void LooseMatchClicked(bool on);
    // "Save as Default": FtpDefaults.kaq in the data folder; a failure is told by a notice and
    // the file keeps its earlier contents. False when it could not be written.
    bool SaveClicked();
    // Start-up: every saved setting is put in place first, then one full check is made with
    // the saved texts.
    void ApplySaved(const FtpDefaultsFile& file);

    // Back to the state of a fresh start (tests); checks under way are abandoned.
    void Reset();

signals:
    void changed();
    // A control of the panel should take the focus ("cmdOtherDone").
    void focusRequested(const QString& control);

private:
    void CheckLan(bool toldAboutShares);
    void CheckFtp();

    FoundFlags found_;
    SourceLamp lanLamp_ = SourceLamp::Black;
    SourceLamp ftpLamp_ = SourceLamp::Black;
    QString status_;
};

// The one panel model of the program.
PictureSources& ThePictureSources();
// The queue every picture check, listing and sync runs on, one after the other.
BackgroundQueue& PictureWork();

}  // namespace kaq::settings
