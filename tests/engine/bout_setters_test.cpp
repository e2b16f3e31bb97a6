#include "engine/bout_setters.h"

#include <functional>

#include "core/state_file.h"
#include "core/status_record.h"
#include "core/stored_clock.h"
#include "engine/bout_end.h"
#include "engine/bout_test_support.h"
#include "engine/status_files.h"

namespace kaq::engine::test {
namespace {

class BoutSettersTest : public BoutEngineTest {
protected:
    int WeaponsDrawn() const {
        return static_cast<int>(std::count_if(calls.begin(), calls.end(),
                                              [](const std::string& s) { return s.starts_with("ShowWeapon"); }));
    }
    // The crash-recovery snapshot's record as BoutStatus.kaq holds it, and as the board now stands
    // would write it; in hex, so that a difference shows where it is.
    static std::string SnapshotFile() {
        const QByteArray bytes = ReadWholeFile(DataFolderPath() + "BoutStatus.kaq").value_or(QByteArray());
        const std::optional<BoutStatusRecord> record = DecodeBoutStatus(bytes);
        return (record ? EncodeBoutStatus(*record) : bytes).toHex(' ').toStdString();
    }
    static std::string BoardAsSnapshot() { return EncodeBoutStatus(CurrentBoutStatus()).toHex(' ').toStdString(); }
};

// Who has the input when the change is asked for.
enum class Holder { Board, Sheet, Dialog };

void GiveInputTo(Holder holder) {
    BoardFocus().BoardActive = holder == Holder::Board;
    BoardFocus().Flags.SheetOpen = holder == Holder::Sheet;
}

// Every way a weapon reaches the board, with the one rule: an asked change is refused while a
// dialog has the input and leaves the weapon as it was; a whole bout's weapon is always taken.
TEST_F(BoutSettersTest, WeaponChangeTakenOrRefused) {
    struct Case {
        const char* what;
        Holder holder;
        bool clockRunning;
        bool scored;
        WeaponChange how;
        bool taken;
    };
    const Case cases[] = {
        {"weapon key on an idle board", Holder::Board, false, false, WeaponChange::Asked, true},
        {"remote's command while the clock runs", Holder::Board, true, false, WeaponChange::Asked, true},
        {"weapon key in a scored bout", Holder::Board, false, true, WeaponChange::Asked, true},
        {"set-up sheet open", Holder::Sheet, false, false, WeaponChange::Asked, true},
        {"remote's command under a dialog", Holder::Dialog, false, true, WeaponChange::Asked, false},
        {"bout from the tournament link under a dialog", Holder::Dialog, false, true, WeaponChange::LoadingBout, true},
        {"partner strip's bout while the clock runs", Holder::Dialog, true, false, WeaponChange::LoadingBout, true},
    };
    for (const Case& c : cases) {
        Fresh();
        GiveInputTo(c.holder);
        Clock().ClockHalted = !c.clockRunning;
        if (c.scored) SetScores(3, 2);
        Bout().Weapon = Weapon::Foil;
        calls.clear();

        EXPECT_EQ(SetWeapon(Weapon::Sabre, c.how), c.taken) << c.what;
        EXPECT_EQ(Bout().Weapon, c.taken ? Weapon::Sabre : Weapon::Foil) << c.what;
        EXPECT_EQ(Count("ShowWeapon 2"), c.taken ? 1 : 0) << c.what;
        EXPECT_EQ(WeaponsDrawn(), c.taken ? 1 : 0) << c.what << ": a refused change draws nothing";
        EXPECT_EQ(Count("PlaySound 7"), c.taken ? 1 : 0) << c.what;
        EXPECT_EQ(Count("NetRemote 2 8"), c.taken ? 1 : 0) << c.what;
        EXPECT_EQ(Clock().ClockHalted, !c.clockRunning) << c.what;
        EXPECT_EQ(Bout().ScoreLeft, c.scored ? 3 : 0) << c.what;
        EXPECT_EQ(Bout().ScoreRight, c.scored ? 2 : 0) << c.what;
    }
}

// A recorded DE bout's weapon comes back with the bout put back, whoever has the input.
TEST_F(BoutSettersTest, RecordedBoutPutBackBringsItsWeaponUnderADialog) {
    Bout().Weapon = Weapon::Epee;
    const BoutAside kept = SetBoutAside();
    Bout().Weapon = Weapon::Foil;
    GiveInputTo(Holder::Dialog);
    calls.clear();
    PutBoutBack(kept, false);
    EXPECT_EQ(Bout().Weapon, Weapon::Epee);
    EXPECT_EQ(Count("ShowWeapon 1"), 1);
}

TEST_F(BoutSettersTest, ClockFromAStopwatchText) {
    struct Case {
        const char* text;
        std::int64_t ms;  // 0: refused
        const char* mins;
        const char* secs;
        // The longest clock the strip writes: where the time editor stops, or a longer period.
        std::int32_t longestClockMs = kLongestEditedClockMs;
    };
    const Case cases[] = {{"2:05", 125000, "2", "05"},
                          {"0:00", 0, "0", "00"},
                          {" 12: 7", 727000, "12", "07"},
                          {"16:39", 999000, "16", "39"},
                          {"16:40", 0, nullptr, nullptr},
                          {"99:59", 0, nullptr, nullptr},
                          {"99:59", 5999000, "99", "59", 6000000},  // under a period of 100 minutes
                          {"2", 0, nullptr, nullptr},
                          {"x:05", 0, nullptr, nullptr},
                          {"1:60", 0, nullptr, nullptr},
                          {"100:00", 0, nullptr, nullptr, 6000000},
                          {"-1:00", 0, nullptr, nullptr},
                          {"", 0, nullptr, nullptr},
                          {"1:-5", 0, nullptr, nullptr}};
    for (const Case& c : cases) {
        Fresh();
        LongestClockMs() = c.longestClockMs;
        SetTime(50000);
        Clock().TimeExpired = true;
        Clock().HaltHistory[0][0] = 3;
        const bool accepted = c.mins != nullptr;
        EXPECT_EQ(SetClockFromText(QString::fromLatin1(c.text)), accepted) << c.text;
        const std::int64_t left = accepted ? c.ms : 50000;
        EXPECT_EQ(Clock().TimeLeftMs, left) << c.text;
        EXPECT_EQ(Clock().TimeLeftAtStartMs, left) << c.text;
        EXPECT_EQ(Clock().TimeExpired, !accepted || c.ms == 0) << c.text;
        EXPECT_EQ(Clock().HaltHistory[0][0], accepted ? 4 : 3) << c.text;
        // The replay feed's and the remotes' clock records are built from the minutes and
        // seconds last drawn, and go out with the new time.
        EXPECT_EQ(Clock().ClockMins, accepted ? QString::fromLatin1(c.mins).toInt() : 0) << c.text;
        EXPECT_EQ(Clock().ClockSecs, accepted ? QString::fromLatin1(c.secs).toInt() : 50) << c.text;
        EXPECT_EQ(Count("Replay 2"), accepted ? 1 : 0) << c.text;
        EXPECT_EQ(Count("NetRemote 4 255"), accepted ? 1 : 0) << c.text;
        if (!accepted) continue;
        EXPECT_EQ(Clock().PClockMarkMs, c.ms) << c.text;
        EXPECT_EQ(Clock().HaltHistory[4][0], c.ms) << c.text;
        EXPECT_EQ(BoutView().MinsText, QString::fromLatin1(c.mins)) << c.text;
        EXPECT_EQ(BoutView().SecsText, QString::fromLatin1(c.secs)) << c.text;
    }
}

// A start takes the board from the crash-recovery snapshot: after each setter of what it holds,
// BoutStatus.kaq holds the board as it then stands.
TEST_F(BoutSettersTest, EverySetterLeavesTheSnapshotHoldingTheBoard) {
    const struct {
        const char* what;
        std::function<void()> set;
    } cases[] = {
        {"scores", [] { SetScores(12, 7); }},
        {"one side's score", [] { SetScores(std::nullopt, 10); }},
        {"cards", [] { SetCards(std::nullopt, 2); }},
        {"priority given", [] { SetPriority(Side::Left); }},
        {"priority taken away", [] { SetPriority(std::nullopt); }},
        {"a team match's sides switched", [] { ExchangeSideValues(); }},
        {"the clock from a stopwatch text", [] { SetClockFromText("2:05"); }},
        {"the P-clock's mark", [] { SetPClockMark(95000); }},
        {"the period", [] { SetCurrentPeriod(3); }},
        {"time-up forgotten", [] { ForgetTimeUp(); }},
        {"a staged clock", [] { StageClock(83000, 27000); }},
        {"staged periods", [] { StagePeriods(2, 2); }},
        {"an arriving bout's weapon", [] { SetWeapon(Weapon::Sabre, WeaponChange::LoadingBout); }},
        {"a weapon asked for", [] { SetWeapon(Weapon::Epee, WeaponChange::Asked); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        // A bout under way whose snapshot is up to date.
        Bout().ScoreLeft = 4;
        Bout().ScoreRight = 9;
        Bout().CardLeft = 1;
        Bout().Priority = Side::Right;
        SetTime(150000);
        Clock().PClockMarkMs = 150000;
        Clock().PeriodCount = 3;
        Clock().BoutOver = true;
        SnapshotBoutStatus();
        const std::string before = SnapshotFile();
        ASSERT_EQ(before, BoardAsSnapshot());

        c.set();
        ASSERT_NE(BoardAsSnapshot(), before) << "the case changes nothing the snapshot holds";
        EXPECT_EQ(SnapshotFile(), BoardAsSnapshot());
    }
}

// What the tournament link sets on the board reaches the replay feed at once, in one bout record
// per change, as a touch's does; the recorded bouts passing while the live one is set aside send
// nothing.
TEST_F(BoutSettersTest, ScoresAndPriorityGoToTheReplayFeedAtOnce) {
    const struct {
        const char* what;
        std::function<void()> set;
    } cases[] = {
        {"both scores", [] { SetScores(12, 7); }},
        {"one side's score", [] { SetScores(std::nullopt, 10); }},
        {"priority given", [] { SetPriority(Side::Left); }},
        {"priority taken away", [] { SetPriority(std::nullopt); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        Bout().Priority = Side::Right;
        calls.clear();
        c.set();
        EXPECT_EQ(Count("Replay 3"), 1);

        const BoutAside kept = SetBoutAside();
        calls.clear();
        c.set();
        EXPECT_EQ(Count("Replay 3"), 0) << "a recorded bout passing was sent as the bout on the strip";
        PutBoutBack(kept, false);
    }
}

// Recorded DE bouts pass through the board unseen by the snapshot, however they are set: a crash
// among them brings back the bout set aside. Put back, the board is written, and the setters
// write again.
TEST_F(BoutSettersTest, TheSnapshotHoldsTheBoutSetAsideNotTheRecordedBoutsPassing) {
    Bout().ScoreLeft = 4;
    Bout().ScoreRight = 2;
    Bout().CardRight = 1;
    const std::string live = BoardAsSnapshot();
    const BoutAside kept = SetBoutAside();

    LoadRecordedBout({.Left = 15, .Right = 9});
    SetPriority(std::nullopt);
    SetCards(0, 0);
    LoadRecordedBout({.Left = 7, .Right = 7, .Winner = Side::Left});
    SetScores(10, 3);
    EXPECT_EQ(SnapshotFile(), "") << "a recorded bout was written as the bout on the board";

    PutBoutBack(kept, false);
    EXPECT_EQ(BoardAsSnapshot(), live);
    EXPECT_EQ(SnapshotFile(), live);
    SetScores(5, 2);
    EXPECT_EQ(SnapshotOnDisk().ScoreLeftText, "5");
}

// Two digits: 0 and 99 are taken on either side, -1 and 100 leave that side's score as it was.
TEST_F(BoutSettersTest, ScoresTakeTheirWholeTwoDigitRange) {
    const struct {
        int left, right;
        int shownLeft, shownRight;  // from 4-7
    } cases[] = {
        {99, 0, 99, 0}, {0, 99, 0, 99}, {100, 98, 4, 98}, {98, 100, 98, 7}, {-1, 99, 4, 99}, {99, -1, 99, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.left) + "-" + std::to_string(c.right));
        Fresh();
        Bout().ScoreLeft = 4;
        Bout().ScoreRight = 7;
        SetScores(c.left, c.right);
        EXPECT_EQ(Bout().ScoreLeft, c.shownLeft);
        EXPECT_EQ(Bout().ScoreRight, c.shownRight);
    }
}

TEST_F(BoutSettersTest, ScoresTakeOnlyTheSidesGivenWithinTwoDigits) {
    SetScores(4, 7);
    SetScores(std::nullopt, 9);
    EXPECT_EQ(Bout().ScoreLeft, 4);
    EXPECT_EQ(Bout().ScoreRight, 9);
    SetScores(100, -1);
    EXPECT_EQ(Bout().ScoreLeft, 4);
    EXPECT_EQ(Bout().ScoreRight, 9);
    EXPECT_EQ(Count("ShowScores"), 3);
}

// A score the link or a partner strip gives goes no further than a bout of the competition on the
// strip reaches (a DE's 15, a pool's limit, the running score of a relay match's last relay, a single
// bout's 99): the board never shows a score its status could not be read back with.
TEST_F(BoutSettersTest, AScorePastWhatTheCompetitionsBoutsReachLeavesThatSide) {
    const struct {
        const char* what;
        CompetitionMode mode;
        BoutType type;
        int teamBout;
        int left, right;
        int shownLeft, shownRight;  // from 4-7
    } cases[] = {
        {"a DE to 15 given 16-14", CompetitionMode::DirectElimination, BoutType::DeThreePeriods, 0, 16, 14, 4, 14},
        {"a DE to 15 given 15-99", CompetitionMode::DirectElimination, BoutType::DeThreePeriods, 0, 15, 99, 15, 7},
        {"a DE to 10 given 12-11 (its period keys may make it one to 15)", CompetitionMode::DirectElimination,
         BoutType::DeTwoPeriods, 0, 12, 11, 12, 11},
        {"a pool to 5 given 6-5", CompetitionMode::Pool, BoutType::Pool, 0, 6, 5, 4, 5},
        {"relay 2 given 46-44", CompetitionMode::Team, BoutType::TeamRelay, 2, 46, 44, 4, 44},
        {"a single bout given 99-16", CompetitionMode::SingleBout, BoutType::SingleBout, 0, 99, 16, 99, 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        Competition().CompetitionMode = c.mode;
        Competition().BoutType = c.type;
        Competition().TeamBout = c.teamBout;
        Parameters().PoolMaxScore = 5;
        Bout().ScoreLeft = 4;
        Bout().ScoreRight = 7;
        SetScores(c.left, c.right);
        EXPECT_EQ(Bout().ScoreLeft, c.shownLeft);
        EXPECT_EQ(Bout().ScoreRight, c.shownRight);
    }
}

// A whole bout's cards arrive with their colours and without the card keys' reports.
TEST_F(BoutSettersTest, CardsArriveWithTheirColours) {
    struct Case {
        std::optional<int> left, right;
        int cardLeft, cardRight;
        unsigned colourLeft, colourRight;
    };
    const Case cases[] = {{1, 2, 1, 2, kCardYellow, kCardRed},
                          {0, std::nullopt, 0, 1, kCardNone, kCardYellow},
                          {3, -1, 0, 0, kCardNone, kCardNone}};
    for (const Case& c : cases) {
        Fresh();
        Bout().CardRight = 1;
        BoutView().CardRightColour = kCardYellow;
        SetCards(c.left, c.right);
        EXPECT_EQ(Bout().CardLeft, c.cardLeft);
        EXPECT_EQ(Bout().CardRight, c.cardRight);
        EXPECT_EQ(BoutView().CardLeftColour, c.colourLeft);
        EXPECT_EQ(BoutView().CardRightColour, c.colourRight);
        EXPECT_EQ(Count("ShowCards"), 1);
        EXPECT_EQ(Count("Replay 3"), 0);
    }
}

TEST_F(BoutSettersTest, PriorityAndItsMarks) {
    SetPriority(Side::Left);
    EXPECT_EQ(Bout().Priority, Side::Left);
    EXPECT_EQ(BoutView().PriorityLeftColour, kPriorityHolder);
    EXPECT_EQ(BoutView().PriorityRightColour, kPriorityOther);
    SetPriority(std::nullopt);
    EXPECT_FALSE(Bout().Priority);
    EXPECT_EQ(BoutView().PriorityLeftColour, kDarkGrey);
    EXPECT_EQ(Count("ShowPriorityMarks"), 2);
}

TEST_F(BoutSettersTest, SidesExchangeScoresCardsAndPriority) {
    SetScores(5, 2);
    SetCards(2, 0);
    SetPriority(Side::Right);
    ExchangeSideValues();
    EXPECT_EQ(Bout().ScoreLeft, 2);
    EXPECT_EQ(Bout().ScoreRight, 5);
    EXPECT_EQ(Bout().CardRight, 2);
    EXPECT_EQ(BoutView().CardRightColour, kCardRed);
    EXPECT_EQ(BoutView().CardLeftColour, kCardNone);
    EXPECT_EQ(Bout().Priority, Side::Left);
    EXPECT_EQ(BoutView().PriorityLeftColour, kPriorityHolder);
}

// Recorded bouts pass through the board and the live bout comes back as it was.
TEST_F(BoutSettersTest, RecordedBoutsPassThroughAndTheLiveBoutComesBack) {
    SetScores(4, 2);
    SetPCards(1, 3);
    Bout().BestOf3Match = 2;
    Bout().BestOf3WinsLeft = 1;
    Bout().BestOf3Scores[0] = {5, 3, 0};
    const BoutAside kept = SetBoutAside();

    const BestOf3Table matches{{{5, 1, 0}, {2, 5, 0}, {5, 4, 0}}};
    LoadRecordedBout({.Left = 7, .Right = 7, .BestOf3 = matches, .Winner = Side::Right});
    EXPECT_EQ(Bout().ScoreLeft, 7);
    EXPECT_EQ(Bout().Priority, Side::Right) << "a level score is decided by its winner";
    EXPECT_EQ(Bout().BestOf3Scores, matches);
    SetPriority(std::nullopt);
    LoadRecordedBout({.Left = 9, .Right = 3, .BestOf3 = std::nullopt, .Winner = Side::Right});
    EXPECT_FALSE(Bout().Priority) << "a decided score needs no priority";

    PutBoutBack(kept, true);
    EXPECT_EQ(Bout().ScoreLeft, 4);
    EXPECT_EQ(Bout().ScoreRight, 2);
    EXPECT_EQ(Bout().PCardLeft, 1);
    EXPECT_EQ(Bout().PCardRight, 3);
    EXPECT_EQ(Bout().BestOf3Match, 2);
    EXPECT_EQ(Bout().MatchLeft, 1);
    EXPECT_EQ(Bout().BestOf3Scores[0][0], 5);
    EXPECT_EQ(Bout().BestOf3Scores[1][0], 0);
}

}  // namespace
}  // namespace kaq::engine::test
