/*
 * Drives the About window, the factory reset asked for from it and the diagnostics view against
 * fakes, so that no scoring hardware is needed. The fake engine, board and operator input write
 * into one shared call log, which lets a test compare the order of calls across all of them. Real
 * files are created in the data folder, and the engine notes which are left when it is started up,
 * so the reset is judged by its effect on disk as well as by its calls. Windows, key state and
 * data files outlive a single test object, so the fixture clears them around each test.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>

#include "core/about.h"
#include "core/data_folder.h"
#include "core/diagnostics.h"
#include "core/hand_back.h"
#include "core/kaq_state.h"
#include "core/reset_all.h"
#include "core/status_store.h"
#include "dialog_test_support.h"
#include "platform/key_state.h"
#include "platform/window_place.h"
#include "support/fake_board_window.h"
#include "support/fake_bout_engine.h"
#include "support/fake_operator_input.h"

namespace kaq {
namespace {

using test::Child;
using test::SendKey;

// Names are relative to the data folder, so a file in the subfolder comes out as
// "sounds/sounds.kaq". A folder that does not exist adds nothing to the list.
QStringList DataFiles() {
    QStringList files;
    for (const QString& sub : {QString(), QString("sounds/")})
        for (const QString& f : QDir(DataFolderPath() + sub).entryList(QDir::Files)) files << sub + f;
    // Sorting makes two listings comparable whatever order the folders were read in. The sort is
    // case-sensitive, so "DSdefaults.kaq" comes before "unreset.kaq".
    files.sort();
    return files;
}

// An engine whose start-up and restore are seen: the data files left when it starts up, and
// the saved status it is asked to show. Its bout stands on a clock of 2:03 of 2:30.
class AboutEngine final : public test::FakeBoutEngine {
public:
    using FakeBoutEngine::FakeBoutEngine;
    void StartUp() override {
        FakeBoutEngine::StartUp();
        // The listing is taken inside the call, so a file deleted after start-up would still be in
        // it and fail the comparison.
        filesAtStartUp = DataFiles();
    }
    // The two times are written into the record passed in; finding them later in the shown status
    // proves that this very record was put on show.
    void PutFactoryBout(StatusRecord& status) override {
        FakeBoutEngine::PutFactoryBout(status);
        status.TimeLeftMs = 123000;
        status.TimeLeftAtStartMs = 150000;
    }
    void ShowSavedStatus() override {
        FakeBoutEngine::ShowSavedStatus();
        // A copy is kept, as the shared record can change again after the call. An empty `shown`
        // means that no restore was asked for.
        shown = SavedStatus();
    }
    QStringList filesAtStartUp;
    std::optional<StatusRecord> shown;
};

// The providers are declared after the fakes they point to, so they are destroyed first and never
// refer to a fake that is gone.
class AboutTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetAll();
        platform::Keys().Clear();
        // Creates the data folder too if it is missing; without the subfolder, touching
        // "sounds/sounds.kaq" would fail to open.
        QDir().mkpath(DataFolderPath() + "sounds");
        // A value chosen to be recognised: the test with Shift held expects "64" in lblHidBufs.
        engine.hidBufferCount = 64;
    }
    void TearDown() override {
        DestroyAboutWindows();
        DestroyDiagnosticsWindow();
        QDir(DataFolderPath()).removeRecursively();
        platform::Keys().Clear();
    }

    // A failed ASSERT leaves just this helper, not the test that called it, but the test is still
    // marked as failed.
    static void Touch(const QString& name) {
        QFile f(DataFolderPath() + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    QWidget* About() { return AboutWindow(); }

    test::FakeMsClock clock{1000};
    test::CallLog calls;
    AboutEngine engine{calls};
    test::FakeBoardWindow board{calls};
    test::FakeOperatorInput input{calls};
    ScopedProvider<BoutEngine> engineInstalled{&engine};
    ScopedProvider<BoardWindow> boardInstalled{&board};
    ScopedProvider<OperatorInput> inputInstalled{&input};
};

TEST_F(AboutTest, WithoutShiftItDescribesTheProgramAndHidesTheLinkFigures) {
    engine.aboutHeading = "KAQ Fencing Scoreboard    Version 2";
    ShowAbout();
    EXPECT_EQ(Child<QLabel>(About(), "lblAboutText")->text(), "KAQ Fencing Scoreboard    Version 2");
    // The window counts as a dialog as soon as it is shown: its flag is up and the board is no
    // longer active.
    EXPECT_TRUE(BoardFocus().Flags.AboutOpen);
    EXPECT_FALSE(BoardFocus().BoardActive);
    EXPECT_TRUE(Child<QPlainTextEdit>(About(), "Text1")->toPlainText().contains("better way to score fencing"));
    for (const char* name : {"lblNumLostFrames", "lblHidBufs", "lblNAKs", "lblSpeed", "lblAve600"})
        EXPECT_TRUE(Child(About(), name)->isHidden()) << name;
    const QRect area = platform::WorkArea();
    // The work area is shown in pixels, as platform::WorkArea gives it, without a conversion to
    // twips.
    EXPECT_EQ(Child<QLabel>(About(), "lblRezWidth")->text(), QString::number(area.width()));
    EXPECT_EQ(Child<QLabel>(About(), "lblRezHeight")->text(), QString::number(area.height()));
    EXPECT_EQ(About()->focusWidget(), Child(About(), "cmdDone"));
}

TEST_F(AboutTest, WithShiftHeldItShowsWhatStartUpFoundAndTheLinkFigures) {
    engine.soundFileLoaded = engine.configFileLoaded = true;
    input.scoringRemoteCodesLoaded = input.replayRemoteCodesLoaded = true;
    MainModule().OSMajorVersion = 6;
    // The key goes down before the window is shown and is not released here; the fixture's
    // clearing of the keys keeps it from reaching the next test.
    platform::Keys().Press(16);
    ShowAbout();
    const QString data = DataFolderPath();
    // Each part brings its own ", ", so the text ends with one. The paths are built from the
    // folder in use, which differs between machines.
    EXPECT_EQ(Child<QPlainTextEdit>(About(), "Text1")->toPlainText(),
              "sound file loaded, sound path: " + data + "sounds/, config file loaded, data path: " + data +
                  ", scoring remote codes loaded, replay remote codes loaded, Windows Ver = 6, ");
    for (const char* name : {"lblNumLostFrames", "lblHidBufs", "lblNAKs", "lblSpeed", "lblAve600"})
        EXPECT_FALSE(Child(About(), name)->isHidden()) << name;
    EXPECT_EQ(Child<QLabel>(About(), "lblHidBufs")->text(), "64");

    // With the four flags down their parts vanish whole, paths included, and the Windows version
    // is the one part left.
    engine.soundFileLoaded = engine.configFileLoaded = false;
    input.scoringRemoteCodesLoaded = input.replayRemoteCodesLoaded = false;
    EXPECT_EQ(StartUpStatusLine(), "Windows Ver = 6, ");
}

TEST_F(AboutTest, ClickingACounterRestartsItAndEmptiesItsLabel) {
    platform::Keys().Press(16);
    ShowAbout();
    // Fills the counters first: the labels must hold text before the click, or finding them empty
    // after it would prove nothing.
    ShowLinkStats(12, 7);
    for (const auto& [label, restart] : {std::pair{"lblNAKs", "Engine.RestartNakCount"},
                                         std::pair{"lblNumLostFrames", "Engine.RestartLostFrameCount"}}) {
        auto* l = Child<QLabel>(About(), label);
        EXPECT_FALSE(l->text().isEmpty());
        // A press alone is sent, with no release after it, so the restart has to happen on the
        // press.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(l, &press);
        EXPECT_TRUE(l->text().isEmpty()) << label;
        // The last entry of the log is compared, so the second label is not confused with the
        // restart the first one caused.
        EXPECT_EQ(calls.back(), restart);
    }
}

TEST_F(AboutTest, DoneOrEnterClosesAndHandsTheBoardBack) {
    // Both ways out go through the same checks, so Done and Enter cannot drift apart in what they
    // clean up.
    const std::function<void()> closes[] = {
        [this] { Child<QPushButton>(About(), "cmdDone")->click(); },
        [this] { SendKey(About(), Qt::Key_Return); },
    };
    for (const auto& close : closes) {
        calls.clear();
        ShowAbout();
        SendKey(About(), Qt::Key_A);  // other keys do nothing
        ASSERT_TRUE(About()->isVisible());
        // Leaves a key waiting while the window is up. It must be gone after the close, or the
        // board would receive a key meant for the dialog.
        test::PressKeyMeanwhile();
        close();
        EXPECT_FALSE(About()->isVisible());
        EXPECT_FALSE(BoardFocus().Flags.AboutOpen);
        EXPECT_FALSE(test::KeyStillPending());
        // Nothing but the focus call is logged at this point; the timer checked next is running,
        // and the clock is not advanced here.
        EXPECT_EQ(calls, (test::CallLog{"Board.FocusNothing"}));
        EXPECT_TRUE(MainAppTimerActive());
    }
}

// Puts ten files in place before each test: six that the reset deletes and four that it must leave
// alone.
class FactoryResetTest : public AboutTest {
protected:
    void SetUp() override {
        AboutTest::SetUp();
        for (const char* f :
             {"defaults.kaq", "status.kaq", "BoutStatus.kaq", "remote.kaq", "Undo.kaq", "sounds/sounds.kaq",
              "unreset.kaq", "RezDefault.kaq", "FtpDefaults.kaq", "DSdefaults.kaq"})
            Touch(f);
    }
    // Asks for the reset from the About window and types `word`; the question never blocks.
    void AnswerWith(const QString& word, int key = Qt::Key_Return) {
        ShowAbout();
        Child<QPushButton>(About(), "Command1")->click();
        QWidget* ask = ResetWordWindow();
        ASSERT_TRUE(ask->isVisible());
        EXPECT_FALSE(About()->isVisible());
        // The flag stays up although the About window is hidden, so the board is not handed back
        // while the question is open.
        EXPECT_TRUE(BoardFocus().Flags.AboutOpen);
        Child<QLineEdit>(ask, "txtPassword")->setText(word);
        test::PressKeyMeanwhile();
        SendKey(ask, key);
        EXPECT_FALSE(ask->isVisible());
        // Holds for every answer, right, wrong or cancelled: the question closes, the flag falls
        // and the waiting key is dropped.
        EXPECT_FALSE(BoardFocus().Flags.AboutOpen);
        EXPECT_FALSE(test::KeyStillPending());
    }
};

TEST_F(FactoryResetTest, TheWordInAnyCaseDeletesTheStateFilesByTheirRealNamesAndRestartsInOrder) {
    for (const QString& word : {QString("PURGEALL"), QString("purgeall")}) {
        calls.clear();
        // Run again by hand for each word, because the first reset has deleted the files that the
        // second one needs to find.
        SetUp();
        // A competition on the board before: the reset must leave none of it in the status.
        SavedStatus().StripName = "B3";
        // These values all differ from the factory ones checked below, so a field that the reset
        // forgot would show.
        SavedStatus().BoutType = BoutType::DeThreePeriods;
        SavedStatus().CompetitionMode = CompetitionMode::DirectElimination;
        SavedStatus().BestOf3Match = 3;
        SavedStatus().ScoreLeftText = "12";
        SavedStatus().SidesFlipped = true;
        AnswerWith(word);

        // Four of the ten files remain, and they were listed during StartUp, so the deletion has
        // to come before the engine starts up again.
        EXPECT_EQ(engine.filesAtStartUp,
                  QStringList({"DSdefaults.kaq", "FtpDefaults.kaq", "RezDefault.kaq", "unreset.kaq"}))
            << word.toStdString();
        // The whole log is compared, so order matters: PutFactoryBout has to fill the record
        // before ShowSavedStatus shows it, and the board gets its focus call last.
        EXPECT_EQ(calls,
                  (test::CallLog{"Engine.PlaySound 0", "Engine.StartUp", "Engine.FactoryScoringSettings",
                                 "Engine.FactoryRepeaterSettings", "FactoryRemoteSettings", "Engine.PutFactoryBout",
                                 "Engine.ShowSavedStatus", "FactoryRemoteKeys", "Board.FocusNothing"}));
        // Stops the test if no status was shown, since the lines below would otherwise read an
        // empty optional.
        ASSERT_TRUE(engine.shown);
        // The clock comes from the engine's factory bout, 123000 ms being 2:03 and 150000 ms 2:30;
        // the engine sets nothing else, so the other values come from the reset itself.
        EXPECT_EQ(engine.shown->TimeLeftMs, 123000);
        EXPECT_EQ(engine.shown->TimeLeftAtStartMs, 150000);
        EXPECT_EQ(engine.shown->StripName, "# 1");
        EXPECT_EQ(engine.shown->ScoreLeftText, "0");
        EXPECT_EQ(engine.shown->BoutType, BoutType::SingleBout);
        EXPECT_EQ(engine.shown->BestOf3Match, 1);
        EXPECT_EQ(engine.shown->CompetitionMode, CompetitionMode::SingleBout);
        EXPECT_FALSE(engine.shown->SidesFlipped);
        // Emptied so that the second word cannot pass on the status shown for the first.
        engine.shown.reset();
    }
}

TEST_F(FactoryResetTest, AWrongEmptyOrCancelledWordChangesNothing) {
    struct Case {
        const char* word;
        int key;
    };
    // The third case gives the right word but leaves with Escape, so the key decides and not just
    // the text.
    for (const Case& c : {Case{"PURGE", Qt::Key_Return}, Case{"", Qt::Key_Return}, Case{"PURGEALL", Qt::Key_Escape}}) {
        calls.clear();
        const QStringList before = DataFiles();
        AnswerWith(c.word, c.key);
        EXPECT_EQ(DataFiles(), before) << c.word;
        // No sound, start-up or factory call is logged, just the focus call that closing the
        // question makes.
        EXPECT_EQ(calls, (test::CallLog{"Board.FocusNothing"})) << c.word;
        EXPECT_FALSE(engine.shown) << c.word;
    }
}

// Uses no fixture, so it resets the state at its start and destroys the windows at its end by
// itself.
TEST(DiagnosticsTest, TogglesWithoutTakingTheBoardAndLightsClosedLines) {
    ResetAll();
    BoardFocus().BoardActive = true;
    ToggleDiagnostics();
    QWidget* view = DiagnosticsWindow();
    EXPECT_TRUE(DiagnosticsVisible());
    // The view is not a dialog in the sense of the flags: the board was made active above and must
    // stay so while the view is up.
    EXPECT_TRUE(BoardFocus().BoardActive);
    EXPECT_EQ(view->focusWidget(), Child(view, "cmdNothing"));
    EXPECT_EQ(view->size(), QSize(275, 183));

    // The middle of the left fencer's line to the strip: (1380, 1260) twips.
    auto colourAt = [view] { return view->grab().toImage().pixelColor(92, 84); };
    // At 15 twips to the pixel, 1380 / 15 = 92 and 1260 / 15 = 84, the point sampled. Each grab
    // renders the view anew, so a change of line shows without waiting for a paint event.
    EXPECT_EQ(colourAt(), QColor(Qt::black));
    DrawDiagnosticLine("LtoS", true);
    EXPECT_TRUE(DiagnosticLineClosed("LtoS"));
    // Closing one line must not mark its counterpart on the other side.
    EXPECT_FALSE(DiagnosticLineClosed("RtoS"));
    EXPECT_EQ(colourAt(), QColor(Qt::yellow));
    DrawDiagnosticLine("LtoS", false);
    EXPECT_EQ(colourAt(), QColor(Qt::black));

    Child<QPushButton>(view, "cmdDiag")->click();
    EXPECT_FALSE(DiagnosticsVisible());
    EXPECT_TRUE(BoardFocus().BoardActive);
    DestroyAboutWindows();
    DestroyDiagnosticsWindow();
}

}  // namespace
}  // namespace kaq
