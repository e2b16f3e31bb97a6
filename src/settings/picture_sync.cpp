/*
 * Brings pictures into the local picture folder by matching fencers against file listings, then
 * landing each match through a temporary file. Load and Activate fill the listings; Request arms a
 * timer whose tick calls Run, and Run posts three steps to the background queue: LAN passes, FTP
 * passes, closing report. A step first reads program state, then returns the slow work, which may
 * return a last part that writes members or shows the board. The steps of a run share one RunInput
 * and one RunState, so they depend on being carried out in the order posted.
 */
#include "settings/picture_sync.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <filesystem>
#include <memory>
#include <vector>

#include "board/board_procedures.h"
#include "platform/untraced.h"
#include "settings/ftp_client.h"
#include "settings/picture_sources.h"

namespace kaq::settings {
namespace {

constexpr std::int64_t kSyncDelayMs = 5000;
// 65,536 bytes, the most a LAN copy asks for in one read: a 150,000-byte picture takes three
// reads.
constexpr qint64 kCopyChunk = 64 * 1024;

// One search of the match table: a list search (whole name or beginning, any case) or a scan
// (equal or contained, case counting).
struct Search {
    bool Scan;
    bool Exact;
    QString Key;
};

// The order of the searches is their precedence, since FindPictureFor stops at the first one that
// hits. In a tight LAN search "DoeJane.jpg" therefore wins over "DoeJane.bmp" even when the bitmap
// stands higher in the list.
std::vector<Search> SearchesFor(PicturePass pass, bool tight, const QString& photo, const QString& shortName,
                                const QString& club) {
    switch (pass) {
    case PicturePass::LanPhotos:
        if (tight) return {{false, true, photo + ".jpg"}, {false, true, photo + ".bmp"}};
        return {{false, false, shortName}};
    case PicturePass::LanLogos:
        if (tight) return {{false, true, club + ".jpg"}, {false, true, club + ".bmp"}, {false, true, club + ".gif"}};
        return {{false, false, club}};
    case PicturePass::FtpPhotos:
        if (tight) return {{false, true, photo + ".jpg"}, {true, true, photo + ".bmp"}};
        // The scan comes second, so "2_DoeJane.jpg" is taken only when no entry begins with
        // "DoeJane".
        return {{false, false, shortName}, {true, false, shortName}};
    case PicturePass::FtpLogos:
        // Letter case counts for .jpg and .gif but not for .bmp: for the club ABC, "abc.BMP" is
        // found and "abc.jpg" is not.
        if (tight) return {{true, true, club + ".jpg"}, {false, true, club + ".bmp"}, {true, true, club + ".gif"}};
        // The extension is part of the key even in a loose search, so "TeamABC.jpg" matches the
        // club ABC and "ABC2.jpg" does not.
        return {{true, false, club + ".jpg"}, {false, false, club + ".bmp"}, {true, false, club + ".gif"}};
    }
    return {};
}

// Everything a run needs, taken on the program's thread when it starts.
struct RunInput {
    std::vector<FencerRecord> Fencers;  // fencer n at n - 1
    PictureSourceSettings Values;
    FoundFlags Found;
    QString LanImageFolder, LanLogoFolder;
    QStringList FtpImageFiles, FtpLogoFiles;
    QString PixFolder;
    // Points at the queue's own flag instead of holding its value, so a change made during the run
    // can still be seen.
    const std::atomic<bool>* Cancel = nullptr;
};

// Filled by the passes and handed from step to step through a shared pointer. The two vectors run
// parallel to RunInput::Fencers, and Run must size them before a pass indexes them.
struct RunState {
    std::vector<bool> PhotoFromLAN, LogoFromLAN;
    bool CopiedAny = false;
    SyncReport Report;
};

QStringList LanFiles(const QString& folder) {
    // An empty path would make QDir list the working directory.
    if (folder.isEmpty()) return {};
    return QDir(folder).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
}

// Copies piece by piece and gives up on a failed open, read or write; LandPicture then drops what
// was written. A source without any bytes counts as copied.
bool CopyInto(const QString& source, QFile& to) {
    QFile from(source);
    if (!from.open(QIODevice::ReadOnly)) return false;
    while (!from.atEnd()) {
        const QByteArray piece = from.read(kCopyChunk);
        if (piece.isEmpty() && from.error() != QFileDevice::NoError) return false;
        if (to.write(piece) != piece.size()) return false;
    }
    return true;
}

// The LAN folder is there to be listed ("." comes first in its listing).
bool LanFolderListable(const QString& folder) {
    const QFileInfo info(folder);
    // A name that lacks the closing slash or looks like a share is turned down before the folder
    // itself is asked about.
    return folder.endsWith('/') && !LooksLikeShareName(folder) && info.isDir() && info.isReadable();
}

// A LAN pass; a picture that cannot be copied ends it.
void LanPass(PicturePass pass, const RunInput& in, RunState& run) {
    const bool photos = pass == PicturePass::LanPhotos;
    const QString folder = photos ? in.LanImageFolder : in.LanLogoFolder;
    const QStringList files = LanFiles(folder);
    for (std::size_t i = 0; i < in.Fencers.size(); ++i) {
        const int found = FindPictureFor(pass, in.Values.TightMatch, files, in.Fencers[i]);
        if (found < 0) continue;
        const QString name = files[found];
        if (!SafePictureName(name)) continue;
        const QString destination = in.PixFolder + name;
        const bool old = QFileInfo::exists(destination);
        // Matters only when something other than a file is in the way: LandPicture replaces an
        // ordinary file even with DeleteOldFile off. For a photo the name must also contain ".bmp"
        // or ".jpg"; a logo needs no particular extension.
        const bool removeOld =
            in.Values.DeleteOldFile && old &&
            (!photos || name.contains(QLatin1String(".bmp")) || name.contains(QLatin1String(".jpg")));
        const QString source = folder + '/' + name;
        // Ends this pass only. Pictures already landed keep their flags, and Run still goes on
        // from the photos to the logos.
        if (LandPicture(destination, removeOld, [&](QFile& to) { return CopyInto(source, to); }) != Landing::Landed)
            return;
        (photos ? run.PhotoFromLAN : run.LogoFromLAN)[i] = true;
        run.CopiedAny = true;
        // Fencers of the same club each land the logo, so its name can appear here more than once.
        run.Report.Copied.append(name);
    }
}

// An FTP pass on a fresh connection; false when a picture could not replace the old one, which
// ends the run. A picture that does not arrive only leaves that fencer without it.
bool FtpPass(PicturePass pass, const RunInput& in, RunState& run) {
    const bool photos = pass == PicturePass::FtpPhotos;
    const QString dir = photos ? kServerImagesFolder : kServerLogosFolder;
    FtpConnection ftp(in.Cancel);
    // A server or folder that cannot be reached counts as a finished pass, so Run still tries the
    // logos after the photos.
    if (!ftp.Connect({in.Values.WebFTP, in.Values.FtpUser, in.Values.FtpPassword}) || !ftp.ChangeDirectory(dir))
        return true;
    const QStringList& files = photos ? in.FtpImageFiles : in.FtpLogoFiles;
    const std::vector<bool>& fromLan = photos ? run.PhotoFromLAN : run.LogoFromLAN;
    for (std::size_t i = 0; i < in.Fencers.size(); ++i) {
        const int found = FindPictureFor(pass, in.Values.TightMatch, files, in.Fencers[i]);
        // The flag belongs to the fencer and not to the file name, so a LAN photo under another
        // name or extension also stops the download.
        if (found < 0 || fromLan[i]) continue;
        const QString name = files[found];
        // A photo is a JPEG or a bitmap: nothing else found by a loose match is fetched.
        if (photos && !name.contains(QLatin1String(".bmp")) && !name.contains(QLatin1String(".jpg"))) continue;
        if (!SafePictureName(name)) continue;
        const QString destination = in.PixFolder + name;
        const bool removeOld = in.Values.DeleteOldFile && QFileInfo::exists(destination);
        const Landing landing = LandPicture(destination, removeOld, [&](QFile& to) {
            // The writer returns false on a short write, for example when the disk is full.
            return ftp.Download(dir, name,
                                [&to](const char* data, qsizetype size) { return to.write(data, size) == size; });
        });
        // After the photo pass this false keeps Run from starting the logo pass.
        if (landing == Landing::OldNotRemoved) return false;
        if (landing != Landing::Landed) continue;
        run.CopiedAny = true;
        run.Report.Downloaded.append(name);
    }
    return true;
}

// Passes the fencers already on display back to the board, so their pictures are looked up again.
// It is called from the closing part of a step and not from the copying work.
void ShowFencersAgain() {
    const board::FencerDisplayState& shown = board::FencerDisplay();
    board::ShowFencers(shown.ShownRightFencer, shown.ShownLeftFencer);
}

// A server listing (the sync's listing step): a folder that is refused leaves the list as it
// was; an entered folder empties the list first, and an empty one ends the listings.
bool ListFolder(FtpConnection& ftp, const QString& dir, std::optional<QStringList>& list) {
    const std::optional<QStringList> names = ftp.List(dir);
    if (!names) return false;
    list = *names;
    return !names->isEmpty();
}

// An unset list means the folder was not listed and the old names stay; a set but empty list
// replaces them with nothing. Complete is used by Load alone.
struct Listings {
    std::optional<QStringList> Images, Logos;
    bool Complete = false;
};

}  // namespace

int GetListBoxIndex(const QStringList& list, const QString& key, bool exact) {
    for (int i = 0; i < list.size(); ++i) {
        const bool hit =
            exact ? list[i].compare(key, Qt::CaseInsensitive) == 0 : list[i].startsWith(key, Qt::CaseInsensitive);
        if (hit) return i;
    }
    return -1;
}

int MyListBoxIndex(const QStringList& list, const QString& key, bool exact) {
    for (int i = 0; i < list.size(); ++i)
        if (exact ? list[i] == key : list[i].contains(key, Qt::CaseSensitive)) return i;
    return -1;
}

// Builds the keys, then tries the searches in order. "Van Dam" and "Jo" give "VanDamJo"; a club
// loses only its outer blanks, so one inside the abbreviation must also be in the file name. For
// photos the last and first names decide whether there is anything to look for, so a middle name
// alone finds nothing.
int FindPictureFor(PicturePass pass, bool tight, const QStringList& list, const FencerRecord& fencer) {
    QString photo = fencer.LastName + fencer.FirstName + fencer.MiddleName;
    photo.remove(' ');
    QString shortName = fencer.LastName + fencer.FirstName;
    shortName.remove(' ');
    const QString club = fencer.ClubAbbrev.trimmed();
    const bool photos = pass == PicturePass::LanPhotos || pass == PicturePass::FtpPhotos;
    // An empty name would match the first file of any list.
    if ((photos ? shortName : club).isEmpty()) return -1;
    for (const Search& s : SearchesFor(pass, tight, photo, shortName, club)) {
        const int found = s.Scan ? MyListBoxIndex(list, s.Key, s.Exact) : GetListBoxIndex(list, s.Key, s.Exact);
        if (found >= 0) return found;
    }
    return -1;
}

// Both kinds of pass ask this before joining the name to the picture folder. ".." is refused
// anywhere in the name, so "Doe..jpg" is turned down too.
bool SafePictureName(const QString& name) {
    return !name.isEmpty() && !name.contains('/') && !name.contains('\\') && !name.contains(QLatin1String(".."));
}

Landing LandPicture(const QString& destination, bool removeOld, const std::function<bool(QFile&)>& fetch) {
    const QFileInfo target(destination);
    // Hidden while it arrives, so the scoreboard never takes a half picture for the fencer's.
    QTemporaryFile arriving(target.absolutePath() + QStringLiteral("/.arriving-XXXXXX"));
    if (!arriving.open()) return Landing::FetchFailed;
    // Flushed before the rename, so that a write error in the last buffered bytes still counts as
    // a failed fetch and the old picture stays.
    if (!fetch(arriving) || !arriving.flush()) return Landing::FetchFailed;
    // Temporary files are created for their owner alone and the rename keeps the permissions, so
    // other accounts are given read access here.
    arriving.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                            QFileDevice::ReadOther);
    // exists() follows links, so a link whose target is missing is noticed only by isSymLink().
    const bool old = target.exists() || target.isSymLink();
    // A file of the same name is replaced by the rename itself; anything else in the way must go
    // first, and only now that the new picture is here.
    if (old && !target.isFile()) {
        if (!removeOld) return Landing::FetchFailed;
        // rmdir takes away an empty folder only; a folder with contents stays and gives
        // OldNotRemoved.
        if (!QDir().rmdir(destination)) return Landing::OldNotRemoved;
    }
    std::error_code error;
    std::filesystem::rename(arriving.fileName().toStdString(), destination.toStdString(), error);
    // The result matters to FtpPass: OldNotRemoved ends the run, while FetchFailed only passes
    // over this fencer.
    if (error) return old && removeOld ? Landing::OldNotRemoved : Landing::FetchFailed;
    // Reached only after the rename, when the temporary name is gone. The earlier returns leave
    // automatic removal on, which deletes the unfinished picture.
    arriving.setAutoRemove(false);
    return Landing::Landed;
}

