/*
 * Drives the time editor from opening to Accept or Cancel and checks edited values, shown texts,
 * the clock, the halt history and the logged calls. The editor works on its own copy of the main
 * time and the P-clock: sliders, keyed-in values, halt browsing and held buttons change that copy,
 * Accept carries it to the clock and Cancel leaves the clock alone. A held button or key moves the
 * value only through Tick, which the tests call with the time they want. The last tests cover the
 * digit entry by itself and the tie-score choice.
 */
#include "engine/time_editor.h"
#include "engine/bout_data.h"
#include "engine/tie_score.h"
#include "time_dialog_test_support.h"

namespace kaq::engine::test {
namespace {

class TimeEditorTest : public TimeDialogTest {
protected:
    TimeEditor ed;
    // The editor is handed the time with each press and tick, so a test reads it anew after
    // advancing; a value kept from before would hide the time held.
    std::int64_t Now() const { return GetMsTimer(); }
    // Load fills the editor from the clock, so a test sets the time and the halt history before
    // calling this. Loops call it once per case to start from a newly loaded value.
    void Open() {
        ed.Load();
        ed.Activate(Now());
    }
    // Row 0 holds the number of entries in its first column, so entries start at row 1 and the
    // raised count is the new entry's row. An entry's P-clock is the full P-time less mark minus
    // timeLeft: {150000, 170000} has used 20 s and shows 40.000 of 60 s.
    void AddHalt(std::int32_t timeLeft, std::int32_t mark) {
        auto& h = Clock().HaltHistory;
        const int n = ++h[0][0];
        h[n] = {timeLeft, mark, 0};
    }
};

TEST_F(TimeEditorTest, HoldStepTable) {
    // The bounds are not alike: 1000 and 3000 already take the larger step, while 5000 still takes
    // 100 and only 5001 takes 500.
    const std::pair<std::int64_t, int> table[] = {{0, 1},      {999, 1},    {1000, 10},  {2999, 10},
                                                  {3000, 100}, {5000, 100}, {5001, 500}, {60000, 500}};
    for (auto [held, step] : table) EXPECT_EQ(StepForHold(held), step) << held;
}

TEST_F(TimeEditorTest, MouseHoldStepsByTheTimeHeldAtMostOncePer33Ms) {
    struct Case {
        std::int64_t heldMs;
        std::int64_t expected;
    };
    // One Tick makes one step, sized by the whole time held; missed steps are not made up. After
    // 1040 ms without a tick the value is 10, not the sum of some thirty steps.
    for (const Case c : {Case{40, 1}, Case{1040, 10}, Case{3040, 100}, Case{5000, 100}, Case{5040, 500}}) {
        SetTime(0);
        Open();
        ed.PressIncrease(Now());
        ms.Advance(c.heldMs);
        EXPECT_TRUE(ed.Tick(Now()));
        EXPECT_EQ(ed.EditTimeMs(), c.expected) << c.heldMs;
        ms.Advance(20);
        EXPECT_FALSE(ed.Tick(Now()));  // within 33 ms of the last step
        // The release adds no step of its own, so the value stays as the last Tick left it.
        ed.ReleaseIncrease(Now());
        EXPECT_EQ(ed.EditTimeMs(), c.expected);
    }
}

TEST_F(TimeEditorTest, RepeatLimits) {
    struct Case {
        const char* name;
        std::int64_t start;
        bool up, down;
        std::int64_t heldMs;
        std::int64_t expected;
        const char* text;
    };
    // Steps are cut at the limits instead of being refused: 5 less 10 gives 0, and 999990 plus 500
    // gives 999999, which is 16 min 39.999 s. With both buttons held equally long the value stays
    // at 5000.
    const Case cases[] = {
        {"minus at zero", 0, false, true, 40, 0, "0:00.000"},
        {"minus 10 from 5", 5, false, true, 1040, 0, "0:00.000"},
        {"plus stops at 999999", 999990, true, false, 6000, 999999, "16:39.999"},
        {"both held", 5000, true, true, 3040, 5000, "0:05.000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetTime(c.start);
        Open();
        if (c.up) ed.PressIncrease(Now());
        if (c.down) ed.PressDecrease(Now());
        ms.Advance(c.heldMs);
        // The result of Tick is left unchecked, because these cases are about the value after a
        // cut or cancelled step and not about whether a step is reported.
        ed.Tick(Now());
        EXPECT_EQ(ed.EditTimeMs(), c.expected);
        EXPECT_EQ(ed.MainText(), c.text);
    }
}

TEST_F(TimeEditorTest, KeysHoldTheRepeatAndAnyReleaseStopsIt) {
    const std::pair<QChar, int> keys[] = {{'+', 1}, {'=', 1}, {'k', 1}, {'-', -1}, {'_', -1}, {'m', -1}, {'x', 0}};
    for (auto [ch, dir] : keys) {
        SetTime(1000);
        Open();
        // The key-down starts the timing of the hold and the character then gives the direction,
        // so both calls are needed. A character without a direction, such as 'x', leaves the value
        // at 1000.
        ed.KeyDown(Now());
        ed.KeyPress(ch);
        ms.Advance(40);
        ed.Tick(Now());
        EXPECT_EQ(ed.EditTimeMs(), 1000 + dir) << QString(ch).toStdString();
        // KeyUp is told only whether the release comes from auto-repeat, not which key it was, so
        // any real release ends the hold in both directions.
        ed.KeyUp(false);
        EXPECT_FALSE(ed.IncreaseHeld() || ed.DecreaseHeld());
    }
    // A release sent by the window system's auto-repeat does not stop the hold.
    SetTime(0);
    Open();
    ed.KeyDown(Now());
    ed.KeyPress('+');
    ms.Advance(40);
    ed.KeyUp(true);
    EXPECT_TRUE(ed.IncreaseHeld());
}

// Held for six seconds: a key on the keyboard repeats its key-down (after half a second, then
// every 30 ms), and each one starts the hold afresh, so the value moves by 1 ms a step all the
// way; the mouse button is pressed once and its steps grow to 500 ms.
TEST_F(TimeEditorTest, KeyboardAutoRepeatKeepsTheFirstStepWhileTheMouseHoldSpeedsUp) {
    struct Case {
        const char* name;
        bool keyboard;
        int lastStep;
    };
    for (const Case c : {Case{"keyboard", true, 1}, Case{"mouse", false, 500}}) {
        SCOPED_TRACE(c.name);
        SetTime(1000);
        Open();
        if (c.keyboard) {
            ed.KeyDown(Now());
            ed.KeyPress('+');
        } else {
            ed.PressIncrease(Now());
        }
        int steps = 0;
        std::int64_t moved = 0;
        // Ticks come every 10 ms, more often than the 33 ms between steps, so many of them return
        // false and are not counted.
        for (int t = 10; t <= 6000; t += 10) {
            ms.Advance(10);
            // Repeats fall at 500, 530, 560 ms and so on. The hold is therefore never older than
            // 500 ms at a tick, below the 1000 ms where the step grows to 10.
            if (c.keyboard && t >= 500 && (t - 500) % 30 == 0) {
                ed.KeyUp(true);  // X11 sends a release before each repeated press
                ed.KeyDown(Now());
                ed.KeyPress('+');
            }
            // Only the latest step is kept in moved. The mouse run adds about 18 s in all, far
            // from the upper limit, so its last step of 500 is not cut short.
            const std::int64_t before = ed.EditTimeMs();
            if (ed.Tick(Now())) {
                ++steps;
                moved = ed.EditTimeMs() - before;
            }
        }
        EXPECT_EQ(ed.StepMs(), c.lastStep);
        EXPECT_EQ(moved, c.lastStep);
        if (c.keyboard) {
            EXPECT_EQ(ed.EditTimeMs(), 1000 + steps) << "every step 1 ms";
        }
        EXPECT_TRUE(ed.IncreaseHeld());
    }
}

// The caption follows the parameter even when it changes after opening, and it shows decimals only
// when the seconds are not whole. The P-clock text keeps three decimals, hence 45.5 in one and
// 45.500 in the other.
TEST_F(TimeEditorTest, ResetCaptionNamesTheFullPClock) {
    Parameters().PCardMs = 60000;
    Open();
    EXPECT_EQ(ed.ResetCaption(), "Reset to 60 secs");
    Parameters().PCardMs = 45500;
    EXPECT_EQ(ed.ResetCaption(), "Reset to 45.5 secs");
    ed.ResetPClock();
    EXPECT_EQ(ed.PClockText(), "45.500");
}

TEST_F(TimeEditorTest, HaltBrowsingPreviewsAndCancelChangesNothing) {
    Clock().HaltHistory[0][0] = 0;
    AddHalt(170000, 180000);
    AddHalt(150000, 170000);
    AddHalt(120000, 150000);
    SetTime(120000);
    Clock().PClockMarkMs = 150000;
    Clock().PClockElapsedMs = 30000;
    // The editor opens at the newest of the three entries, so only the way back is enabled.
    Open();
    EXPECT_TRUE(ed.PrevHaltEnabled());
    EXPECT_FALSE(ed.NextHaltEnabled());
    ed.PrevHalt();
    EXPECT_EQ(ed.HaltIndex(), 2);
    // Browsing shows the entry's main time and the P-clock worked out from it: 60000 - (170000 -
    // 150000) = 40000.
    EXPECT_EQ(ed.MainText(), "2:30.000");
    EXPECT_EQ(ed.PClockText(), "40.000");
    EXPECT_TRUE(ed.NextHaltEnabled());
    ed.PrevHalt();
    EXPECT_EQ(ed.HaltIndex(), 1);
    EXPECT_FALSE(ed.PrevHaltEnabled());
    // A step past the oldest entry is ignored, and so is the one past the newest below; the index
    // stays within 1 to 3.
    ed.PrevHalt();
    EXPECT_EQ(ed.HaltIndex(), 1);
    ed.NextHalt();
    ed.NextHalt();
    EXPECT_FALSE(ed.NextHaltEnabled());
    // Going back to entry 2 puts 40.000 on the P-clock, so that the revert to 30.000 is a visible
    // change.
    ed.PrevHalt();
    ed.RevertPClock();
    EXPECT_EQ(ed.PClockText(), "30.000");
    // The key is pressed before Cancel so that the flush on closing has something to remove.
    PressKeyMeanwhile();
    ed.Cancel();
    EXPECT_EQ(Clock().TimeLeftMs, 120000);
    EXPECT_EQ(Clock().PClockMarkMs, 150000);
    EXPECT_EQ(Clock().HaltHistory[0][0], 3);
    EXPECT_FALSE(BoardFocus().Flags.TimeDialogOpen);
    // The fixture stopped this timer, so finding it active shows that closing the editor started
    // it.
    EXPECT_TRUE(MainAppTimerActive());
    EXPECT_FALSE(KeyStillPending());
    EXPECT_EQ(Count("Board.FocusNothing"), 1);
}

TEST_F(TimeEditorTest, FewerThanTwoHaltsLeaveBrowsingOffAndAnOverrunPClockShowsZero) {
    Clock().HaltHistory[0][0] = 0;
    AddHalt(100000, 190000);  // P-clock ran 90 s past its start
    Open();
    EXPECT_FALSE(ed.PrevHaltEnabled());
    EXPECT_FALSE(ed.NextHaltEnabled());
    // 60 s less the 90 s used would be -30 s; the display stops at zero and shows no negative
    // time.
    ed.RevertPClock();
    EXPECT_EQ(ed.PClockText(), "00.000");
}

TEST_F(TimeEditorTest, AcceptDrawsTheBoardClockByItsForm) {
    struct Case {
        std::int64_t ms;
        ClockCaptions captions;
    };
    // The clock's form depends on the time left, and digits are cut, not rounded: 9870 ms reads
    // 9.8 and 754321 ms reads 12:34. The 570 ms case shows hundredths.
    const Case cases[] = {
        {65000, {"1", ":", "05"}},
        {9870, {"9", ".", "8"}},
        {570, {"0", ".", "57"}},
        {754321, {"12", ":", "34"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ms);
        FreshDialogs();
        Open();
        ed.MainSliderClicked();
        // True sends the keyed value to the main clock, false to the P-clock.
        ed.BeginKeyIn(true);
        ed.KeyedValue(c.ms);
        ed.Accept();
        EXPECT_EQ(Clock().TimeLeftMs, c.ms);
        // An accepted time also becomes the time at the start, so time run is counted from the new
        // value.
        EXPECT_EQ(Clock().TimeLeftAtStartMs, c.ms);
        const auto& v = BoutView();
        EXPECT_EQ((ClockCaptions{v.MinsText, v.ColonText, v.SecsText}), c.captions);
        EXPECT_EQ(Clock().ClockMins, c.ms / 60000);
        EXPECT_TRUE(Clock().ClockHalted);
        EXPECT_EQ(Count("NetRemote 4 255"), 1);
        EXPECT_EQ(Count("NetRemote 8 255"), 1);
        // Accept writes the status file too, so the corrected time is the one on disk.
        EXPECT_EQ(SnapshotOnDisk().TimeLeftMs, c.ms);
    }
}

TEST_F(TimeEditorTest, AcceptedPClockSetsTheBand) {
    struct Case {
        const char* text;
        std::int64_t pMs;
        int state;
    };
    // The warning band includes its upper bound: 15000 is in it and 15001 is not. Zero has a band
    // of its own.
    const Case cases[] = {{"15.001", 15001, 0}, {"15.000", 15000, 1}, {"00.000", 0, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        FreshDialogs();
        Clock().PClockState = 0;
        Open();
        ed.BeginKeyIn(false);
        ed.KeyedValue(c.pMs);
        EXPECT_EQ(ed.PClockText(), c.text);
        ed.Accept();
        EXPECT_EQ(Clock().PClockState, c.state);
        // The P-clock is stored as a mark on the main clock, not as a value: with 60 s in full,
        // 15000 left puts the mark 45000 ms above the time left.
        EXPECT_EQ(Clock().PClockMarkMs - Clock().TimeLeftMs, Parameters().PCardMs - c.pMs);
    }
    // Without the P-card button the warning and expired bands are not shown.
    FreshDialogs();
    BoutView().NonCombatEnabled = false;
    Open();
    ed.BeginKeyIn(false);
    // Zero would give band 2 if the button were enabled, so a state of 0 can only come from the
    // button being off.
    ed.KeyedValue(0);
    ed.Accept();
    EXPECT_EQ(Clock().PClockState, 0);
}

TEST_F(TimeEditorTest, PClockAcceptedAtZeroGivesTheAutoHaltPCardOnceWherePCardsApply) {
    struct Case {
        const char* name;
        int periods;
        bool autoHalt;
        int pCards;  // P-cards given after two accepts at 00.000
    };
    const Case cases[] = {
        {"three periods, auto halt", 3, true, 1},
        {"three periods, no auto halt", 3, false, 0},
        {"one period", 1, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshDialogs();
        Clock().PeriodCount = c.periods;
        TimeDefaults().PCardAutoHalt = c.autoHalt;
        // The second accept at zero finds the P-card already given and must add neither a card nor
        // a sound.
        for (int i = 0; i < 2; ++i) {
            Open();
            ed.BeginKeyIn(false);
            ed.KeyedValue(0);
            ed.Accept();
        }
        EXPECT_EQ(Bout().PCardLeft, c.pCards);
        EXPECT_EQ(Bout().PCardRight, c.pCards);
        EXPECT_EQ(Count("PlaySound 8"), c.pCards);
    }
}

TEST_F(TimeEditorTest, AcceptAddsAHaltEntryAndAFullHistoryReplacesTheLast) {
    Clock().HaltHistory[0][0] = 1;
    Open();
    ed.MainSliderMoved(100000);
    ed.Accept();
    EXPECT_EQ(Clock().HaltHistory[0][0], 2);
    EXPECT_EQ(Clock().HaltHistory[2][0], 100000);
    EXPECT_EQ(Clock().HaltHistory[2][1], Clock().PClockMarkMs);

    // Row 1023 is the last one used. With the history full the count stays and that row is
    // overwritten, which keeps the index inside the table.
    Clock().HaltHistory[0][0] = 1023;
    Open();
    ed.MainSliderMoved(90000);
    ed.Accept();
    EXPECT_EQ(Clock().HaltHistory[0][0], 1023);
    EXPECT_EQ(Clock().HaltHistory[1023][0], 90000);
}

TEST_F(TimeEditorTest, SlidersShowWhatTheyCanWithoutChangingTheEditedValue) {
    Parameters().PeriodLengthSecs = 180;
    Open();
    ed.BeginKeyIn(true);
    ed.KeyedValue(200000);
    // The slider ends at the period length, 180 s, and the P-slider at 60 s. Only their positions
    // are limited; the edited values stay at 200000 and 65000 until a slider is moved.
    EXPECT_EQ(ed.MainSliderValue(), 180000);
    EXPECT_EQ(ed.EditTimeMs(), 200000);
    EXPECT_EQ(ed.MainText(), "3:20.000");
    ed.BeginKeyIn(false);
    ed.KeyedValue(65000);
    EXPECT_EQ(ed.PClockText(), "65.000");
    EXPECT_EQ(ed.PSliderValue(), 60000);
    EXPECT_EQ(ed.EditTimeMs(), 200000);  // the P-clock entry leaves the main clock alone
    ed.PSliderMoved(20000);
    EXPECT_EQ(ed.PClockText(), "20.000");
}

TEST_F(TimeEditorTest, RepeatFollowsTheKeyedInTargetAndPausesDuringTheEntry) {
    SetTime(100000);
    Open();
    ed.BeginKeyIn(false);
    ed.PressIncrease(Now());
    ms.Advance(40);
    EXPECT_FALSE(ed.Tick(Now()));  // the entry is up
    ed.KeyedValue(30000);
    ms.Advance(40);
    // The button pressed before the entry is still held, so the repeat goes on without a new
    // press, now on the P-clock: 30000 becomes 30001.
    ed.Tick(Now());
    EXPECT_EQ(ed.PClockText(), "30.001");
    EXPECT_EQ(ed.EditTimeMs(), 100000);
    // After this click the repeat works on the main time again and no longer on the P-clock.
    ed.PSliderClicked();
    ms.Advance(40);
    ed.Tick(Now());
    EXPECT_EQ(ed.EditTimeMs(), 100001);
}

TEST_F(TimeEditorTest, EachTimeDialogKeepsItsOwnOpenMark) {
    Open();
    MarkTimeDialogOpen(TimeDialog::Rest, true);
    // Accept clears the editor's own mark only; the shared flag stays set until the rest dialog's
    // mark is gone as well.
    ed.Accept();
    EXPECT_TRUE(BoardFocus().Flags.TimeDialogOpen);
    MarkTimeDialogOpen(TimeDialog::Rest, false);
    EXPECT_FALSE(BoardFocus().Flags.TimeDialogOpen);
}

TEST_F(TimeEditorTest, OpensOnlyWhileTheClockIsHalted) {
    // With the clock running the request is dropped without showing the window, and it is not kept
    // for the next halt.
    Clock().ClockHalted = false;
    OpenTimeEditor();
    EXPECT_EQ(Count("ShowTimeEditor"), 0);
    Clock().ClockHalted = true;
    OpenTimeEditor();
    EXPECT_EQ(Count("ShowTimeEditor"), 1);
}

TEST(KeyTimeEntryTest, DigitsFillTheDisplayFromTheRight) {
    KeyTimeEntry e;
    e.Begin();
    EXPECT_EQ(e.Mins() + ":" + e.Secs() + "." + e.Mils(), "0:00.000");
    const char* shown[] = {"0:00.001", "0:00.012", "0:00.123", "0:01.234", "0:12.345", "1:23.456"};
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(e.KeyDown('1' + i));
        EXPECT_EQ(e.Mins() + ":" + e.Secs() + "." + e.Mils(), shown[i]);
    }
    EXPECT_FALSE(e.KeyDown('7'));  // a seventh digit
    // One minute, 23 s and 456 ms: 60000 + 23456. The refused seventh digit has not shifted the
    // others.
    EXPECT_EQ(e.ValueMs(), 83456);
    EXPECT_TRUE(e.KeyDown(8));
    EXPECT_EQ(e.Mins() + ":" + e.Secs() + "." + e.Mils(), "0:12.345");
    // Refused codes return false and leave the digits as they were.
    for (int vk : {96, 101, 105, 13, 27, 65}) EXPECT_FALSE(e.KeyDown(vk)) << vk;
    EXPECT_EQ(e.Digits(), "12345");
}

TEST(KeyTimeEntryTest, ValueAndEmptyEntry) {
    KeyTimeEntry e;
    e.Begin();
    EXPECT_FALSE(e.KeyDown(8));
    EXPECT_EQ(e.ValueMs(), 0);
    for (char c : std::string("175000")) e.KeyDown(c);
    // The digits are split by position as 1, 75 and 000, giving 60000 + 75000. In the same way 9,
    // 99 and 999 below give 540000 + 99999, the largest value that can be keyed in.
    EXPECT_EQ(e.ValueMs(), 135000);  // seconds past 59 count on
    e.Begin();
    for (char c : std::string("999999")) e.KeyDown(c);
    EXPECT_EQ(e.ValueMs(), 639999);
}

TEST_F(TimeDialogTest, TieScoreChoiceSetsPriorityOrKeepsItAndReArmsScoring) {
    struct Case {
        std::optional<Side> choice;
        std::optional<Side> priority;
        TieScoreAnswer answer;
    };
    for (const Case c :
         {Case{Side::Left, Side::Left, TieScoreAnswer::Left}, Case{Side::Right, Side::Right, TieScoreAnswer::Right},
          Case{std::nullopt, std::nullopt, TieScoreAnswer::Cancelled}}) {
        FreshDialogs();
        // Scoring is disarmed first so that each choice, the cancelled one included, can be seen
        // to arm it again.
        SetScoringDisarmed(true);
        TieScoreOpened();
        EXPECT_TRUE(BoardFocus().Flags.PriorityDialogOpen);
        EXPECT_FALSE(BoardFocus().BoardActive);
        // Opening clears the answer, which would otherwise still be the one from the case before.
        EXPECT_EQ(LastTieScoreAnswer(), TieScoreAnswer::None);
        TieScoreChoose(c.choice);
        EXPECT_EQ(Bout().Priority, c.priority);
        EXPECT_EQ(LastTieScoreAnswer(), c.answer);
        EXPECT_FALSE(Lamps().ScoringDisarmed);
    }
}

}  // namespace
}  // namespace kaq::engine::test
