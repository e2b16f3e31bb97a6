/*
 * Checks what the operator's actions do to the bout: touches, cards, weapon, periods, sides, the
 * bout format and P-cards. A test writes the shared bout, clock, competition and view data by
 * hand, calls an action, then compares the data and often the log of outputs, in which sounds,
 * redraws, remote messages and replay calls appear as text. Tables of cases run in loops, and
 * nearly all of these call Fresh() first so that one case cannot affect the next. The P-card tests
 * have a fixture with three periods, because a bout of one period gives no P-cards.
 */
#include <optional>
#include <utility>

#include "engine/bout_actions.h"
#include "engine/bout_clock.h"
#include "engine/bout_data.h"
#include "engine/bout_end.h"
#include "engine/bout_test_support.h"
#include "engine/non_combativity.h"

namespace kaq::engine::test {
namespace {

class BoutActionsTest : public BoutEngineTest {};

// The limit comes from the bout type, with two exceptions: a pool takes PoolMaxScore, and a relay
// multiplies by the bout, 3 x 5 = 15, with 5 left for bout number 0.
TEST_F(BoutActionsTest, TouchLimitPerBoutType) {
    struct Case {
        BoutType boutType;
        int teamBout;
        int poolMax;
        int limit;
    };
    const Case cases[] = {{BoutType::SingleBout, 0, 5, 99},   {BoutType::Pool, 0, 5, 5},
                          {BoutType::Pool, 0, 4, 4},          {BoutType::DeThreePeriods, 0, 5, 15},
                          {BoutType::DeTwoPeriods, 0, 5, 10}, {BoutType::DeBestOf3, 0, 5, 5},
                          {BoutType::TeamRelay, 3, 5, 15},    {BoutType::TeamRelay, 0, 5, 5},
                          {BoutType::TeamNineBouts, 0, 5, 5}, {BoutType::DeYouth10, 0, 5, 10}};
    for (const Case& c : cases) {
        Fresh();
        Competition().BoutType = c.boutType;
        Competition().TeamBout = c.teamBout;
        Parameters().PoolMaxScore = c.poolMax;
        EXPECT_EQ(TouchLimit(), c.limit) << static_cast<int>(c.boutType);
        // Two touches more than the limit are tried: a pool to 4 gets six calls, counts four and
        // plays four sounds. The bound of 105 lies above the largest case, 99 + 2 = 101, and cuts
        // none short.
        for (int i = 0; i < c.limit + 2 && i < 105; ++i) AddTouchLeft();
        EXPECT_EQ(Bout().ScoreLeft, std::min(c.limit, 99)) << static_cast<int>(c.boutType);
        EXPECT_EQ(Count("PlaySound 4"), std::min(c.limit, 99)) << "a refused touch is silent";
    }
}

TEST_F(BoutActionsTest, TouchAwardOutputsAndRefusalWithoutTheBoard) {
    // Set beforehand to show that an awarded touch withdraws it.
    Bout().UnresetAvailable = true;
    AddTouchRight();
    EXPECT_EQ(Bout().ScoreRight, 1);
    EXPECT_EQ(Count("PlaySound 5"), 1);
    // The new score must already be in the saved snapshot when the call returns.
    EXPECT_EQ(SnapshotOnDisk().ScoreRightText, "1");
    EXPECT_EQ(Count("Replay 3"), 1);
    EXPECT_EQ(Count("NetRemote 2 6"), 1);
    EXPECT_FALSE(Bout().UnresetAvailable);

    BoardFocus().BoardActive = false;
    AddTouchRight();
    RemoveTouchRight();
    EXPECT_EQ(Bout().ScoreRight, 1);
}

TEST_F(BoutActionsTest, EpeeDoubleTouchRule) {
    struct Case {
        int left;
        int right;
        bool priorityMinute;
        bool counts;
    };
    // The limit here is 15. A double at 14-14 would bring both fencers to it and is refused, as is
    // a double in the priority minute. At 13-14 the double counts and gives 14-15, and an ordinary
    // 5-5 becomes 6-6.
    for (const Case c :
         {Case{14, 14, false, false}, Case{13, 14, false, true}, Case{5, 5, true, false}, Case{5, 5, false, true}}) {
        Fresh();
        Competition().BoutType = BoutType::DeThreePeriods;
        Bout().Weapon = Weapon::Epee;
        Bout().ScoreLeft = c.left;
        Bout().ScoreRight = c.right;
        Clock().PriorityMinute = c.priorityMinute;
        Lamps().LampLeftValid = Lamps().LampRightValid = true;
        // The two touches of a double still arrive one at a time. In the 13-14 case the first
        // makes it 14-14 and the second must count all the same, so the refusal at 14-14 cannot
        // rest on the score found at the second call alone.
        AddTouchLeft();
        AddTouchRight();
        EXPECT_EQ(Bout().ScoreLeft, c.left + (c.counts ? 1 : 0)) << c.left << "-" << c.right;
        EXPECT_EQ(Bout().ScoreRight, c.right + (c.counts ? 1 : 0)) << c.left << "-" << c.right;
    }
}

TEST_F(BoutActionsTest, TouchAgainstARedCardRestartsThePClock) {
    Clock().PeriodCount = 3;
    SetTime(120000);
    // The mark is the clock time from which the P-clock runs, and the clock counts down: 170000 -
    // 120000 means 50 s used. The touch moves the mark to the present time, so the count starts
    // again from nothing.
    Clock().PClockMarkMs = 170000;
    Clock().PClockState = 2;
    Bout().CardRight = 2;
    AddTouchLeft();
    EXPECT_EQ(Clock().PClockMarkMs, 120000);
    EXPECT_EQ(Clock().PClockState, 0);
    EXPECT_FALSE(BoutView().ShotClockVisible);
}

TEST_F(BoutActionsTest, TakingATouchBack) {
    RemoveTouchLeft();  // at 0: nothing changes, the bout-end test still runs
    EXPECT_EQ(Bout().ScoreLeft, 0);
    EXPECT_EQ(Count("PlaySound 6"), 0);

    Competition().BoutType = BoutType::Pool;
    Bout().ScoreLeft = 5;
    // Called by hand because the score was written straight into the bout; it starts the flasher
    // that taking the touch back must stop.
    CheckBoutComplete();
    ASSERT_TRUE(Bout().NextFlasherOn);
    Bout().UnresetAvailable = true;
    RemoveTouchLeft();
    EXPECT_EQ(Bout().ScoreLeft, 4);
    EXPECT_EQ(Count("NetRemote 2 7"), 1);
    EXPECT_FALSE(Bout().NextFlasherOn);
    // Unlike an awarded touch, one taken back leaves the unreset available.
    EXPECT_TRUE(Bout().UnresetAvailable);
}

TEST_F(BoutActionsTest, TakingBackAnAutomaticEpeeTouchPutsThePClockBack) {
    Bout().Weapon = Weapon::Epee;
    Clock().PeriodCount = 3;
    auto& h = Clock().HaltHistory;
    // With h[0][0] at 3, row 3 holds the newest halt and row 2 the one before it. Taking the touch
    // back moves the mark from the 120000 of row 3 to the 150000 of row 2.
    h[0][0] = 3;
    h[2][1] = 150000;
    h[3][1] = 120000;
    SetTime(120000);
    Clock().PClockMarkMs = 120000;
    Bout().ScoreRight = 1;
    Lamps().AutoScoredTouch = true;
    RemoveTouchRight();
    EXPECT_EQ(Clock().PClockMarkMs, 150000);
    EXPECT_EQ(ToastShown(), "P-Card clock reverted to previous value");
}

TEST_F(BoutActionsTest, CardsCycleAndNeedTheBoardOrASheet) {
    // The colours in the order the cycle meets them from no card: 1 is yellow, 2 is red, and the
    // third step returns to 0.
    const unsigned colours[] = {kCardYellow, kCardRed, kCardNone};
    for (int i = 0; i < 3; ++i) {
        NextCardLeft();
        EXPECT_EQ(Bout().CardLeft, (i + 1) % 3);
        EXPECT_EQ(BoutView().CardLeftColour, colours[i]);
    }
    // Stepping a card, even to red, gives no touch to the opponent.
    EXPECT_EQ(Bout().ScoreLeft, 0);
    EXPECT_EQ(Bout().ScoreRight, 0);

    BoardFocus().BoardActive = false;
    NextCardRight();
    EXPECT_EQ(Bout().CardRight, 0);
    // The board still does not have the input, but an open sheet is enough to let the same call
    // through.
    BoardFocus().Flags.SheetOpen = true;
    Bout().CardRight = 1;  // set by cycling: one below the wanted card
    NextCardRight();
    EXPECT_EQ(Bout().CardRight, 2);
    EXPECT_EQ(BoutView().CardRightColour, kCardRed);
}

TEST_F(BoutActionsTest, WeaponCycleFromAPreset) {
    struct Case {
        Weapon preset;
        Weapon weapon;
    };
    // The step goes on from whatever weapon is set, round the cycle foil, epee, sabre and back to
    // foil.
    for (const Case c :
         {Case{Weapon::Sabre, Weapon::Foil}, Case{Weapon::Foil, Weapon::Epee}, Case{Weapon::Epee, Weapon::Sabre}}) {
        Fresh();
        Bout().Weapon = c.preset;
        // Set so that the check after the step proves a weapon change lifts the automatic mute.
        Lamps().AutoMuted = true;
        NextWeapon();
        EXPECT_EQ(Bout().Weapon, c.weapon) << static_cast<int>(c.preset);
        EXPECT_FALSE(Lamps().AutoMuted);
        EXPECT_EQ(Count("ShowWeapon " + std::to_string(static_cast<int>(c.weapon))), 1);
        EXPECT_EQ(Count("PlaySound 7"), 1);
        EXPECT_EQ(Count("NetRemote 2 8"), 1);
        EXPECT_EQ(Count("Replay 4"), 1);
    }
}

// The board's period option also selects the DE format of the configuration window: 2 the two
// periods (youth 10 stays), 3 the three periods; 1 leaves it. A best of 3 still selected has
// one period.
TEST_F(BoutActionsTest, PeriodsFromTheBoardOptions) {
    struct Case {
        int option;
        DeFormat before;
        int periods;
        DeFormat after;
    };
    const Case cases[] = {
        {1, DeFormat::ThreePeriods, 1, DeFormat::ThreePeriods}, {2, DeFormat::ThreePeriods, 2, DeFormat::TwoPeriods},
        {2, DeFormat::Youth10, 2, DeFormat::Youth10},           {2, DeFormat::BestOf3, 2, DeFormat::TwoPeriods},
        {3, DeFormat::TwoPeriods, 3, DeFormat::ThreePeriods},   {1, DeFormat::BestOf3, 1, DeFormat::BestOf3}};
    for (const Case& c : cases) {
        settings.SetFormat({FormatKind::DirectElimination, c.before});
        // This loop has no Fresh(), so both flags are raised again for each case; choosing the
        // periods must lower them.
        Clock().BoutOver = Clock().PriorityMinute = true;
        BoutView().PeriodOption = c.option;
        SetPeriods();
        EXPECT_EQ(Clock().PeriodCount, c.periods) << c.option;
        EXPECT_EQ(Settings().Format().De, c.after) << c.option;
        EXPECT_FALSE(Clock().BoutOver);
        EXPECT_FALSE(Clock().PriorityMinute);
    }
}

// The sides change only while the clock is halted and the board, a sheet or a time dialog has
// the input; a saved flip is restored whatever has the input.
TEST_F(BoutActionsTest, SidesChangeWhileHaltedWithTheInputOrWhenRestored) {
    const struct {
        bool halted, boardActive, sheet, timeDialog, restoring, flips;
    } cases[] = {
        {false, true, true, true, false, false},    // the clock runs
        {true, false, false, false, false, false},  // another dialog has the input
        {true, true, false, false, false, true},   {true, false, true, false, false, true},
        {true, false, false, true, false, true},   // the rest countdown is up
        {false, false, false, false, true, true},  // a restored status
    };
    for (const auto& c : cases) {
        Fresh();
        Clock().ClockHalted = c.halted;
        BoardFocus().BoardActive = c.boardActive;
        BoardFocus().Flags.SheetOpen = c.sheet;
        BoardFocus().Flags.TimeDialogOpen = c.timeDialog;
        // A score on one side only tells a flip from a refusal: 2-0 becomes 0-2 or stays.
        Bout().ScoreLeft = 2;
        Bout().UnresetAvailable = true;
        // A snapshot saved while the case was being arranged would otherwise pass for one made by
        // the flip.
        kaq::test::ForgetSnapshot();
        FlipSides(c.restoring);
        SCOPED_TRACE(testing::Message() << c.halted << c.boardActive << c.sheet << c.timeDialog << c.restoring);
        EXPECT_EQ(Bout().SidesFlipped, c.flips);
        EXPECT_EQ(Bout().ScoreRight, c.flips ? 2 : 0);
        EXPECT_EQ(Bout().UnresetAvailable, !c.flips);
        EXPECT_EQ(Count("ShowSidesExchanged"), c.flips ? 1 : 0);
        EXPECT_EQ(kaq::test::SnapshotTaken(), c.flips);
    }
}

TEST_F(BoutActionsTest, FlipExchangesEverySideOfTheBoutAndASecondPutsItBack) {
    auto& b = Bout();
    b.ScoreLeft = 3, b.ScoreRight = 5;
    b.MatchLeft = 1, b.MatchRight = 0;
    b.Priority = Side::Left;
    b.PCardRight = 2;
    SetCardLeft(1);
    SetCardRight(2);
    BoutView().PriorityLeftColour = kPriorityHolder;
    BoutView().PriorityRightColour = kPriorityOther;
    cyranoOn = true;
    // Setting the cards may already have drawn or saved something. The log is compared whole
    // further on, so one extra or misplaced call would fail the test.
    calls.clear();
    kaq::test::ForgetSnapshot();
    FlipSides();
    EXPECT_TRUE(b.SidesFlipped);
    EXPECT_TRUE(kaq::test::SnapshotOnDisk().SidesFlipped);
    EXPECT_EQ(std::pair(b.ScoreLeft, b.ScoreRight), std::pair(5, 3));
    EXPECT_EQ(std::pair(b.MatchLeft, b.MatchRight), std::pair(0, 1));
    EXPECT_EQ(std::pair(b.CardLeft, b.CardRight), std::pair(2, 1));
    EXPECT_EQ(std::pair(b.PCardLeft, b.PCardRight), std::pair(2, 0));
    EXPECT_EQ(b.Priority, Side::Right);
    EXPECT_EQ(BoutView().CardLeftColour, kCardRed);
    EXPECT_EQ(BoutView().PriorityRightColour, kPriorityHolder);
    // The redraws, then the outputs: names to the replay, scores to the remotes, the link.
    EXPECT_EQ(calls, kaq::test::CallLog({"ShowScores", "ShowPCardIndicators", "ShowPriorityMarks", "ShowCards",
                                         "ShowSidesExchanged", "Replay 5", "Replay 6", "NetRemote 2 255", "Cyrano F"}));
    // Nothing is reset in between: the second flip starts from what the first left and must arrive
    // at the starting values.
    FlipSides();
    EXPECT_FALSE(b.SidesFlipped);
    EXPECT_EQ(std::pair(b.ScoreLeft, b.ScoreRight), std::pair(3, 5));
    EXPECT_EQ(b.Priority, Side::Left);
    EXPECT_EQ(BoutView().CardLeftColour, kCardYellow);
}

// The bout type and whether P-cards can be given are what the sheet in use answers for the
// configured format and the clock's periods, a single bout's without a sheet; the board is then
// asked to show it and the remotes hear of it.
TEST_F(BoutActionsTest, BoutFormatIsTheAnswerOfTheSheetInUse) {
    struct Case {
        const char* what;
        std::optional<BoutFormat> sheetAnswer;
        int periods;
        BoutFormat written;
    };
    const Case cases[] = {
        {"single, 3 periods", std::nullopt, 3, {BoutType::SingleBout, true}},
        {"single, 1 period", std::nullopt, 1, {BoutType::SingleBout, false}},
        {"a sheet's bout with P-cards", BoutFormat{BoutType::DeYouth10, true}, 2, {BoutType::DeYouth10, true}},
        {"a sheet's bout without", BoutFormat{BoutType::TeamNineBouts, false}, 3, {BoutType::TeamNineBouts, false}},
    };
    const FormatOptions configured{FormatKind::Team, DeFormat::Youth10, TeamFormat::NineBouts, true};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        settings.SetFormat(configured);
        Clock().PeriodCount = c.periods;
        // Starts at the opposite of the expected answer, so the check fails if SetBoutFormat()
        // does not write the field.
        BoutView().NonCombatEnabled = !c.written.PCards;
        std::optional<std::pair<FormatOptions, int>> asked;
        // A null function stands for no sheet in use. The two single-bout cases keep it, and
        // whether P-cards can be given then follows the periods: yes with 3, no with 1.
        sheets.boutFormat = nullptr;
        if (c.sheetAnswer) {
            sheets.boutFormat = [&](const FormatOptions& format, int periods) {
                // The arguments are kept to prove that the sheet was asked about the configured
                // format and the clock's periods, not about defaults.
                asked = {format, periods};
                return *c.sheetAnswer;
            };
        }
        SetBoutFormat();
        EXPECT_EQ(Competition().BoutType, c.written.Type);
        EXPECT_EQ(BoutView().NonCombatEnabled, c.written.PCards);
        if (c.sheetAnswer) {
            ASSERT_TRUE(asked);
            EXPECT_EQ(asked->first, configured);
            EXPECT_EQ(asked->second, c.periods);
        }
        EXPECT_EQ(calls,
                  kaq::test::CallLog({"ShowBoutFormat", "NetRemote 1 255", "NetRemote 2 255", "NetRemote 6 255"}));
    }
}

// One period is the best of 3 in a DE and nothing in a team match; two periods chosen again
// switch between two plain periods and youth 10. The period key (E) steps one period on, except
// from two plain periods in a DE format, where it turns youth 10 on: in a DE it runs 2, Y10, 3,
// best of 3, 2; elsewhere 1, 2, 3, 1.
TEST_F(BoutActionsTest, ChosenPeriodsAndTheirFormats) {
    struct Case {
        const char* what;
        CompetitionMode mode;
        int periods;
        DeFormat before;
        // The action under test as a plain function pointer, so that the three choices and the
        // period key share one table.
        void (*choose)();
        int periodsAfter, option;
        DeFormat after;
        // Rows that leave this out have a DE format configured, whatever their mode; only the last
        // row names another kind.
        FormatKind kind = FormatKind::DirectElimination;
    };
    using CM = CompetitionMode;
    const Case cases[] = {
        {"one, single bout", CM::SingleBout, 3, DeFormat::ThreePeriods, ChooseOnePeriod, 1, 1, DeFormat::ThreePeriods},
        {"one, DE", CM::DirectElimination, 3, DeFormat::ThreePeriods, ChooseOnePeriod, 1, 1, DeFormat::BestOf3},
        {"one, team", CM::Team, 3, DeFormat::ThreePeriods, ChooseOnePeriod, 3, 0, DeFormat::ThreePeriods},
        {"two", CM::DirectElimination, 3, DeFormat::ThreePeriods, ChooseTwoPeriods, 2, 2, DeFormat::TwoPeriods},
        {"two again", CM::DirectElimination, 2, DeFormat::TwoPeriods, ChooseTwoPeriods, 2, 2, DeFormat::Youth10},
        {"two once more", CM::DirectElimination, 2, DeFormat::Youth10, ChooseTwoPeriods, 2, 2, DeFormat::TwoPeriods},
        {"two from one, youth 10 stays", CM::SingleBout, 1, DeFormat::Youth10, ChooseTwoPeriods, 2, 2,
         DeFormat::Youth10},
        {"three", CM::DirectElimination, 2, DeFormat::Youth10, ChooseThreePeriods, 3, 3, DeFormat::ThreePeriods},
        {"key, DE two", CM::DirectElimination, 2, DeFormat::TwoPeriods, CyclePeriods, 2, 2, DeFormat::Youth10},
        {"key, DE youth 10", CM::DirectElimination, 2, DeFormat::Youth10, CyclePeriods, 3, 3, DeFormat::ThreePeriods},
        {"key, DE three", CM::DirectElimination, 3, DeFormat::ThreePeriods, CyclePeriods, 1, 1, DeFormat::BestOf3},
        {"key, DE best of 3", CM::DirectElimination, 1, DeFormat::BestOf3, CyclePeriods, 2, 2, DeFormat::TwoPeriods},
        {"key, single bout three", CM::SingleBout, 3, DeFormat::ThreePeriods, CyclePeriods, 1, 1,
         DeFormat::ThreePeriods},
        {"key, single bout one", CM::SingleBout, 1, DeFormat::ThreePeriods, CyclePeriods, 2, 2, DeFormat::TwoPeriods},
        {"key, two plain periods outside a DE format step on", CM::Pool, 2, DeFormat::TwoPeriods, CyclePeriods, 3, 3,
         DeFormat::ThreePeriods, FormatKind::Pool},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        // The mode and the configured format are set apart because they can differ. Going from
        // three periods to one keeps ThreePeriods in single-bout mode although the configured kind
        // is DE, while in DE mode it turns into BestOf3.
        Competition().CompetitionMode = c.mode;
        Clock().PeriodCount = c.periods;
        settings.SetFormat({c.kind, c.before});
        // 0 marks that no option has been chosen. One period in a team match is refused: the
        // option stays 0, the three periods stay, and no redraw of the options is expected.
        BoutView().PeriodOption = 0;
        c.choose();
        EXPECT_EQ(Clock().PeriodCount, c.periodsAfter);
        EXPECT_EQ(BoutView().PeriodOption, c.option);
        EXPECT_EQ(Settings().Format().De, c.after);
        EXPECT_EQ(Count("ShowPeriodOptions"), c.option == 0 ? 0 : 1);
    }
}

TEST_F(BoutActionsTest, NextCurrentPeriodWrapsAfterTheLast) {
    Clock().PeriodCount = 3;
    BoutView().PeriodOption = 3;
    std::vector<int> seen;
    // Three steps from period 1 are enough to pass the wrap. The number of periods must not change
    // with the current one.
    for (int i = 0; i < 3; ++i) {
        NextCurrentPeriod();
        seen.push_back(Clock().CurrentPeriod);
    }
    EXPECT_EQ(seen, std::vector<int>({2, 3, 1}));
    EXPECT_EQ(Clock().PeriodCount, 3);
}

// E steps the periods 1, 2, 3 and round; with a DE configured it steps the DE formats.
TEST_F(BoutActionsTest, PeriodCycle) {
    Clock().PeriodCount = 1;
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) {
        Clock().BoutOver = true;
        CyclePeriods();
        seen.push_back(Clock().PeriodCount);
        EXPECT_EQ(BoutView().PeriodOption, Clock().PeriodCount);
        EXPECT_FALSE(Clock().BoutOver) << "a new number of periods opens the bout again";
    }
    EXPECT_EQ(seen, std::vector<int>({2, 3, 1, 2}));

