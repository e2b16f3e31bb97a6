/*
 * Drives the board's side flip, fencer display, P-card boxes and up-next panel, and checks what
 * reaches the widgets, the engine's state and the log of sent messages. A case writes the shared
 * state it needs, such as engine::Bout() or Competition(), calls the function under test and reads
 * the controls back by name. Outgoing messages land as text in calls, so their number and order
 * can be compared. Parts driven by timers are stepped by calling their tick functions directly, so
 * no case waits for real time.
 */
#include <algorithm>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTimer>

#include "board/colour.h"
#include "board_fixture.h"
#include "engine/bout_actions.h"
#include "engine/bout_data.h"
#include "engine/non_combativity.h"
#include "platform/system_info.h"

namespace kaq::board::test {
namespace {

// ---- side flipping ----

class FlipTest : public BoardTest {};

// The sides start with different values, so one that stays put or is copied to both sides shows
// up. After the flip the left has card 2, drawn red, and the right card 1, drawn yellow. P-card
// level 2 moves to the left and lights its R1 box, while level 0 hides even the Y box on the
// right.
TEST_F(FlipTest, ExchangesScoresCardsPriorityAndPCards) {
    engine::Bout().ScoreLeft = 3;
    engine::Bout().CardLeft = 1;
    engine::Bout().Priority = Side::Left;
    engine::Bout().ScoreRight = 5;
    engine::Bout().CardRight = 2;
    engine::Bout().PCardRight = 2;
    engine::Bout().UnresetAvailable = true;
    board->Refresh();
    engine::FlipSides();
    EXPECT_EQ(L("lblScore_Left")->text(), "5");
    EXPECT_EQ(L("lblScore_Right")->text(), "3");
    EXPECT_EQ(engine::Bout().ScoreLeft, 5);
    EXPECT_EQ(engine::Bout().CardLeft, 2);
    EXPECT_EQ(engine::Bout().CardRight, 1);
    EXPECT_EQ(engine::Bout().Priority, Side::Right);
    EXPECT_EQ(board->Shape("shpCard_Left")->BorderColour(), kRed);
    EXPECT_EQ(board->Shape("shpCard_Right")->BorderColour(), kYellow);
    EXPECT_EQ(L("lblPriority_Right")->ForeColour(), kCyan);
    EXPECT_EQ(L("lblPriority_Left")->ForeColour(), kBlack);
    EXPECT_TRUE(Shown("txtPcardR1Lt"));
    EXPECT_FALSE(Shown("txtPcardYRt"));
    EXPECT_FALSE(engine::Bout().UnresetAvailable);
    // Message 2 goes out, the names (message 1) do not.
    EXPECT_TRUE(Called("NetRemote 2 255"));
    EXPECT_FALSE(Called("NetRemote 1 255"));
    EXPECT_FALSE(Called("Cyrano F"));
}

TEST_F(FlipTest, NobodyWithPriorityLeavesBothMarksDark) {
    // Marks left lit from an earlier holder: the flip redraws them.
    L("lblPriority_Left")->SetForeColour(kCyan);
    L("lblPriority_Right")->SetForeColour(kBlack);
    engine::FlipSides();
    EXPECT_EQ(engine::Bout().Priority, std::nullopt);
    // With no holder both marks are dark grey, unlike the black that the case above expects for
    // the side whose opponent holds priority.
    EXPECT_EQ(L("lblPriority_Left")->ForeColour(), kDarkGrey);
    EXPECT_EQ(L("lblPriority_Right")->ForeColour(), kDarkGrey);
}

TEST_F(FlipTest, PicturesAndFlagFramesChangeSidesAndTwoFlipsRestoreEverything) {
    L("lblLeftName")->setText("LEFT");
    L("lblRightName")->setText("RIGHT");
    QPixmap red(10, 10);
    red.fill(Qt::red);
    // Only the right starts with a visible flag; the left's picture and its frame, Shape2, are
    // hidden. The flip has to move the visibility of picture and frame along with the pixels.
    board->Image("imgRightFlag")->SetPicture(red);
    board->Image("imgLeftFlag")->hide();
    board->Shape("Shape2")->hide();
    link.on = true;
    engine::FlipSides();
    EXPECT_EQ(board->Button("cmdFlip")->BackColour(), kYellow);
    EXPECT_EQ(L("lblLeftName")->text(), "RIGHT");
    EXPECT_TRUE(Shown("imgLeftFlag"));
    EXPECT_TRUE(Shown("Shape2"));
    EXPECT_FALSE(Shown("imgRightFlag"));
    EXPECT_FALSE(Shown("Shape1"));
    EXPECT_EQ(board->Image("imgLeftFlag")->Picture().toImage().pixelColor(0, 0), QColor(Qt::red));
    EXPECT_TRUE(Called("Cyrano F"));
    engine::FlipSides();
    EXPECT_FALSE(engine::Bout().SidesFlipped);
    EXPECT_EQ(L("lblLeftName")->text(), "LEFT");
    EXPECT_FALSE(Shown("imgLeftFlag"));
    EXPECT_TRUE(Shown("imgRightFlag"));
    EXPECT_EQ(board->Button("cmdFlip")->BackColour(), kBlack);
}

// ---- fencer display ----

// The pictures in the data folder of the test's own home, emptied for each test.
class FencerDisplayTest : public BoardTest {
protected:
    // removeRecursively deletes the folder itself too, so mkpath has to make it again before a
    // picture can be saved. Fencer numbers count from 1 and the table from 0, so f[0] is fencer 1.
    void SetUp() override {
        BoardTest::SetUp();
        for (const QString& folder : {flags, pix}) {
            QDir(folder).removeRecursively();
            QDir().mkpath(folder);
        }
        auto& f = Competition().Fencers;
        f[0] = {"DUPONT", "Marie", "", "DUPONT M", "FRA", "FRA.png", "Lyon", "CEL"};
        f[1] = {"Van Der Berg", "Anna", "Maria", "VAN DER BERG A", "NED", "NED.png", "Haarlem", "HAA"};
    }
    // QImage::save picks the format from the suffix, so the same helper writes PNG and JPEG. A
    // failed save is recorded as a fatal failure, but the assertion returns only from this helper
    // and the calling test runs on.
    void Picture(const QString& path, QColor colour) {
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(colour);
        ASSERT_TRUE(image.save(path));
    }
    QColor Pixel(const char* image) { return board->Image(image)->Picture().toImage().pixelColor(0, 0); }

