/*
 * Shows the two fencers of the bout on the scoreboard, with name, country, flag, photo and club,
 * and fills the matching records for the network remotes. ShowFencers stores the chosen numbers,
 * picks the board half for each fencer and lets ShowSide or BlankSide fill it. Pictures are found
 * by file name in the flags and pix folders under the data folder. The bout change is raised last,
 * when the board and the records agree.
 */
#include <QDir>
#include <QImageReader>
#include <QRegularExpression>

#include "board/board_procedures.h"
#include "board/board_widgets.h"
#include "board/scoreboard.h"
#include "core/data_folder.h"
#include "core/kaq_state.h"
#include "engine/bout_change_table.h"
#include "engine/bout_data.h"
#include "platform/system_info.h"

namespace kaq::board {
namespace {

// A name that could step out of the pictures folder is never used to look for a file.
bool SafeName(const QString& name) {
    // Empty is refused too: as a prefix it would match every file name.
    return !name.isEmpty() && !name.contains('/') && !name.contains('\\') && name != "." && name != "..";
}

// The first ordinary file (by name) that `accept` takes.
template <typename Accept>
QString FirstFile(const QString& folder, Accept accept) {
    const QStringList files = QDir(folder).entryList(QDir::Files, QDir::Name);
    for (const QString& file : files)
        if (accept(file)) return file;
    return {};
}

QPixmap LoadPicture(const QString& path) {
    QImageReader reader(path);
    // Turns the picture as its stored orientation says, so a photo taken sideways stands upright.
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    return image.isNull() ? QPixmap() : QPixmap::fromImage(image);
}

// The height in pixels of the screen the layout serves.
int RezHeight(const Scoreboard& board) {
    // The height comes from the layout's name: "DERIZ1920x1080" gives 1080. A name without such a
    // size falls back to the board's own height.
    static const QRegularExpression size("x(\\d+)");
    const auto m = size.match(board.Layout().Name);
    return m.hasMatch() ? m.captured(1).toInt() : board.height();
}

void BlankSide(const BoardHalf& side, NetRemoteFencerRecord& record) {
    side.Name->setText("");
    side.Country->setText("");
    for (ImageWidget* image : {side.Flag, side.Photo, side.Club}) image->hide();
    side.FlagFrame->hide();
    side.ClubName->setText("");
    side.ClubName->hide();
    // The remote's record is emptied with the side, so it does not keep the previous fencer.
    record = NetRemoteFencerRecord{};
}

// Shows one picture, or blanks and hides it when the file is missing or unreadable; returns
// whether it is shown.
bool ShowPicture(const Scoreboard& board, ImageWidget* image, const QString& path) {
    const QPixmap picture = path.isEmpty() ? QPixmap() : LoadPicture(path);
    if (picture.isNull()) {
        image->SetPicture(board.BlankPicture());
        image->hide();
        return false;
    }
    image->SetPicture(picture);
    image->show();
    return true;
}

// Network remotes are told the very files shown, as this machine shares them.
void ShowSide(const Scoreboard& board, const BoardHalf& side, const FencerRecord& f, NetRemoteFencerRecord& record) {
    side.Name->setText(f.DisplayName);
    side.Country->setText(f.CountryCode);
    record.Name = f.DisplayName;
    record.Country = f.CountryCode;

    const QString flagsFolder = FlagsFolder();
    // The name is checked before the path is built; when it is refused, ShowPicture does not run
    // at all.
    const bool flagShown = SafeName(f.FlagName) && ShowPicture(board, side.Flag, flagsFolder + f.FlagName);
    // Needed for a refused name, where the previous fencer's flag would otherwise stay up.
    if (!flagShown) ShowPicture(board, side.Flag, {});
    side.FlagFrame->setVisible(flagShown);
    record.Flag = flagShown ? platform::NetworkPath(flagsFolder + f.FlagName) : QString();

    const QString pix = PixFolder();
    const QString photo = FindPhotoFile(pix, f.LastName, f.FirstName, f.MiddleName);
    const bool photoShown = ShowPicture(board, side.Photo, photo.isEmpty() ? QString() : pix + photo);
    record.Photo = photoShown ? platform::NetworkPath(pix + photo) : QString();

    side.ClubName->setText(f.ClubName);
    record.Club = f.ClubName;
    const QString logo = FindFileByBaseName(pix, f.ClubAbbrev);
    // Layouts under 600 pixels high show no logo and use the club's name instead. The height is
    // tested first, so no logo is loaded for them.
    const bool logoShown =
        RezHeight(board) >= 600 && ShowPicture(board, side.Club, logo.isEmpty() ? QString() : pix + logo);
    if (!logoShown) ShowPicture(board, side.Club, {});
    // Logo and club name exclude each other: the text appears just when no logo could be shown.
    side.ClubName->setVisible(!logoShown);
    record.ClubLogo = logoShown ? platform::NetworkPath(pix + logo) : QString();
}

}  // namespace

QString FlagsFolder() {
    return DataFolderPath() + "graphics/flags/";
}
QString PixFolder() {
    return DataFolderPath() + "graphics/pix/";
}

FencerDisplayState& FencerDisplay() {
    static FencerDisplayState state;
    return state;
}

QString FindFileByBaseName(const QString& folder, const QString& baseName) {
    if (!SafeName(baseName)) return {};
    // The dot ends the base name, so "ABC" finds "abc.png" but not "ABCD.png".
    const QString prefix = baseName + '.';
    return FirstFile(folder, [&](const QString& file) { return file.startsWith(prefix, Qt::CaseInsensitive); });
}

QString FindPhotoFile(const QString& folder, const QString& lastName, const QString& firstName,
                      const QString& middleName) {
    // Spaces are dropped from the key but not from the file names: last name "A B" with first name
    // "C" looks for a file starting "ABC.".
    QString key = lastName + firstName + middleName;
    key.remove(' ');
    if (const QString found = FindFileByBaseName(folder, key); !found.isEmpty()) return found;
    // Then any picture whose name begins with the last and first names ("Anna2.jpg").
    QString start = lastName + firstName;
    start.remove(' ');
    if (!SafeName(start)) return {};
    return FirstFile(folder, [&](const QString& file) {
        // A dot must follow somewhere after the prefix, so a file without an extension is passed
        // over. For "Anna2.jpg" the prefix "Anna" is 4 long and the dot is found at 5.
        return file.startsWith(start, Qt::CaseInsensitive) && file.indexOf('.', start.size()) >= 0;
    });
}

void ShowFencers(int rightFencer, int leftFencer) {
    auto& state = FencerDisplay();
    // Stored before the board is looked up, so the choice is kept even when there is no board.
    state.ShownRightFencer = rightFencer;
    state.ShownLeftFencer = leftFencer;
    Scoreboard* board = CurrentBoard();
    if (board) {
        // On a flipped board each fencer shows on the side the scores already follow.
        const bool flipped = engine::Bout().SidesFlipped;
        // Only the half of the board changes with the flip. Each record stays with its fencer, so
        // NetRemoteLeft describes the left fencer even when shown on the right half.
        const BoardHalf& leftSide = flipped ? board->RightHalf() : board->LeftHalf();
        const BoardHalf& rightSide = flipped ? board->LeftHalf() : board->RightHalf();
        const auto& fencers = Competition().Fencers;
        auto show = [&](int number, const BoardHalf& side, NetRemoteFencerRecord& record) {
            // A number outside 1..16 has no fencer: that side stays blank.
            if (number < 1 || number > static_cast<int>(fencers.size())) {
                BlankSide(side, record);
                return;
            }
            // Fencer numbers start at 1 and the array at 0, so fencer 1 is entry 0.
            ShowSide(*board, side, fencers[number - 1], record);
        };
        if (rightFencer < 1 && leftFencer < 1) {
            BlankSide(leftSide, state.NetRemoteLeft);
            BlankSide(rightSide, state.NetRemoteRight);
        } else {
            show(leftFencer, leftSide, state.NetRemoteLeft);
            show(rightFencer, rightSide, state.NetRemoteRight);
        }
    } else {
        // With no board nothing is shown, so the remotes get empty records.
        state.NetRemoteLeft = state.NetRemoteRight = NetRemoteFencerRecord{};
    }
    engine::RaiseBoutChange({BoutPart::Fencers});
}

}  // namespace kaq::board
