// Renders every scoreboard layout with a bout in progress and saves one picture per layout to
// <folder of this program>/../screens/<layout>.png, for review.
// With --derive <file> it writes the layout tables from the arrangement rules instead.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdio>

#include "board/board_pictures.h"
#include "board/board_procedures.h"
#include "board/engine_views.h"
#include "board/layout_geometry.h"
#include "board/scoreboard.h"
#include "competition/strip_competition.h"
#include "core/competition_sheets.h"
#include "core/kaq_state.h"
#include "elimination/de_mode_sheet.h"
#include "engine/bout_actions.h"
#include "engine/bout_data.h"
#include "engine/bout_setters.h"
#include "engine/staged_lamps.h"
#include "engine/touch_decision.h"
#include "tools/screens/layout_derive.h"

namespace {

using namespace kaq;
using namespace kaq::board;

// A simple tricolour for the sample fencers' flags.
void WriteFlag(const QString& path, QColor a, QColor b, QColor c) {
    QImage image(90, 60, QImage::Format_RGB32);
    QPainter p(&image);
    p.fillRect(0, 0, 30, 60, a);
    p.fillRect(30, 0, 30, 60, b);
    p.fillRect(60, 0, 30, 60, c);
    p.end();
    image.save(path);
}

// A plain head-and-shoulders picture for the sample fencers' photos.
void WritePhoto(const QString& path, QColor shirt) {
    QImage image(120, 90, QImage::Format_RGB32);
    image.fill(QColor(60, 60, 70));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(225, 190, 160));
    p.drawEllipse(QRectF(45, 12, 30, 36));
    p.setBrush(shirt);
    p.drawRoundedRect(QRectF(28, 50, 64, 50), 16, 16);
    p.end();
    image.save(path);
}

void SetUpBout(const QString& flagsFolder, const QString& pixFolder) {
    WritePhoto(pixFolder + "DUPONTMarie.png", QColor(0, 35, 149));
    WritePhoto(pixFolder + "ROSSIGiulia.png", QColor(0, 146, 70));
    FencerTable fencers = Competition().Fencers;
    fencers[0] = {"DUPONT", "Marie", "", "DUPONT Marie", "FRA", "FRA.png", "Cercle d'Escrime Lyon", "CEL"};
    fencers[1] = {"ROSSI", "Giulia", "", "ROSSI Giulia", "ITA", "ITA.png", "Club Scherma Roma", "CSR"};
    kaq::competition::PutCompetitionOnStrip({.Mode = CompetitionMode::DirectElimination,
                                             .Fencers = fencers,
                                             .FencerCount = 2,
                                             .Board = kaq::competition::BoardStep::None});
    WriteFlag(flagsFolder + "FRA.png", QColor(0, 35, 149), Qt::white, QColor(237, 41, 57));
    WriteFlag(flagsFolder + "ITA.png", QColor(0, 146, 70), Qt::white, QColor(206, 43, 55));
    kaq::engine::SetScores(4, 3);
    kaq::engine::SetCards(1, std::nullopt);
    kaq::engine::StageClock(83000, kaq::engine::Clock().PClockElapsedMs);
    kaq::engine::StagePeriods(2, 3);
    kaq::engine::StageLamps({.LeftValid = true});
}

// The sample bout is a DE's: the board shows its format as the DE's sheet gives it.
class DeBoutSheets final : public CompetitionSheets {
public:
    BoutFormat BoutFormatInUse(const FormatOptions& format, int) override { return elimination::DeBoutFormat(format); }
};
int Derive(const QString& file) {
    std::vector<LayoutSpec> layouts;
    for (const QString& name : LayoutNames()) layouts.push_back(DeriveLayout(name));
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
        return 1;
    }
    out.write(LayoutTablesSource(layouts).toUtf8());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 3 && args[1] == "--derive") return Derive(args[2]);

    // The board shows pictures from the data folder: the sample fencers' go into a home of the
    // tool's own, never into the user's documents.
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toLocal8Bit());
    qunsetenv("XDG_DOCUMENTS_DIR");
    const QString flags = FlagsFolder();
    const QString pix = PixFolder();
    QDir().mkpath(flags);
    QDir().mkpath(pix);
    SetUpBout(flags, pix);
    // The engine draws the sample bout's format on the board, as in the program.
    InstallEngineViews();
    DeBoutSheets sheets;
    ScopedProvider<CompetitionSheets> sheetsInstalled{&sheets};

    const QString outDir = QCoreApplication::applicationDirPath() + "/../screens";
    QDir().mkpath(outDir);
    int failures = 0;
    for (const QString& name : LayoutNames()) {
        Scoreboard* board = CreateScoreboard(name);
        SetCurrentBoard(board);
        board->Refresh();
        board->ShowLamps();
        board->ShowHighlight(3);
        ShowFencers(2, 1);
        engine::SetBoutFormat();
        UpdatePeriodDisplay();
        kaq::engine::SetPCards(1, 2);
        board->show();
        QCoreApplication::processEvents();
        const QString path = outDir + "/" + name + ".png";
        if (!board->grab().save(path)) {
            std::fprintf(stderr, "cannot save %s\n", qPrintable(path));
            ++failures;
        }
        SetCurrentBoard(nullptr);
        delete board;
    }
    // The three weapon pictures in the sizes the layouts use, doubled, for a closer look.
    {
        const QSize sizes[3][2] = {{{130, 29}, {130, 30}}, {{178, 41}, {178, 41}}, {{281, 64}, {281, 67}}};
        QImage sheet(3 * 2 * 290, 3 * 2 * 75, QImage::Format_RGB32);
        sheet.fill(QColor(30, 30, 30));
        QPainter p(&sheet);
        const kaq::Weapon weapons[3] = {kaq::Weapon::Foil, kaq::Weapon::Epee, kaq::Weapon::Sabre};
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column) {
                const kaq::Weapon weapon = weapons[column];
                const QPixmap pm = kaq::board::WeaponPicture(weapon, sizes[row][weapon == kaq::Weapon::Sabre ? 1 : 0]);
                p.drawPixmap(QRect(column * 580 + 10, row * 150 + 10, pm.width() * 2, pm.height() * 2), pm);
            }
        p.end();
        if (!sheet.save(outDir + "/weapons.png")) ++failures;
    }
    std::printf("%lld layouts written to %s\n", static_cast<long long>(LayoutNames().size()),
                qPrintable(QDir(outDir).absolutePath()));
    return failures == 0 ? 0 : 1;
}