    Competition().CompetitionMode = CompetitionMode::DirectElimination;
    settings.SetFormat({FormatKind::DirectElimination, DeFormat::TwoPeriods});
    Clock().PeriodCount = 2;
    // Youth 10 and the two plain periods share the period count 2, so only the format tells these
    // two steps apart. Four steps lead back to the format the cycle started from.
    const DeFormat formats[] = {DeFormat::Youth10, DeFormat::ThreePeriods, DeFormat::BestOf3, DeFormat::TwoPeriods};
    const int periods[] = {2, 3, 1, 2};
    for (int i = 0; i < 4; ++i) {
        CyclePeriods();
        EXPECT_EQ(Clock().PeriodCount, periods[i]) << i;
        EXPECT_EQ(Settings().Format().De, formats[i]) << i;
    }
}

// The up-next panel of pools and team matches, as the touch actions drive it.
TEST_F(BoutActionsTest, UpNextPanelFollowsTheTouches) {
    struct Case {
        const char* name;
        CompetitionMode mode;
        BoutType boutType;
        int teamBout;
        bool crawl, opening, linked;
        int left, right;
        bool add;  // award to the left, else take one back from the left
        std::int64_t timeLeft;
        int opens, hides;
    };
    // The panel opens when a touch brings the score to two below the limit: 3 of 5 in a pool or
    // nine-bout match, 13 of 15 in relay bout 3. It is not opened while a crawl runs, while it is
    // already opening, or when a double strip is linked.
    const Case cases[] = {
        {"pool 2 to 3", CompetitionMode::Pool, BoutType::Pool, 0, false, false, false, 2, 0, true, 120000, 1, 0},
        {"pool 1 to 2", CompetitionMode::Pool, BoutType::Pool, 0, false, false, false, 1, 0, true, 120000, 0, 0},
        {"pool, crawl running", CompetitionMode::Pool, BoutType::Pool, 0, true, false, false, 2, 0, true, 120000, 0, 0},
        {"pool, panel opening", CompetitionMode::Pool, BoutType::Pool, 0, false, true, false, 2, 0, true, 120000, 0, 0},
        {"pool, double strip", CompetitionMode::Pool, BoutType::Pool, 0, false, false, true, 2, 0, true, 120000, 0, 0},
        {"nine-bout 2 to 3", CompetitionMode::Team, BoutType::TeamNineBouts, 0, false, false, false, 2, 0, true, 120000,
         1, 0},
        {"relay bout 3, 12 to 13", CompetitionMode::Team, BoutType::TeamRelay, 3, false, false, false, 12, 0, true,
         120000, 1, 0},
        {"relay bout 3, 11 to 12", CompetitionMode::Team, BoutType::TeamRelay, 3, false, false, false, 11, 0, true,
         120000, 0, 0},
        {"single bout", CompetitionMode::SingleBout, BoutType::SingleBout, 0, false, false, false, 50, 0, true, 120000,
         0, 0},
        {"relay back below 13", CompetitionMode::Team, BoutType::TeamRelay, 3, true, false, false, 13, 10, false,
         120000, 0, 1},
        {"relay back, last minute", CompetitionMode::Team, BoutType::TeamRelay, 3, true, false, false, 13, 10, false,
         50000, 0, 0},
        {"relay back, other still at 13", CompetitionMode::Team, BoutType::TeamRelay, 3, true, false, false, 13, 13,
         false, 120000, 0, 0},
        {"pool back below 3", CompetitionMode::Pool, BoutType::Pool, 0, true, false, false, 3, 1, false, 90000, 0, 1},
        {"pool back, no crawl", CompetitionMode::Pool, BoutType::Pool, 0, false, false, false, 3, 1, false, 90000, 0,
         0},
    };
    for (const Case& c : cases) {
        Fresh();
        ArrangeUpNext(c.mode, c.boutType, c.teamBout, c.crawl, c.opening, c.left, c.right);
        doubleStrip.linkActive = c.linked;
        SetTime(c.timeLeft);
        if (c.add) {
            AddTouchLeft();
        } else {
            // Hiding needs a running crawl, both scores under the opening mark and time beyond the
            // last minute: 13-10 back to 12-10 hides the panel at 120 s but not at 50 s, and 13-13
            // back to 12-13 keeps it.
            RemoveTouchLeft();
        }
        EXPECT_EQ(Count("OpenUpNextFrame"), c.opens) << c.name;
        EXPECT_EQ(Count("HideUpNextFrame"), c.hides) << c.name;
    }
}

