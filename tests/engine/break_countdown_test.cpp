/*
 * Drives the break countdown windows on a test clock that moves when told to, and checks the text
 * shown, the order of outside effects and who holds the board. A test opens a BreakCountdown
 * through Activate, passes time with After, then reads DisplayText, the shared engine state or the
 * call log searched by Count and IndexOf. The windows share one TimeDialogOpen flag, so several
 * tests look at it after a close. The last test leaves the countdown aside and calls the opener
 * functions instead.
 */
#include "engine/break_countdown.h"
#include "engine/bout_data.h"
#include "engine/lamp_timers.h"
#include "time_dialog_test_support.h"

namespace kaq::engine::test {
namespace {

class BreakCountdownTest : public TimeDialogTest {
protected:
    std::int64_t Now() const { return GetMsTimer(); }
    void Open(BreakCountdown& b) { b.Activate(Now()); }
    // Moves the clock on and serves the window's timer once.
    void After(BreakCountdown& b, std::int64_t passMs) {
        // The clock moves first because Tick is given the time just read. However long the pass,
        // Tick runs once, so a long pass stands for a late timer.
        ms.Advance(passMs);
        b.Tick(Now());
    }
};

TEST_F(BreakCountdownTest, StartValuesHeadStartAndFirstTick) {
    struct Case {
        const char* name;
        BreakKind kind;
        bool restFromZero;
        int expDelaySecs;
        const char* first;
        const char* afterOneSecond;
    };
    // A rest normally counts the expiry wait as already served: 60 - 5 shows 55. A wait of 70 s
    // would leave less than nothing, so one second remains and 01 is shown. With RestFromZero the
    // same 5 s wait is ignored and the full 60 appears.
    const Case cases[] = {
        {"rest from F2", BreakKind::Rest, true, 5, "60", "59"},
        {"rest after a 5 s expiry wait", BreakKind::Rest, false, 5, "55", "54"},
        {"rest after a 70 s expiry wait", BreakKind::Rest, false, 70, "01", "60"},
        {"five minutes", BreakKind::FiveMinutes, false, 5, "5:00", "4:59"},
        {"ten minutes", BreakKind::TenMinutes, false, 5, "10:00", "9:59"},
        {"still there", BreakKind::AutoReset, false, 5, "30", "29"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshDialogs();
        Clock().RestFromZero = c.restFromZero;
        Parameters().TimeExpDelaySecs = c.expDelaySecs;
        BreakCountdown b(c.kind);
        Open(b);
        EXPECT_EQ(b.DisplayText(), c.first);
        EXPECT_TRUE(BoardFocus().Flags.TimeDialogOpen);
        EXPECT_FALSE(BoardFocus().BoardActive);
        After(b, 1000);
        // The 70 s head start leaves one second: the first tick ends the rest and the display
        // is back at its start.
        EXPECT_EQ(b.DisplayText(), c.afterOneSecond);
        // The flag serves one rest: it is down by the first tick, so a later rest takes its head
        // start again.
        if (c.kind == BreakKind::Rest) {
            EXPECT_FALSE(Clock().RestFromZero);
        }
    }
}

TEST_F(BreakCountdownTest, RestRunsOutClosesThenPlaysTheTimeExpiredSound) {
    Clock().RestFromZero = true;
    SetScoringDisarmed(true);
    BreakCountdown b(BreakKind::Rest);
    Open(b);
    // 59 of the 60 seconds are gone, so the window is still open and the sound must not have
    // played.
    After(b, 59000);
    EXPECT_EQ(b.DisplayText(), "01");
    EXPECT_EQ(Count("PlaySound 8"), 0);
    // The board is handed back before the sound plays.
    sounds.player.onPlayOrStop = [this, logSound = sounds.player.onPlayOrStop](int sound, bool play) {
        if (play && MainAppTimerActive()) Log("hand-back under way");
        // The earlier handler, captured before being replaced, still runs, so the marker lands
        // directly before the PlaySound entry.
        logSound(sound, play);
    };
    // A key comes in before the closing tick; after the close none may be left waiting.
    PressKeyMeanwhile();
    After(b, 1000);
    EXPECT_FALSE(b.IsOpen());
    EXPECT_FALSE(BoardFocus().Flags.TimeDialogOpen);
    EXPECT_EQ(b.DisplayText(), "60");
    EXPECT_FALSE(Lamps().ScoringDisarmed);
    EXPECT_FALSE(KeyStillPending());
    EXPECT_LT(IndexOf("NetRemote 7 0"), IndexOf("PlaySound 8"));
    EXPECT_EQ(IndexOf("hand-back under way"), IndexOf("PlaySound 8") - 1);
}

TEST_F(BreakCountdownTest, LateTicksAreMadeUpFromTheClock) {
    BreakCountdown b(BreakKind::FiveMinutes);
    Open(b);
    // Three whole seconds have passed in one tick: 300 - 3 = 297, shown as 4:57 and sent as 297.
    After(b, 3500);
    EXPECT_EQ(b.DisplayText(), "4:57");
    EXPECT_EQ(Count("NetRemote 7 297"), 1);
    After(b, 400);  // 3.9 s in all: still in the fourth second
    EXPECT_EQ(b.DisplayText(), "4:57");
    // 3500 + 400 + 100 makes exactly 4000 ms. The half second left over from the first late tick
    // must count, or this would still read 4:57.
    After(b, 100);
    EXPECT_EQ(b.DisplayText(), "4:56");
    // A timer starved for the rest of the break ends it at once.
    After(b, 400000);
    EXPECT_FALSE(b.IsOpen());
    EXPECT_EQ(Count("PlaySound 8"), 1);
}

TEST_F(BreakCountdownTest, ReactivationKeepsTheCount) {
    BreakCountdown b(BreakKind::TenMinutes);
    Open(b);
    After(b, 5000);
    // Activating an open window again must not restart it: 600 - 5 leaves 9:55.
    Open(b);
    EXPECT_EQ(b.DisplayText(), "9:55");
    After(b, 1000);
    EXPECT_EQ(b.DisplayText(), "9:54");
}

TEST_F(BreakCountdownTest, ClosingOneBreakLeavesTheOtherHoldingTheBoard) {
    BreakCountdown rest(BreakKind::Rest);
    BreakCountdown five(BreakKind::FiveMinutes);
    Clock().RestFromZero = true;
    Open(rest);
    After(rest, 2000);
    Open(five);
    EXPECT_EQ(five.DisplayText(), "5:00");  // its own fresh start
    // The rest closes while the five minutes run, so the shared flag must stay up until the second
    // window closes too.
    rest.Cancel();
    EXPECT_TRUE(BoardFocus().Flags.TimeDialogOpen);
    EXPECT_TRUE(five.IsOpen());
    five.Cancel();
    EXPECT_FALSE(BoardFocus().Flags.TimeDialogOpen);
}

TEST_F(BreakCountdownTest, NetworkRemotesAndTheLinkPerBreak) {
    // With the link on, a rest sends its message at opening and again at closing, hence one and
    // then two.
    cyranoOn = true;
    Clock().RestFromZero = true;
    BreakCountdown rest(BreakKind::Rest);
    Open(rest);
    EXPECT_EQ(Count("Cyrano F"), 1);
    After(rest, 1000);
    EXPECT_EQ(Count("NetRemote 7 59"), 1);
    rest.Cancel();
    EXPECT_EQ(Count("Cyrano F"), 2);
    EXPECT_EQ(Count("NetRemote 7 0"), 1);

    // The log is emptied so the counts below belong to this break alone. It sends nothing over the
    // link, yet still clears the remotes with a 0.
    calls.clear();
    BreakCountdown five(BreakKind::FiveMinutes);
    Open(five);
    five.Cancel();
    EXPECT_EQ(Count("Cyrano F"), 0);
    EXPECT_EQ(Count("Board.FocusNothing"), 1);
    EXPECT_EQ(Count("NetRemote 7 0"), 1);

    calls.clear();
    // This kind sends the remotes neither its seconds nor the closing 0.
    BreakCountdown still(BreakKind::AutoReset);
    Open(still);
    After(still, 1000);
    still.Cancel();
    EXPECT_EQ(Count("NetRemote 7 29"), 0);
    EXPECT_EQ(Count("NetRemote 7 0"), 0);
    EXPECT_EQ(Count("Cyrano F"), 0);
}

TEST_F(BreakCountdownTest, StillThereCancelRestartsTheAutoEndWait) {
    BreakCountdown b(BreakKind::AutoReset);
    Open(b);
    After(b, 10000);
    // Cancelling means somebody is there: the wait starts anew and no reset copy is written,
    // unlike running out.
    b.Cancel();
    EXPECT_EQ(Count("StartAutoEndTimer"), 1);
    EXPECT_FALSE(DataFileExists("unreset.kaq"));  // the bout is left as it was
    EXPECT_EQ(b.DisplayText(), "30");
}

TEST_F(BreakCountdownTest, StillThereRunningOutResetsTheBoutAndLeavesTheWaitOff) {
    // A score other than 0 makes the reset visible.
    Bout().ScoreLeft = 3;
    BreakCountdown b(BreakKind::AutoReset);
    Open(b);
    // The sound plays before the reset keeps its copy of the bout.
    sounds.player.onPlayOrStop = [this, logSound = sounds.player.onPlayOrStop](int sound, bool play) {
        if (play && DataFileExists("unreset.kaq")) Log("bout already reset");
        logSound(sound, play);
    };
    After(b, 30000);
    EXPECT_FALSE(b.IsOpen());
    EXPECT_EQ(Count("PlaySound 8"), 1);
    EXPECT_EQ(Count("bout already reset"), 0);
    EXPECT_TRUE(DataFileExists("unreset.kaq"));
    EXPECT_EQ(Bout().ScoreLeft, 0);
    // The last entry is checked, not a count, so a wait started again after the stop would fail
    // here.
    EXPECT_EQ(calls.back(), "StopAutoEndTimer");
}

TEST_F(BreakCountdownTest, SpaceClosesOtherKeysDoNothingAndCOpensTheConfigurationInASingleBout) {
    auto configShown = [this] { return Count("ShowConfig"); };
    BreakCountdown b(BreakKind::TenMinutes);
    Open(b);
    for (QChar ch : {QChar('x'), QChar('5'), QChar(13)}) EXPECT_FALSE(b.KeyPress(ch));
    EXPECT_TRUE(b.IsOpen());
    b.KeyPress(QChar('c'));
    EXPECT_EQ(configShown(), 1);
    // Outside a single bout the key must leave the count at 1.
    Competition().CompetitionMode = CompetitionMode::Pool;
    b.KeyPress(QChar('C'));
    EXPECT_EQ(configShown(), 1);
    EXPECT_TRUE(b.KeyPress(QChar(' ')));
    EXPECT_FALSE(b.IsOpen());

    BreakCountdown rest(BreakKind::Rest);
    // The mode is back to a single bout, so the kind of break alone explains why c does nothing
    // during a rest.
    Competition().CompetitionMode = CompetitionMode::SingleBout;
    Open(rest);
    rest.KeyPress(QChar('c'));
    EXPECT_EQ(configShown(), 1);
}

TEST_F(BreakCountdownTest, OpenersTakeTheBoardAndTheRestMinuteCountsFromZero) {
    OpenRestMinute();
    EXPECT_TRUE(Clock().RestFromZero);
    EXPECT_FALSE(BoardFocus().BoardActive);
    OpenFiveMinuteBreak();
    OpenTenMinuteBreak();
    OpenAutoReset();
    // The whole log is compared, so an extra call or another order fails as well.
    EXPECT_EQ(calls, (std::vector<std::string>{"ShowBreak Rest", "ShowBreak FiveMinutes", "ShowBreak TenMinutes",
                                               "ShowBreak AutoReset"}));
}

}  // namespace
}  // namespace kaq::engine::test
