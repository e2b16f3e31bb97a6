/*
 * Quits the program, directly and through the confirm window, with fakes standing in for the
 * engine, windows, link and system commands. The fakes share one call log, so the order of steps
 * across subsystems can be compared as a single list. A test then looks at three results: that
 * log, the files left in the data folder, and whether the main loop was asked to stop. The stop
 * request and the log last until cleared, so a test that quits more than once clears what it is
 * about to check.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "core/data_folder.h"
#include "core/dialog.h"
#include "core/hand_back.h"
#include "core/kaq_state.h"
#include "core/main_loop.h"
#include "core/reset_all.h"
#include "core/shutdown.h"
#include "dialog_test_support.h"
#include "support/fake_board_window.h"
#include "support/fake_bout_engine.h"
#include "support/fake_competition_sheets.h"
#include "support/fake_double_strip.h"
#include "support/fake_operator_input.h"
#include "support/fake_settings_windows.h"
#include "support/fake_system_commands.h"
#include "support/fake_tournament_link.h"

namespace kaq {
namespace {

using test::Child;
using test::SendKey;

// An engine whose exit sound plays on while the farewell's time passes, and during which the
// operator presses a key.
class FarewellEngine final : public test::FakeBoutEngine {
public:
    FarewellEngine(test::CallLog& log, test::FakeMsClock& clock) : FakeBoutEngine(log), clock_(clock) {}
    void PlaySound(int slot) override {
        FakeBoutEngine::PlaySound(slot);
        test::PressKeyMeanwhile();
        // A zero timer fires only once events are processed, after PlaySound has returned. The
        // farewell therefore has to process events while it waits, and then sees 2501 ms pass at
        // once, just over its 2500.
        QTimer::singleShot(0, [this] { clock_.Advance(2501); });
    }

private:
    test::FakeMsClock& clock_;
};

// Records every shutdown step the later subsystems are asked for, in order.
class ShutdownTest : public ::testing::Test {
protected:
    // The fakes are members, so they are already installed when ResetAll runs. The system commands
    // get the shared log here, which puts their command lines among the other steps. Making the
    // sounds folder also makes the data folder above it, which Touch needs.
    void SetUp() override {
        ResetAll();
        system.log = &calls;
        QDir().mkpath(DataFolderPath() + "sounds");
    }
    // The windows go while the fakes are still installed, since members are destroyed after
    // TearDown. Files left behind would show up in the next test's DataFiles; the sounds folder is
    // not a file and stays.
    void TearDown() override {
        DestroyShutdownWindows();
        for (const QString& f : QDir(DataFolderPath()).entryList(QDir::Files)) QFile::remove(DataFolderPath() + f);
        ClearLoopStop();
    }

    static void Touch(const QString& name) {
        // A failed ASSERT returns from Touch alone; the calling test goes on.
        QFile f(DataFolderPath() + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    static QStringList DataFiles() {
        QStringList files = QDir(DataFolderPath()).entryList(QDir::Files);
        // The sort is case-sensitive, so capitals come first: BoutStatus.kaq stands before
        // status.kaq in the expected lists.
        files.sort();
        return files;
    }
    void AStartedBout() { engine.boutNotBegun = false; }

    test::FakeMsClock clock{10000};
    test::FakeSystemCommands system;
    test::CallLog calls;
    FarewellEngine engine{calls, clock};
    test::FakeBoardWindow board{calls};
    test::FakeCompetitionSheets sheets{calls};
    test::FakeOperatorInput input{calls};
    test::FakeTournamentLink link{calls};
    test::FakeDoubleStrip doubleStrip{calls};
    test::FakeSettingsWindows settings{calls};
    // Members are destroyed in reverse order, so declaring the providers after the fakes
    // uninstalls each fake before it is destroyed.
    ScopedProvider<BoutEngine> engineInstalled{&engine};
    ScopedProvider<BoardWindow> boardInstalled{&board};
    ScopedProvider<CompetitionSheets> sheetsInstalled{&sheets};
    ScopedProvider<OperatorInput> inputInstalled{&input};
    ScopedProvider<TournamentLink> linkInstalled{&link};
    ScopedProvider<DoubleStrip> doubleStripInstalled{&doubleStrip};
    ScopedProvider<SettingsWindows> settingsInstalled{&settings};
};

// The refusal has to come before the first step: no call is logged and both files stay.
TEST_F(ShutdownTest, WhileTheClockRunsQuittingDoesNothing) {
    Touch("status.kaq");
    Touch("BoutStatus.kaq");
    engine.clockRunning = true;
    EXPECT_FALSE(QuitProgram());
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(LoopStopRequested());
    EXPECT_EQ(DataFiles(), QStringList({"BoutStatus.kaq", "status.kaq"}));
}

TEST_F(ShutdownTest, QuittingASingleBoutNotBegunLeavesNoStatus) {
    engine.boutNotBegun = true;
    // The mixed spellings matter where file names are case-sensitive: Status.KAQ and
    // boutstatus.kaq must be found and removed too, while unreset.kaq and defaults.kaq stay.
    for (const char* f : {"Status.KAQ", "undo.kaq", "boutstatus.kaq", "unreset.kaq", "defaults.kaq"}) Touch(f);
    EXPECT_TRUE(QuitProgram());
    EXPECT_EQ(DataFiles(), QStringList({"defaults.kaq", "unreset.kaq"}));
    EXPECT_EQ(test::CountOf(calls, "Engine.SaveStatus status"), 0);
    EXPECT_TRUE(LoopStopRequested());
}

TEST_F(ShutdownTest, QuittingABoutUnderWaySavesItAsItStandsInOrder) {
    AStartedBout();
    Touch("status.kaq");
    Touch("BoutStatus.kaq");
    link.on = true;

    EXPECT_TRUE(QuitProgram());
    // The bout is saved, never reset or cleared: nothing but these steps is asked of the engine.
    const test::CallLog expected = {
        "WriteEndLog",
        "Engine.SaveStatus status",
        "CloseLink",
        "CloseDoubleStrip",
        "CloseSockets",
        "Engine.PlaySound 10",
        "Engine.CloseScoringDevice",
        "Board.StopBoardTimers",
        "Board.UnloadWindows",
        "Sheets.UnloadWindows",
        "Settings.UnloadWindows",
        "UnloadWindows",
        "ReleaseGamePads",
        "Engine.ReleaseSounds",
        "Board.ShowTaskbar on",
        "Engine.SwitchLampsOff",
        "CloseFTDIDevices",
    };
    // The whole list is compared, so an extra, missing or moved step fails.
    EXPECT_EQ(calls, expected);
    // The key pressed during the farewell sound must have been thrown away.
    EXPECT_FALSE(test::KeyStillPending());
    EXPECT_EQ(DataFiles(), QStringList({"status.kaq"}));
    EXPECT_TRUE(LoopStopRequested());
    EXPECT_FALSE(MainModule().NetworkStarted);
}

// A failed save does not stop the quit, but the crash file is then the bout's only copy on disk,
// so it must not be removed.
TEST_F(ShutdownTest, WhenTheStatusCannotBeSavedTheCrashFileStays) {
    AStartedBout();
    Touch("BoutStatus.kaq");
    engine.saveWorks = false;
    EXPECT_TRUE(QuitProgram());
    EXPECT_EQ(DataFiles(), QStringList({"BoutStatus.kaq"}));
}

TEST_F(ShutdownTest, TheFarewellLastsTwoAndAHalfSecondsUnlessTheEditionIsSwitched) {
    AStartedBout();
    const std::int64_t start = GetMsTimer();
    EXPECT_TRUE(QuitProgram());
    EXPECT_GT(GetMsTimer() - start, 2500);

    ClearLoopStop();
    calls.clear();
    // An edition switch skips the farewell, so its sound must not be asked for; the log was
    // cleared above to count this quit alone.
    Confirm().EditionSwitchRequested = true;
    EXPECT_TRUE(QuitProgram());
    EXPECT_EQ(test::CountOf(calls, "Engine.PlaySound 10"), 0);
}

class ConfirmTest : public ShutdownTest {
protected:
    QWidget* Window() { return ConfirmWindow(); }
    QPushButton* Button(const char* name) { return Child<QPushButton>(Window(), name); }
};

TEST_F(ConfirmTest, OpensOnGoBackWithTheQuestionOfItsMode) {
    const char* const titles[] = {"Quit to Windows", "Turn Off PC!", "Switch to Standard KAQ"};
    for (int mode = 0; mode < 3; ++mode) {
        // The window is not closed between rounds, so ShowConfirm must also change the question of
        // one already open.
        ShowConfirm(mode);
        EXPECT_EQ(Child<QLabel>(Window(), "Label1")->text(),
                  QString(titles[mode]) + "\nPress 'Reset/Next' or the X key to confirm.");
        EXPECT_TRUE(BoardFocus().Flags.ConfirmOpen);
        EXPECT_FALSE(BoardFocus().BoardActive);
        // The cast is unchecked: it relies on the confirm window being a KaqDialog.
        EXPECT_EQ(static_cast<KaqDialog*>(Window())->MarkedControl(), Button("cmdContinue"));
        EXPECT_EQ(Window()->focusWidget(), Button("cmdContinue"));
    }
}

TEST_F(ConfirmTest, XNAndGConfirm) {
    for (int key : {Qt::Key_X, Qt::Key_N, Qt::Key_G}) {
        ClearLoopStop();
        engine.clockRunning = false;
        ShowConfirm(0);
        // Qt's letter key codes equal the capital's character code, so Key_X gives "X", sent in
        // lower case as typed without Shift.
        SendKey(Window(), key, QString(QChar(key)).toLower());
        EXPECT_TRUE(LoopStopRequested()) << key;
    }
}

// Every way out must undo the same things: it withdraws the edition switch, drops a pending key,
// gives the focus back and leaves the main timer running. None of them may start any part of the
// shutdown, so the log holds the focus call alone.
TEST_F(ConfirmTest, AnyOtherKeyOrGoBackLeaves) {
    const std::function<void()> leaves[] = {
        [this] { SendKey(Window(), Qt::Key_Escape); }, [this] { SendKey(Window(), Qt::Key_Return); },
        [this] { SendKey(Window(), Qt::Key_Space); },  [this] { SendKey(Window(), Qt::Key_Q); },
        [this] { Button("cmdContinue")->click(); },    [this] { Window()->close(); },
    };
    for (const auto& leave : leaves) {
        calls.clear();
        ShowConfirm(2);
        Confirm().EditionSwitchRequested = true;
        test::PressKeyMeanwhile();
        leave();
        EXPECT_FALSE(Window()->isVisible());
        EXPECT_FALSE(BoardFocus().Flags.ConfirmOpen);
        EXPECT_FALSE(Confirm().EditionSwitchRequested);
        EXPECT_FALSE(test::KeyStillPending());
        EXPECT_EQ(calls, (test::CallLog{"Board.FocusNothing"}));
        EXPECT_TRUE(MainAppTimerActive());
        EXPECT_FALSE(LoopStopRequested());
    }
}

// Shift arrives as a key press of its own before the X. Taken as any other key, it would close the
// window before the X could confirm.
TEST_F(ConfirmTest, ShiftHeldForACapitalXNeitherLeavesNorConfirms) {
    engine.clockRunning = false;
    ShowConfirm(0);
    SendKey(Window(), Qt::Key_Shift);
    EXPECT_TRUE(Window()->isVisible());
    EXPECT_TRUE(BoardFocus().Flags.ConfirmOpen);
    EXPECT_FALSE(LoopStopRequested());
    SendKey(Window(), Qt::Key_X, "X");
    EXPECT_TRUE(LoopStopRequested());
}

TEST_F(ConfirmTest, QuitWhileTheClockRunsKeepsTheQuestionUp) {
    engine.clockRunning = true;
    ShowConfirm(0);
    SendKey(Window(), Qt::Key_X);
    EXPECT_TRUE(Window()->isVisible());
    EXPECT_TRUE(BoardFocus().Flags.ConfirmOpen);
    EXPECT_FALSE(LoopStopRequested());
}

TEST_F(ConfirmTest, TurningOffThePCSavesAndDarkensTheLampsFirst) {
    AStartedBout();
    Touch("BoutStatus.kaq");
    ShowConfirm(1);
    SendKey(Window(), Qt::Key_X);
    // Unlike a quit, this path closes no link or window and does not stop the loop; the power-off
    // command comes last, after the save, the snapshot and the lamps.
    EXPECT_EQ(calls, (test::CallLog{"Engine.SaveStatus status", "Engine.SnapshotBoutStatus", "Engine.SwitchLampsOff",
                                    "systemctl poweroff"}));
    // The crash-recovery file stays, so the next start resumes the bout.
    EXPECT_EQ(DataFiles(), QStringList({"BoutStatus.kaq"}));
    EXPECT_FALSE(LoopStopRequested());
}

TEST_F(ConfirmTest, TheOtherEditionStartsOnlyWhenThisOneReallyQuits) {
    auto started = [this] { return test::CountOf(calls, "/opt/KAQ2.0/kaq2"); };
    // Not installed: nothing happens and the question stays.
    ShowConfirm(2);
    SendKey(Window(), Qt::Key_X);
    EXPECT_TRUE(Window()->isVisible());
    EXPECT_EQ(started(), 0);

    // From here the fake system has the program installed. The question is still up from the first
    // try, so the keys below go to the same window.
    system.programs = {"/opt/KAQ2.0/kaq2"};
    engine.clockRunning = true;
    SendKey(Window(), Qt::Key_X);
    EXPECT_EQ(started(), 0);
    EXPECT_FALSE(LoopStopRequested());

    engine.clockRunning = false;
    Confirm().EditionSwitchRequested = true;
    SendKey(Window(), Qt::Key_X);
    EXPECT_TRUE(LoopStopRequested());
    ASSERT_EQ(started(), 1);
    // The other edition must start after all the shutdown steps, so its command is the last entry.
    EXPECT_EQ(calls.back(), "/opt/KAQ2.0/kaq2");
    EXPECT_EQ(test::CountOf(calls, "Engine.PlaySound 10"), 0);
}

}  // namespace
}  // namespace kaq