PictureSync::PictureSync() {
    connect(&tmrInetClose_, &SoftTimer::timeout, this, [this] { Run(); });
}

PictureSync& ThePictureSync() {
    static PictureSync sync;
    return sync;
}

void RequestPictureSync() {
    ThePictureSync().Request();
}

// Settings are copied first, the listing works on the copies, and the returned closure writes the
// members.
void PictureSync::Load() {
    PictureWork().Post([this]() -> BackgroundQueue::Work {
        const PictureSourceSettings values = ThePictureSources().Values;
        const std::atomic<bool>* cancel = PictureWork().CancelFlag();
        return [this, values, cancel]() -> BackgroundQueue::Apply {
            Listings l;
            if (values.UseFTP) {
                FtpConnection ftp(cancel);
                const FtpAccount account{values.WebFTP, values.FtpUser, values.FtpPassword};
                // Each condition runs only if the one before held, with a new Connect for each
                // folder. An image folder that is refused or empty therefore leaves the logos
                // unlisted.
                l.Complete = ftp.Connect(account) && ListFolder(ftp, kServerImagesFolder, l.Images) &&
                             ftp.Connect(account) && ListFolder(ftp, kServerLogosFolder, l.Logos);
            } else {
                l.Complete = true;
            }
            return [this, values, l] {
                if (l.Images) FtpImageFiles = *l.Images;
                if (l.Logos) FtpLogoFiles = *l.Logos;
                // Lists that did arrive are kept, but after an incomplete listing the server name
                // and the LAN folders stay as they were. If the images are listed and the logo
                // folder is refused, only FtpImageFiles changes.
                if (!l.Complete) return;
                ServerName = values.WebFTP;
                LANBasePath = values.LocalLAN;
                if (values.UseLAN) {
                    LanImageFolder = LANBasePath + kFencerImagesFolder;
                    LanLogoFolder = LANBasePath + kClubLogosFolder;
                }
            };
        };
    });
}