class PCardTest : public BoutEngineTest {
protected:
    void SetUp() override {
        BoutEngineTest::SetUp();
        Clock().PeriodCount = 3;
        Competition().BoutType = BoutType::DeThreePeriods;
    }
};

TEST_F(PCardTest, LevelsAndPenaltyTouchesThenUndo) {
    struct Case {
        const char* name;
        int left, right, pLeft, pRight;
        bool autoPoints;
        int expLeft, expRight, expPLeft, expPRight;
    };
    // Levels run from 0 for none through 1 the first card, 2 red and 3 second red to 4 black. The
    // fencer behind is carded, or both when level. Reaching 2 or 3 gives the opponent a touch if
    // points are automatic: 3-5 with the left at 1 becomes 3-6 with the left at 2.
    const Case cases[] = {
        {"behind, first card", 3, 5, 0, 0, false, 3, 5, 1, 0},
        {"behind, red with points", 3, 5, 1, 0, true, 3, 6, 2, 0},
        {"ahead gets it, second red", 6, 2, 0, 2, true, 7, 2, 0, 3},
        {"level, both red", 4, 4, 1, 1, true, 5, 5, 2, 2},
        {"red without points", 3, 5, 1, 0, false, 3, 5, 2, 0},
        {"black carries no touch", 3, 5, 3, 0, true, 3, 5, 4, 0},
        {"black is the last level", 3, 5, 4, 0, true, 3, 5, 4, 0},
        {"penalty touch refused at the limit", 10, 15, 1, 0, true, 10, 15, 2, 0},
        {"level, left red only", 7, 7, 1, 0, true, 7, 8, 2, 1},
    };
    for (const Case& c : cases) {
        Fresh();
        // Fresh() starts the data anew, so the choices made in SetUp() are made again for each
        // case.
        Clock().PeriodCount = 3;
        Competition().BoutType = BoutType::DeThreePeriods;
        auto& b = Bout();
        b.ScoreLeft = c.left;
        b.ScoreRight = c.right;
        b.PCardLeft = c.pLeft;
        b.PCardRight = c.pRight;
        TimeDefaults().PCardAutoPoints = c.autoPoints;
        cyranoOn = true;
        // The same call gives the cards and takes them back, and the caption shows which of the
        // two comes next. At 7-7 with levels 1 and 0 both step up, but only the left reaches red,
        // so only the right fencer scores: 7-8.
        ToggleNonCombativity();
        EXPECT_EQ(b.ScoreLeft, c.expLeft) << c.name;
        EXPECT_EQ(b.ScoreRight, c.expRight) << c.name;
        EXPECT_EQ(b.PCardLeft, c.expPLeft) << c.name;
        EXPECT_EQ(b.PCardRight, c.expPRight) << c.name;
        EXPECT_EQ(BoutView().NonCombatCaption, "Undo P Card") << c.name;

        // Emptied between the two calls, so that the counts of 1 further on belong to the undo
        // alone.
        calls.clear();
        kaq::test::ForgetSnapshot();
        ToggleNonCombativity();
        // The undo may give back only what was really given. At 10-15 the penalty touch was
        // refused, so the 15 must not drop to 14, and a black card that could not rise stays at 4.
        EXPECT_EQ(b.ScoreLeft, c.left) << c.name;
        EXPECT_EQ(b.ScoreRight, c.right) << c.name;
        EXPECT_EQ(b.PCardLeft, c.pLeft) << c.name;
        EXPECT_EQ(b.PCardRight, c.pRight) << c.name;
        EXPECT_EQ(BoutView().NonCombatCaption, "P Card") << c.name;
        // The undone score reaches every output the penalty touch reached.
        EXPECT_EQ(SnapshotOnDisk().ScoreLeftText, QString::number(c.left)) << c.name;
        EXPECT_EQ(SnapshotOnDisk().ScoreRightText, QString::number(c.right)) << c.name;
        EXPECT_EQ(Count("Replay 3"), 1) << c.name;
        EXPECT_EQ(Count("NetRemote 2 7"), 1) << c.name;
        EXPECT_EQ(Count("Cyrano F"), 1) << c.name;
    }
}

