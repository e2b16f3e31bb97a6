/*
 * Keeps the picture-source settings and finds out which of the LAN and server sub-folders can be
 * reached. A click or a left text changes Values, then posts a check to the shared queue. The
 * check works on copies taken beforehand, and its last closure stores the flags and lamp and emits
 * changed, so results arrive some time after the call that asked for them. Saved settings are
 * loaded first and checked once at the end.
 */
#include "settings/picture_sources.h"

#include <QDir>

#include "core/data_folder.h"
#include "core/message_box.h"
#include "core/state_file.h"
#include "platform/untraced.h"

namespace kaq::settings {
namespace {

const QString kNoticeCaption = QStringLiteral("Picture Sources");

void TellAboutShare(const QString& folder) {
    ShowToast(QStringLiteral("The LAN picture folder \"%1\" is a network share. Mount the share on this "
                             "computer first, then enter the mounted folder (for example /mnt/pictures/).")
                  .arg(folder),
              true, 0, kNoticeCaption);
}

// A saved box is 1 or 0. ApplySaved takes 1 as on and any other number as off, while an empty
// value, which leaves a setting alone, is not produced here.
std::optional<int> Box(bool on) {
    return on ? 1 : 0;
}

}  // namespace

SourceLamp LampFor(bool fencerImages, bool clubLogos) {
    if (fencerImages && clubLogos) return SourceLamp::Green;
    if (fencerImages || clubLogos) return SourceLamp::Yellow;
    return SourceLamp::Black;
}

// The low byte is red: 65280 is 0x00FF00, green alone, and 65535 is 0x00FFFF, red and green
// together, which shows as yellow.
unsigned LampColour(SourceLamp lamp) {
    switch (lamp) {
    case SourceLamp::Green: return 65280;
    case SourceLamp::Yellow: return 65535;
    case SourceLamp::Black: break;
    }
    return 0;
}

bool LooksLikeShareName(const QString& folder) {
    const QString text = folder.trimmed();
    return text.startsWith(QLatin1String("//")) || text.startsWith(QLatin1String("\\\\")) || text.contains("://");
}

LanCheck CheckLanFolder(const QString& folder) {
    LanCheck found;
    // The folder is listed by exactly this text: without the closing separator the text names
    // the folder itself, not what is in it.
    if (!folder.endsWith('/') || LooksLikeShareName(folder)) return found;
    // A folder that does not exist gives an empty list and so leaves both flags false. With
    // "Fencer_Images" and "club_logos" present, only the first counts and the lamp turns yellow.
    const QStringList entries = QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    found.FencerImages = entries.contains(kFencerImagesFolder, Qt::CaseSensitive);
    found.ClubLogos = entries.contains(kClubLogosFolder, Qt::CaseSensitive);
    return found;
}

FtpCheck CheckFtpServer(const FtpAccount& account, const std::atomic<bool>* cancel) {
    FtpCheck check;
    FtpConnection ftp(cancel);
    if (!ftp.Connect(account)) {
        check.Status = kNoInternet;
        check.Ended = true;
        return check;
    }
    check.Status = kInternetConnected;
    // A server that falls silent or drops the connection on the way is out of reach as much as
    // one that never answered.
    auto lost = [&] {
        // The whole result is replaced, so a sub-folder found before the line dropped is not
        // reported: images found, then silence at the logos, gives no connection and both flags
        // false.
        check = FtpCheck{kNoInternet, true, false, false};
        return check;
    };
    if (!ftp.ChangeDirectory(kServerPixFolder)) {
        // A refusal is an answer from a server that is still there; any other failure means the
        // connection is gone. LastCallRefused speaks of the latest call, so it has to be asked
        // before the next one.
        if (!ftp.LastCallRefused()) return lost();
        check.Status = kNoFolderAccess;
        check.Ended = true;
        return check;
    }
    check.FencerImages = ftp.ChangeDirectory(kServerImagesFolder);
    if (!check.FencerImages && !ftp.LastCallRefused()) return lost();
    // The path is absolute, so it does not matter whether the change into the images folder
    // succeeded.
    check.ClubLogos = ftp.ChangeDirectory(kServerLogosFolder);
    if (!check.ClubLogos && !ftp.LastCallRefused()) return lost();
    return check;
}

PictureSources& ThePictureSources() {
    static PictureSources sources;
    return sources;
}

BackgroundQueue& PictureWork() {
    static BackgroundQueue queue;
    return queue;
}

// The folder text is copied, so typing during the check does not alter it. The share notice does
// not stop the check, which then finds nothing and leaves the lamp black.
void PictureSources::CheckLan(bool toldAboutShares) {
    const QString folder = Values.LocalLAN;
    if (toldAboutShares && LooksLikeShareName(folder)) TellAboutShare(folder);
    PictureWork().Post([this, folder] {
        return [this, folder]() -> BackgroundQueue::Apply {
            const LanCheck lan = CheckLanFolder(folder);
            // Members are written in this last step, not while the folder is being listed.
            return [this, lan] {
                found_.LANFencerImages = lan.FencerImages;
                found_.LANClubLogos = lan.ClubLogos;
                lanLamp_ = LampFor(lan.FencerImages, lan.ClubLogos);
                emit changed();
            };
        };
    });
}

void PictureSources::CheckFtp() {
    const FtpAccount account = Account();
    PictureWork().Post([this, account] {
        const std::atomic<bool>* cancel = PictureWork().CancelFlag();
        return [this, account, cancel]() -> BackgroundQueue::Apply {
            const FtpCheck ftp = CheckFtpServer(account, cancel);
            return [this, ftp] {
                // The status text comes from the server check alone; a LAN check leaves it as it
                // was.
                status_ = ftp.Status;
                found_.FTPFencerImages = ftp.FencerImages;
                found_.FTPClubLogos = ftp.ClubLogos;
                // Its own lamp only: a server out of reach shows as found nothing there, and
                // leaves the LAN lamp as the LAN check set it.
                ftpLamp_ = LampFor(ftp.FencerImages, ftp.ClubLogos);
                emit changed();
            };
        };
    });
}

void PictureSources::GetFTPStatus() {
    // Flags of earlier checks go at once, since the new results come later. A source that is on
    // keeps its old lamp until then; one that is off goes black now.
    found_ = FoundFlags{};
    if (Values.UseLAN)
        CheckLan(true);
    else
        lanLamp_ = SourceLamp::Black;
    if (Values.UseFTP)
        CheckFtp();
    else
        ftpLamp_ = SourceLamp::Black;
    emit changed();
}

void PictureSources::LocalLanLeft() {
    // Cleared before the check so that what was found in the former folder does not stand for the
    // new one.
    found_.LANFencerImages = found_.LANClubLogos = false;
    CheckLan(true);
    emit changed();
}

void PictureSources::WebFtpLeft() {
    found_.FTPFencerImages = found_.FTPClubLogos = false;
    CheckFtp();
    emit changed();
}

void PictureSources::LocalLanClicked() {
    lanLamp_ = SourceLamp::Black;
    emit changed();
}

void PictureSources::WebFtpClicked() {
    ftpLamp_ = SourceLamp::Black;
    emit changed();
}

void PictureSources::UseLanClicked(bool on) {
    Values.UseLAN = on;
    if (on)
        GetFTPStatus();
    else
        lanLamp_ = SourceLamp::Black;
    emit changed();
    emit focusRequested(QStringLiteral("cmdOtherDone"));
}

void PictureSources::UseFtpClicked(bool on) {
    Values.UseFTP = on;
    if (on)
        GetFTPStatus();
    else
        ftpLamp_ = SourceLamp::Black;
    emit changed();
    emit focusRequested(QStringLiteral("cmdOtherDone"));
}

void PictureSources::TightMatchClicked(bool on) {
    // Both values are written directly; calling the other method instead would bounce between the
    // two without end.
    Values.TightMatch = on;
    Values.LooseMatch = !on;
    emit changed();
}

void PictureSources::LooseMatchClicked(bool on) {
    Values.LooseMatch = on;
    Values.TightMatch = !on;
    emit changed();
}

bool PictureSources::SaveClicked() {
    const PictureSourceSettings& v = Values;
    // The values are matched by position, and neighbours share a type, so a swapped pair would
    // compile and be saved under the wrong name.
    const FtpDefaultsFile file{Box(v.UseLAN),     Box(v.UseFTP),     Box(v.DeleteOldFile),
                               Box(v.TightMatch), Box(v.LooseMatch), v.LocalLAN,
                               v.WebFTP,          v.FtpUser,         v.FtpPassword};
    QString error;
    // The name is appended without a separator, so the data folder's path has to end in one.
    const bool saved = ReplaceFile(DataFolderPath() + kFtpDefaultsFile, WriteFtpDefaults(file), &error);
    if (!saved)
        ShowToast(QStringLiteral("Could not save %1 (%2). The picture sources saved before stay in force at the "
                                 "next start.")
                      .arg(kFtpDefaultsFile, error),
                  true, 0, kNoticeCaption);
    emit focusRequested(QStringLiteral("cmdOtherDone"));
    return saved;
}

void PictureSources::ApplySaved(const FtpDefaultsFile& file) {
    PictureSourceSettings& v = Values;
    // Items absent from the file keep their present value. The boxes are set directly, not through
    // UseLanClicked and UseFtpClicked, which would each run a check before the texts are in place.
    if (file.UseLAN) v.UseLAN = *file.UseLAN == 1;
    if (file.UseFTP) v.UseFTP = *file.UseFTP == 1;
    if (file.DeleteOldFile) v.DeleteOldFile = *file.DeleteOldFile == 1;
    // The pair keeps exactly one on: the later item of the two decides.
    if (file.TightMatch) TightMatchClicked(*file.TightMatch == 1);
    // With both saved as 1, the first call gives tight on and loose off, and this one turns them
    // round: loose stays on. With both 0, tight ends up on.
    if (file.LooseMatch) LooseMatchClicked(*file.LooseMatch == 1);
    if (file.LocalLAN) v.LocalLAN = *file.LocalLAN;
    if (file.WebFTP) v.WebFTP = *file.WebFTP;
    if (file.FtpUser) v.FtpUser = *file.FtpUser;
    if (file.FtpPassword) v.FtpPassword = *file.FtpPassword;
    GetFTPStatus();
}

KAQ_UNTRACED void PictureSources::Reset() {
    // Stopped first, so that a check under way does not write its result over the cleared state.
    PictureWork().Stop();
    Values = PictureSourceSettings{};
    found_ = FoundFlags{};
    lanLamp_ = ftpLamp_ = SourceLamp::Black;
    status_.clear();
    emit changed();
}

}  // namespace kaq::settings