void PictureSync::Activate() {
    // Its turn comes after the checks asked for before it, so it sees what they found.
    PictureWork().Post([this]() -> BackgroundQueue::Work {
        const PictureSources& sources = ThePictureSources();
        const FoundFlags found = sources.Found();
        ServerName = sources.Values.WebFTP;
        LANBasePath = sources.Values.LocalLAN;
        // A sub-folder that was not found leaves the earlier path in place; it is not cleared.
        if (found.LANFencerImages) LanImageFolder = LANBasePath + kFencerImagesFolder;
        if (found.LANClubLogos) LanLogoFolder = LANBasePath + kClubLogosFolder;
        if (!found.FTPFencerImages && !found.FTPClubLogos) return {};
        const FtpAccount account{ServerName, sources.Values.FtpUser, sources.Values.FtpPassword};
        const std::atomic<bool>* cancel = PictureWork().CancelFlag();
        return [this, found, account, cancel]() -> BackgroundQueue::Apply {
            Listings l;
            FtpConnection ftp(cancel);
            // Images that were not found count as done, so the logos can still be listed. Images
            // that were found but cannot be listed, or are empty, stop the logos.
            const bool imagesDone =
                !found.FTPFencerImages || (ftp.Connect(account) && ListFolder(ftp, kServerImagesFolder, l.Images));
            if (imagesDone && found.FTPClubLogos && ftp.Connect(account)) ListFolder(ftp, kServerLogosFolder, l.Logos);
            return [this, l] {
                if (l.Images) FtpImageFiles = *l.Images;
                if (l.Logos) FtpLogoFiles = *l.Logos;
            };
        };
    });
}