TEST_F(PCardTest, UndoRestartsAnExpiredPClockAndStopsAFlasherThePenaltyStarted) {
    Competition().BoutType = BoutType::Pool;
    Parameters().PoolMaxScore = 5;
    TimeDefaults().PCardAutoPoints = true;
    Bout().ScoreLeft = 3;
    Bout().ScoreRight = 4;
    // The left fencer is behind at 3-4 and goes from the first card to red. That hands the right
    // fencer the fifth touch, which is the pool's limit and starts the flasher.
    Bout().PCardLeft = 1;
    SetTime(100000);
    Clock().PClockMarkMs = 170000;  // 70 s fenced: past the limit
    ToggleNonCombativity();
    ASSERT_EQ(Bout().ScoreRight, 5);
    ASSERT_TRUE(Bout().NextFlasherOn);
    ToggleNonCombativity();
    // The mark goes to the present clock time, not back to 170000, which would leave the P-clock
    // expired as before.
    EXPECT_EQ(Clock().PClockMarkMs, 100000);
    EXPECT_FALSE(Bout().NextFlasherOn);
}

// The scoreboard's P-card boxes and the P-card keys step one fencer's level by hand.
TEST_F(PCardTest, LevelStepsToBlackThenNoneOnlyWhileHaltedWithTheBoard) {
    struct Case {
        bool halted, boardActive;
        int from, to;
    };
    // Stepping by hand goes from black round to none, 4 to 0, whereas the P-card button leaves a
    // fencer at black.
    const Case cases[] = {
        {true, true, 0, 1}, {true, true, 3, 4}, {true, true, 4, 0}, {false, true, 1, 1}, {true, false, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << (c.halted ? " halted" : " running")
                                        << (c.boardActive ? "" : ", another window has the input"));
        Fresh();
        Clock().ClockHalted = c.halted;
        BoardFocus().BoardActive = c.boardActive;
        Bout().PCardLeft = c.from;
        kaq::test::ForgetSnapshot();
        StepPCardLeft();
        EXPECT_EQ(Bout().PCardLeft, c.to);
        EXPECT_EQ(Bout().PCardRight, 0);
        // A refused step neither redraws nor saves, while an accepted one does both.
        const int acted = c.halted && c.boardActive ? 1 : 0;
        EXPECT_EQ(Count("ShowPCardIndicators"), acted);
        EXPECT_EQ(kaq::test::SnapshotTaken(), acted == 1);
    }
    Fresh();
    StepPCardRight();
    EXPECT_EQ(Bout().PCardRight, 1);
    EXPECT_EQ(Bout().PCardLeft, 0);
}

TEST_F(PCardTest, OnePeriodBoutOnlyBringsTheOperatorBack) {
    Clock().PeriodCount = 1;
    Competition().BoutType = BoutType::Pool;
    // At 1-0 the right fencer is behind and would be the one to get a card; with one period both
    // levels stay at 0 and no undo is left waiting.
    Bout().ScoreLeft = 1;
    ToggleNonCombativity();
    EXPECT_EQ(Bout().PCardRight, 0);
    EXPECT_EQ(Bout().PCardLeft, 0);
    EXPECT_FALSE(Bout().PCardUndoPending);
    EXPECT_EQ(Count("Board.SetCommandSlider 4"), 1);
    EXPECT_EQ(Count("NetRemote 4 255"), 1);
    EXPECT_EQ(Count("NetRemote 8 255"), 1);
}

}  // namespace
}  // namespace kaq::engine::test