    // What network remotes are told: the file as this machine shares it.
    static QString Shared(QString path) { return "\\\\" + platform::MachineName() + path.replace('/', '\\'); }

    const QString flags = FlagsFolder();
    const QString pix = PixFolder();
};

TEST_F(FencerDisplayTest, ShowsNamesFlagsPhotosAndClubs) {
    Picture(flags + "FRA.png", Qt::blue);
    Picture(flags + "NED.png", QColor(255, 128, 0));
    Picture(pix + "DUPONTMarie.jpg", Qt::green);
    Picture(pix + "VanDerBergAnna2.png", Qt::magenta);  // found by the second search
    Picture(pix + "HAA.png", Qt::yellow);
    // The first argument is the right fencer and the second the left, so fencer 1, DUPONT, goes to
    // the left.
    ShowFencers(2, 1);
    EXPECT_EQ(L("lblLeftName")->text(), "DUPONT M");
    EXPECT_EQ(L("lblRightCountry")->text(), "NED");
    EXPECT_EQ(Pixel("imgLeftFlag"), QColor(Qt::blue));
    EXPECT_TRUE(Shown("Shape2"));
    EXPECT_EQ(Pixel("imgRightFencer"), QColor(Qt::magenta));
    // A logo is looked up by the club's code: HAA.png exists and replaces the club name on the
    // right, while CEL has no file here and the left falls back to Lyon.
    EXPECT_TRUE(Shown("imgRightClub"));
    EXPECT_FALSE(Shown("lblRightClubName"));
    EXPECT_TRUE(Shown("lblLeftClubName"));  // no logo: the club name shows
    EXPECT_EQ(L("lblLeftClubName")->text(), "Lyon");
    const auto& d = FencerDisplay();
    EXPECT_EQ(d.ShownRightFencer, 2);
    // On a machine named BOX, the path /data/FRA.png would be shared as \\BOX\data\FRA.png.
    EXPECT_EQ(d.NetRemoteLeft.Flag, Shared(flags + "FRA.png"));
    EXPECT_EQ(d.NetRemoteRight.Photo, Shared(pix + "VanDerBergAnna2.png"));
    EXPECT_EQ(d.NetRemoteRight.ClubLogo, Shared(pix + "HAA.png"));
    EXPECT_TRUE(d.NetRemoteLeft.ClubLogo.isEmpty());
    // The whole log is compared, so an extra, repeated or reordered message fails here just as a
    // missing one does.
    EXPECT_EQ(calls, (kaq::test::CallLog{"Replay 5", "Replay 6", "NetRemote 1 255"}));
}

TEST_F(FencerDisplayTest, AMissingOrUnreadablePictureBlanksItInsteadOfKeepingThePreviousOne) {
    Picture(flags + "FRA.png", Qt::blue);
    Picture(pix + "DUPONTMarie.png", Qt::green);
    ShowFencers(2, 1);
    // Without this check the inequality below could hold merely because no blue flag was ever
    // drawn.
    ASSERT_EQ(Pixel("imgLeftFlag"), QColor(Qt::blue));
    // The next fencer's flag is missing and the photo is not a picture.
    auto& next = Competition().Fencers[2];
    next = {"ROSSI", "Giulia", "", "ROSSI G", "ITA", "ITA.png", "Roma", ""};
    QFile bad(pix + "ROSSIGiulia.jpg");
    // The file has a matching name but cannot be decoded. Finding it is not enough: the photo is
    // hidden and the path for the remotes stays empty.
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a picture");
    bad.close();
    ShowFencers(2, 3);
    EXPECT_FALSE(Shown("imgLeftFlag"));
    EXPECT_FALSE(Shown("Shape2"));
    // A picture without pixels reads as an invalid QColor, which also differs from blue, so this
    // holds whether the old picture was cleared or replaced.
    EXPECT_NE(Pixel("imgLeftFlag"), QColor(Qt::blue));
    EXPECT_FALSE(Shown("imgLeftFencer"));
    EXPECT_NE(Pixel("imgLeftFencer"), QColor(Qt::green));
    EXPECT_TRUE(FencerDisplay().NetRemoteLeft.Flag.isEmpty());
    EXPECT_TRUE(FencerDisplay().NetRemoteLeft.Photo.isEmpty());
}

TEST_F(FencerDisplayTest, NamesAreMatchedLiterally) {
    Picture(pix + "AB.png", Qt::green);
    Picture(pix + "../secret.png", Qt::red);
    const struct {
        const char* abbrev;
        const char* found;
    } cases[] = {
        {"AB", "AB.png"}, {"ab", "AB.png"},  {"A?", ""},         {"*", ""},
        {"[A]B", ""},     {"../secret", ""}, {"..\\secret", ""}, {"", ""},
    };
    // Case is ignored and the name comes back as it is on disk, so ab gives AB.png. Wildcard
    // characters and path parts match nothing, and an empty name gives an empty result instead of
    // the first file in the folder.
    for (const auto& c : cases) EXPECT_EQ(FindFileByBaseName(pix, c.abbrev), c.found) << c.abbrev;
    EXPECT_EQ(FindPhotoFile(pix, "*", "", ""), "");
    EXPECT_EQ(FindPhotoFile(pix, "", "", ""), "");
}

TEST_F(FencerDisplayTest, NumbersOutsideTheTableBlankThatSideOnly) {
    ShowFencers(17, 1);
    EXPECT_EQ(L("lblLeftName")->text(), "DUPONT M");
    EXPECT_EQ(L("lblRightName")->text(), "");
    EXPECT_TRUE(FencerDisplay().NetRemoteRight.Name.isEmpty());
    ShowFencers(0, 0);
    EXPECT_EQ(L("lblLeftName")->text(), "");
    EXPECT_FALSE(Shown("lblLeftClubName"));
    EXPECT_FALSE(Shown("imgLeftFencer"));
    EXPECT_EQ(FencerDisplay().ShownLeftFencer, 0);
    EXPECT_TRUE(FencerDisplay().NetRemoteLeft.Country.isEmpty());
}

TEST_F(FencerDisplayTest, AFlippedBoardShowsEachFencerOnItsDisplayedSide) {
    engine::FlipSides();
    // The arguments keep meaning the un-flipped sides: fencer 1, passed as the left one, appears
    // on the right of the flipped board.
    ShowFencers(2, 1);
    EXPECT_EQ(L("lblRightName")->text(), "DUPONT M");
    EXPECT_EQ(L("lblLeftName")->text(), "VAN DER BERG A");
    EXPECT_TRUE(engine::Bout().SidesFlipped);
    // The network records keep the un-flipped sides.
    EXPECT_EQ(FencerDisplay().NetRemoteLeft.Name, "DUPONT M");
}

TEST_F(FencerDisplayTest, LogosStayHiddenOnScreensBelow600Lines) {
    Picture(pix + "CEL.png", Qt::yellow);
    MakeBoard("DERIZ640x480");
    Competition().Fencers[0] = {"DUPONT", "Marie", "", "DUPONT M", "FRA", "", "Lyon", "CEL"};
    Competition().Fencers[1] = Competition().Fencers[0];
    ShowFencers(2, 1);
    EXPECT_FALSE(Shown("imgLeftClub"));
    EXPECT_TRUE(Shown("lblLeftClubName"));
    EXPECT_TRUE(FencerDisplay().NetRemoteLeft.ClubLogo.isEmpty());
    EXPECT_FALSE(Shown("imgLeftFlag"));  // empty flag name
}

// ---- P-card indicators ----

class PCardTest : public BoardTest {};

TEST_F(PCardTest, BoxesShowUpToTheLevel) {
    const struct {
        int left, right;
        const char* shown;
    } cases[] = {
        {0, 0, ""},
        {4, 1, "YLt R1Lt R2Lt BLt YRt"},
        {2, 3, "YLt R1Lt YRt R1Rt R2Rt"},
    };
    for (const auto& c : cases) {
        // A level lights the boxes up to its rank in the order Y, R1, R2, B: level 3 lights Y, R1
        // and R2, level 4 all four and level 0 none.
        engine::Bout().PCardLeft = c.left;
        engine::Bout().PCardRight = c.right;
        ShowPCardIndicators();
        const QStringList shown = QString(c.shown).split(' ', Qt::SkipEmptyParts);
        for (const char* side : {"Lt", "Rt"})
            for (const char* rank : {"Y", "R1", "R2", "B"}) {
                const QString key = QString(rank) + side;
                EXPECT_EQ(Shown(qPrintable("txtPcard" + key)), shown.contains(key)) << qPrintable(key);
            }
    }
    // A level out of range leaves that side as drawn; the other side and the message still go.
    calls.clear();
    // The last row left the sides at levels 2 and 3. Level 5 redraws nothing on the left, so R1
    // stays lit there, while level 0 puts out the Y box on the right.
    engine::Bout().PCardLeft = 5;
    engine::Bout().PCardRight = 0;
    ShowPCardIndicators();
    EXPECT_TRUE(Shown("txtPcardR1Lt"));
    EXPECT_FALSE(Shown("txtPcardYRt"));
    EXPECT_EQ(calls, kaq::test::CallLog{"NetRemote 8 255"});
}

TEST_F(PCardTest, GivingOrTakingBackAPCardSendsThePCardMessageOnce) {
    engine::Clock().PeriodCount = 3;  // P-cards apply
    for (const char* step : {"given", "taken back"}) {
        calls.clear();
        engine::ToggleNonCombativity();
        // rfind at position 0 is a starts-with test, and the blank after the 8 keeps a longer
        // number beginning with 8 from counting.
        const auto sent = std::count_if(calls.begin(), calls.end(),
                                        [](const std::string& c) { return c.rfind("NetRemote 8 ", 0) == 0; });
        EXPECT_EQ(sent, 1) << step;
    }
    EXPECT_EQ(engine::Bout().PCardLeft, 0);
}

TEST_F(PCardTest, ClicksStepTheLevelOnlyWhenTheKeysWouldAndTakeASnapshot) {
    // Five clicks go through levels 1, 2, 3, 4 and back to 0. The snapshot mark is cleared before
    // each click so that each has to take its own.
    for (int i = 1; i <= 5; ++i) {
        kaq::test::ForgetSnapshot();
        emit L("lblPleft")->clicked();
        EXPECT_TRUE(kaq::test::SnapshotTaken()) << i;
    }
    EXPECT_EQ(engine::Bout().PCardLeft, 0);
    emit L("txtPcardYRt")->clicked();
    EXPECT_EQ(engine::Bout().PCardRight, 1);
    kaq::test::ForgetSnapshot();
    EXPECT_TRUE(Shown("txtPcardYRt"));
    // Two clicks that must do nothing: one while the clock runs, one with the clock halted again
    // but the board inactive. The level stays at 1.
    engine::Clock().ClockHalted = false;
    emit L("lblPright")->clicked();
    engine::Clock().ClockHalted = true;
    BoardFocus().BoardActive = false;
    emit L("lblPright")->clicked();
    EXPECT_EQ(engine::Bout().PCardRight, 1);
    EXPECT_FALSE(kaq::test::SnapshotTaken());
}

// ---- up-next panel ----

class UpNextTest : public BoardTest {
protected:
    // Steps the crawl by hand and joins the label's text after each tick with bars, so an empty
    // label shows as nothing between two bars.
    QString Crawl(int ticks) {
        QStringList shown;
        for (int i = 0; i < ticks; ++i) {
            CrawlTick();
            shown << L("lblUpNext")->text();
        }
        return shown.join('|');
    }
};

// The panel takes the lines the sheet in use composes; a line the sheet does not give stays as
// it was.
TEST_F(UpNextTest, ThePanelTakesTheLinesTheSheetGives) {
    const struct {
        const char* what;
        UpNextLines lines;
        QString next, followed;
    } cases[] = {
        {"both lines", {"ABE vs. BOB", "CAL vs. DAN"}, "ABE vs. BOB", "CAL vs. DAN"},
        {"the next bout only", {"TB vs. TA", std::nullopt}, "TB vs. TA", "before"},
        {"none", {}, "before", "before"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UpNext() = UpNextState{};
        UpNext().NextUpText = UpNext().FollowedByText = "before";
        sheets.upNext = c.lines;
        UpdateUpNextText();
        EXPECT_EQ(UpNext().NextUpText, c.next);
        EXPECT_EQ(UpNext().FollowedByText, c.followed);
        EXPECT_TRUE(board->Timer("tmrCrawl")->isActive());
    }
}

TEST_F(UpNextTest, CrawlShowsEightCharactersAndSwitchesHeadingAfterEachPass) {
    Competition().CompetitionMode = CompetitionMode::Pool;
    UpNext().NextUpText = QString(8, ' ') + "ABE vs. BOB" + QString(8, ' ');  // 27 characters
    UpNext().FollowedByText = "12345678X";
    // Windows of 8 over 27 characters start at positions 0 to 19, which takes 20 ticks; the 21st
    // shows an empty label and switches the heading. The 9 characters that follow give two windows
    // and one empty tick, after which the heading changes back.
    const QString first = Crawl(21);
    EXPECT_TRUE(first.startsWith("        |       A|      AB|"));
    EXPECT_TRUE(first.endsWith("|B       |        |"));  // 20 windows, then empty
    EXPECT_EQ(L("lblUporNext")->text(), "Followed By:");
    EXPECT_EQ(Crawl(3), "12345678|2345678X|");
    EXPECT_EQ(L("lblUporNext")->text(), "Next Up:");
}

// A sheet that gives the next bout alone (a team match's next relay bout) keeps the crawl on it.
TEST_F(UpNextTest, ANextBoutWithoutAFollowerIsTheOnlyOneCrawled) {
    // This older text would come up if the crawl still switched. Eight characters fill a single
    // window, so the four ticks show text, empty, text, empty.
    UpNext().FollowedByText = "ZZZZZZZZ";
    sheets.upNext = {"ABCDEFGH", std::nullopt};
    UpdateUpNextText();
    EXPECT_EQ(Crawl(4), "ABCDEFGH||ABCDEFGH|");
    EXPECT_EQ(L("lblUporNext")->text(), "Next Up:");
}

TEST_F(UpNextTest, PanelGrowsTenTwipsATickAndHidingStopsTheOpening) {
    const int full = UpNext().UpNextFrameHeight;
    ASSERT_EQ(full, 2500);
    OpenUpNextFrame();
    EXPECT_TRUE(Shown("fraUpNext"));
    EXPECT_EQ(board->Frame("fraUpNext")->height(), 0);
    EXPECT_TRUE(board->Timer("tmrOpenUpNextFrame")->isActive());
    // 150 ticks of 10 twips make 1500 twips, which is 100 pixels at 15 twips to the pixel.
    for (int i = 0; i < 150; ++i) OpenUpNextFrameTick();
    EXPECT_EQ(board->Frame("fraUpNext")->height(), 100);  // 1500 twips
    HideUpNextFrame();
    EXPECT_FALSE(board->Timer("tmrOpenUpNextFrame")->isActive());
    EXPECT_FALSE(Shown("fraUpNext"));
    EXPECT_EQ(L("lblUporNext")->text(), "Up Next");
    OpenUpNextFrame();
    // From zero height, 2500 twips take 250 ticks; by the 251st the opening timer has stopped and
    // the crawl timer runs.
    for (int i = 0; i < 251; ++i) OpenUpNextFrameTick();
    EXPECT_FALSE(board->Timer("tmrOpenUpNextFrame")->isActive());
    EXPECT_TRUE(board->Timer("tmrCrawl")->isActive());
}

TEST_F(UpNextTest, CyranoProtocolKeepsThePanelShut) {
    link.protocolOn = true;
    OpenUpNextFrame();
    EXPECT_FALSE(Shown("fraUpNext"));
    EXPECT_FALSE(board->Timer("tmrOpenUpNextFrame")->isActive());
}

TEST_F(UpNextTest, NextButtonFlashesRedAndGrey) {
    NextFlasherTick();
    EXPECT_EQ(board->Button("Command(4)")->BackColour(), kRed);
    NextFlasherTick();
    EXPECT_EQ(board->Button("Command(4)")->BackColour(), kGrey);
}

}  // namespace
}  // namespace kaq::board::test