void PictureSync::Request() {
    // A waiting timer is not restarted: requests at 0 s and 3 s give one run at 5 s.
    if (!tmrInetClose_.isActive()) tmrInetClose_.start(kSyncDelayMs);
}

bool PictureSync::Busy() const {
    // The counter covers runs from Run to their closing step; Load and Activate show only through
    // the queue. A request still waiting on the timer does not count as busy.
    return runsUnderWay_ > 0 || !PictureWork().Idle();
}

void PictureSync::Run() {
    // Stopped here so that a direct call uses up a waiting request, and so that Request can arm
    // the timer again while this run is going on.
    tmrInetClose_.stop();
    ++runsUnderWay_;
    auto input = std::make_shared<RunInput>();
    auto run = std::make_shared<RunState>();

    // The LAN passes, then the board shown again when they copied anything (also when only
    // photos came, so a picture never waits for the next bout to show).
    PictureWork().Post([this, input, run]() -> BackgroundQueue::Work {
        const CompetitionState& c = Competition();
        // Keeps the count within the array: -1 becomes 0, and a count above the array's size
        // becomes that size.
        const int count = std::clamp(c.FencerCount, 0, static_cast<int>(c.Fencers.size()));
        input->Fencers.assign(c.Fencers.begin(), c.Fencers.begin() + count);
        input->Values = ThePictureSources().Values;
        input->Found = ThePictureSources().Found();
        input->LanImageFolder = LanImageFolder;
        input->LanLogoFolder = LanLogoFolder;
        // Copied when this step's turn comes and not when Run is called, so listings posted
        // earlier have had their chance to fill the lists.
        input->FtpImageFiles = FtpImageFiles;
        input->FtpLogoFiles = FtpLogoFiles;
        input->PixFolder = board::PixFolder();
        input->Cancel = PictureWork().CancelFlag();
        // Sized before the return for an unused LAN folder, because FtpPass reads both vectors
        // whether or not a LAN pass ran.
        run->PhotoFromLAN.assign(count, false);
        run->LogoFromLAN.assign(count, false);
        if (!input->Values.UseLAN) return {};
        return [input, run]() -> BackgroundQueue::Apply {
            const RunInput& in = *input;
            QDir().mkpath(in.PixFolder);
            const bool listable = LanFolderListable(in.Values.LocalLAN);
            if (in.Found.LANFencerImages && listable) LanPass(PicturePass::LanPhotos, in, *run);
            if (in.Found.LANClubLogos && listable) LanPass(PicturePass::LanLogos, in, *run);
            if (!run->CopiedAny) return {};
            return [run] {
                ShowFencersAgain();
                run->Report.Refreshed = true;
            };
        };
    });
    // The FTP passes, each on its own connection; the board shown again when anything came.
    PictureWork().Post([input, run]() -> BackgroundQueue::Work {
        if (!input->Values.UseFTP) return {};
        return [input, run]() -> BackgroundQueue::Apply {
            const RunInput& in = *input;
            QDir().mkpath(in.PixFolder);
            // CopiedAny may already be true from the LAN passes, so growth of the Downloaded list
            // is what tells whether this step brought anything.
            const qsizetype before = run->Report.Downloaded.size();
            if (FtpPass(PicturePass::FtpPhotos, in, *run)) FtpPass(PicturePass::FtpLogos, in, *run);
            if (run->Report.Downloaded.size() == before) return {};
            return [run] {
                ShowFencersAgain();
                run->Report.Refreshed = true;
            };
        };
    });
    // Posted even when neither source is in use, so each run reaches its report and its signal.
    // The report is stored and the counter lowered before the signal, so a receiver reads this
    // run's result from LastRun.
    PictureWork().Post([this, run]() -> BackgroundQueue::Work {
        lastRun_ = run->Report;
        --runsUnderWay_;
        emit finished();
        return {};
    });
}

KAQ_UNTRACED void PictureSync::Reset() {
    // The queue is stopped before anything is cleared, or a step still under way could fill the
    // lists again. Abandoned runs never reach their closing step, which is why the counter is set
    // to 0 by hand below.
    PictureWork().Stop();
    tmrInetClose_.stop();
    ServerName.clear();
    LANBasePath.clear();
    FtpImageFiles.clear();
    FtpLogoFiles.clear();
    LanImageFolder.clear();
    LanLogoFolder.clear();
    lastRun_ = {};
    runsUnderWay_ = 0;
}

}  // namespace kaq::settings
