// The team match behind the competition sheets: the bout reset moves it on, the status files
// bring it back.
#include <QCoreApplication>
#include <QFile>
#include <algorithm>

#include "competition/sheet_dispatcher.h"
#include "core/competition_sheets.h"
#include "core/provider.h"
#include "core/state_file.h"
#include "elimination/de_mode_sheet.h"
#include "elimination/team_mode_sheet.h"
#include "engine/bout_reset.h"
#include "engine/status_files.h"
#include "engine/time_defaults.h"
#include "pool/pool_mode_sheet.h"
#include "settings/config_screen.h"
#include "sheets/up_next_lines.h"
#include "support/call_log.h"
#include "support/fake_tournament_link.h"
#include "team_fixture.h"

namespace kaq::elimination::test {
namespace {

class ModeSheet : public ::testing::Test {
protected:
    competition::SheetDispatcher dispatcher;
    ScopedProvider<CompetitionSheets> installed{&dispatcher};
    std::unique_ptr<TeamModeSheet> sheet;

    void SetUp() override {
        competition::ResetAll();
        QDir(DataFolderPath()).removeRecursively();
        QDir().mkpath(DataFolderPath());
        sheet = std::make_unique<TeamModeSheet>();
        competition::RegisterTeamSheet(sheet.get());
    }
    void TearDown() override {
        competition::RegisterTeamSheet(nullptr);
        sheet.reset();
        competition::ResetAll();
    }
    const TeamSheetModel& M() { return sheet->Match().Model(); }
    static void Settle() {
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    }
    void Start(settings::FormatOption format = settings::FormatOption::Relay) {
        auto& competition = Competition();
        for (int i = 0; i < 8; ++i) competition.Fencers[i].DisplayName = kTeamNames[i];
        competition.FencerCount = 8;
        competition.CompetitionMode = CompetitionMode::Team;
        settings::TheFormat().Select(settings::FormatOption::Team);
        settings::TheFormat().Select(format);
        Sheets().SetUpNewSheet();
        Settle();
    }
    // The bout on the board ends at these scores (left, right as shown), the operator presses
    // Next and the sheet comes up.
    void FenceAndNext(int left, int right) {
        engine::Bout().ScoreLeft = left;
        engine::Bout().ScoreRight = right;
        engine::Bout().NextFlasherOn = true;
        engine::Clock().ClockHalted = true;
        BoardFocus().BoardActive = true;
        BoardFocus().Flags.SheetOpen = false;
        engine::ResetBout();
        Settle();
    }
    static const TeamBoutRecord& Record(int bout) { return CompetitionData().Team.TeamBouts[bout - 1]; }
};

TEST_F(ModeSheet, NextRecordsTheRelayBoutAndPutsTheNextPairUp) {
    Start();
    EXPECT_TRUE(Sheets().AnySheetVisible());
    EXPECT_EQ(M().RoundPair, "6-3");
    EXPECT_FALSE(sheet->Begun()) << "the first relay bout not fenced yet";
    FenceAndNext(5, 3);
    EXPECT_TRUE(sheet->Begun());
    EXPECT_EQ(Record(1).ScoreB, 5);
    EXPECT_EQ(Record(1).FencerNameB, "B6 Fay");
    EXPECT_EQ(Competition().TeamBout, 2);
    EXPECT_EQ(M().RoundPair, "5-1");
    EXPECT_EQ(M().TeamBUp, "B5 Eli");
    EXPECT_TRUE(M().Visible);
    EXPECT_TRUE(QFile::exists(StateFilePath("undo")));
    EXPECT_EQ(Sheets().BoutsToGo(), 8);
    // The up-next panel names the team on the left first, and only the next relay bout.
    UpNextLines next = Sheets().UpNext();
    EXPECT_EQ(next.NextUp, sheets::UpNextPair("B4 Dov", "A2 Bea"));
    EXPECT_FALSE(next.FollowedBy);
    sheet->Match().SwitchTeamSides();
    next = Sheets().UpNext();
    EXPECT_EQ(next.NextUp, sheets::UpNextPair("A2 Bea", "B4 Dov"));
    sheet->Match().SwitchTeamSides();
    // A team sheet that is up keeps the input when the other sheets go.
    EXPECT_TRUE(Sheets().HideSheetsButTeam());
}

// The tournament software's acknowledgement brings the sheet up between relays, not after the
// last; the assignment shows its referee and start time.
TEST_F(ModeSheet, TheLinksAcknowledgementBringsTheSheetUpBeforeTheLastRelayOnly) {
    Start();
    for (const int bout : {3, 10}) {
        Sheets().HideSheets();
        Competition().TeamBout = bout;
        Sheets().AnswerEndAcknowledged();
        EXPECT_EQ(M().Visible, bout < 10) << bout;
    }
    Sheets().ShowAssignment(CompetitionMode::Team, "JUDGE Jo (FRA)", "14:30", "T4");
    EXPECT_EQ(M().RefName, "JUDGE Jo (FRA)");
    EXPECT_EQ(M().StartTime, "14:30");
}

TEST_F(ModeSheet, OneBoutSubstitutionIsRecordedThenTakenBack) {
    Start();
    FenceAndNext(5, 3);
    sheet->Match().Substitute(Team::A);  // the reserve fences bout 2 for member 1
    ASSERT_EQ(M().TeamAUp, "A7 Gus");
    FenceAndNext(8, 10);
    EXPECT_EQ(Record(2).FencerNameA, "A7 Gus");
    EXPECT_FALSE(sheet->Substitutions().TeamA);
    EXPECT_EQ(M().NameA[0], "A1 Ada");
    EXPECT_EQ(M().NameA[3], "A7 Gus");
    EXPECT_EQ(Competition().Fencers[0].DisplayName, "A1 Ada");
    EXPECT_EQ(M().TeamAUp, "A2 Bea");
}

TEST_F(ModeSheet, TheResetBringsTheSheetUpAndTakesTheReserveOutAsTheLinkStands) {
    struct Case {
        const char* name;
        bool on;
        LinkState state;
        bool protocol;
        int recorded;  // relay bouts recorded before the reset: after the ninth the match is over
        bool shown;
        bool reserveOut;
    };
    const Case cases[] = {
        {"no link", false, LinkState::Off, false, 1, true, true},
        {"link told of the end", true, LinkState::Fencing, false, 1, true, true},
        {"link waiting for an assignment", true, LinkState::Waiting, false, 1, false, true},
        {"link's protocol", true, LinkState::Fencing, true, 1, true, false},
        {"after the ninth relay, link told: sheet not shown", true, LinkState::Fencing, false, 9, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        kaq::test::CallLog calls;
        kaq::test::FakeTournamentLink link(calls);
        ScopedProvider<TournamentLink> linked(&link);
        Start();
        for (int bout = 1; bout <= c.recorded; ++bout) FenceAndNext(5 * bout, 5 * bout - 2);
        // A reserve comes in for a relay still to fence; after the ninth there is none.
        if (c.recorded < 9) {
            sheet->Match().Substitute(Team::A);
            ASSERT_TRUE(sheet->Substitutions().TeamA);
        }
        sheet->Hide();
        link.on = c.on;
        link.state = c.state;
        link.protocolOn = c.protocol;
        calls.clear();
        const int top = 5 * std::min(c.recorded + 1, 9);
        FenceAndNext(top - 2, top);
        EXPECT_EQ(sheet->Visible(), c.shown);
        EXPECT_EQ(!sheet->Substitutions().TeamA, c.reserveOut);
        EXPECT_EQ(kaq::test::CountOf(calls, "Cyrano E"), c.on && c.state != LinkState::Waiting ? 1 : 0);
        TearDown();
    }
}

// Under the Cyrano protocol the link waits for the server to name the next relay once a relay has
// ended, and only then: the operator's key that shows the sheet in the middle of a relay leaves
// the link with the relay, and the last relay's end leaves nothing to wait for.
TEST_F(ModeSheet, UnderTheProtocolOnlyARelaysEndWaitsForTheNextRelay) {
    RecordingLink link;
    link.protocol = true;
    ScopedProvider<TournamentLink> linked(&link);
    Start();
    const auto awaits = [&] { return std::count(link.calls.begin(), link.calls.end(), QStringLiteral("Await")); };
    sheet->Hide();
    engine::Bout().ScoreLeft = 2;
    Sheets().ShowSheet(CompetitionMode::Team);
    Settle();
    ASSERT_TRUE(sheet->Visible());
    EXPECT_EQ(awaits(), 0);
    sheet->Hide();
    FenceAndNext(5, 3);
    EXPECT_EQ(awaits(), 1);
    sheet->Hide();
    Competition().TeamBout = 9;
    FenceAndNext(45, 40);
    EXPECT_EQ(awaits(), 1);
}

// The reset of a finished relay bout: the team sheet moves the board on to the next relay bout
// (the scores run on, the cards, clock and period start afresh) before the link hears the end.
TEST_F(ModeSheet, TeamResetKeepsTheScoresAndStartsTheNextRelayBout) {
    kaq::test::CallLog calls;
    kaq::test::FakeTournamentLink link(calls);
    ScopedProvider<TournamentLink> linked(&link);
    Start();
    FenceAndNext(5, 3);
    sheet->Hide();
    link.on = true;
    link.state = LinkState::Fencing;
    engine::Bout().CardRight = 1;
    engine::Clock().TimeLeftMs = 42000;
    engine::Clock().CurrentPeriod = 1;
    std::optional<std::int64_t> clockAtTheEnd;
    link.onInfo = [&](char kind) {
        if (kind == 'E') clockAtTheEnd = engine::Clock().TimeLeftMs;
    };
    calls.clear();
    FenceAndNext(10, 7);
    EXPECT_EQ(engine::Bout().ScoreLeft, 10);
    EXPECT_EQ(engine::Bout().ScoreRight, 7);
    EXPECT_EQ(engine::Bout().CardRight, 0);
    EXPECT_EQ(engine::Clock().TimeLeftMs, 1000LL * engine::Parameters().PeriodLengthSecs);
    EXPECT_EQ(engine::Clock().CurrentPeriod, 0);
    EXPECT_FALSE(engine::Bout().NextFlasherOn);
    EXPECT_EQ(Competition().TeamBout, 3);
    ASSERT_TRUE(clockAtTheEnd) << "the link heard no end";
    EXPECT_EQ(*clockAtTheEnd, 1000LL * engine::Parameters().PeriodLengthSecs)
        << "the link heard the end before the board moved on";
}

TEST_F(ModeSheet, SavedMatchComesBackAtTheSamePair) {
    struct Case {
        const char* name;
        bool swapped, switched, substituted;
    };
    const Case cases[] = {{"standard", false, false, false}, {"switched and substituted", true, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Start();
        FenceAndNext(5, 3);
        FenceAndNext(8, 10);
        if (c.swapped) sheet->Match().SwitchTeamSides();
        if (c.switched) sheet->Match().SwitchTeamNumbers();
        if (c.substituted) sheet->Match().Substitute(Team::B);
        ASSERT_TRUE(engine::SaveStatus("status"));
        const TeamSheetModel before = M();

        // A fresh program: nothing of the match is left but the file.
        competition::RegisterTeamSheet(nullptr);
        sheet.reset();
        competition::ResetAll();
        sheet = std::make_unique<TeamModeSheet>();
        competition::RegisterTeamSheet(sheet.get());
        engine::LoadStatus("status");
        Settle();
        EXPECT_EQ(Competition().TeamBout, 3);
        EXPECT_EQ(M().RoundPair, before.RoundPair);
        EXPECT_EQ(M().TeamAUp, before.TeamAUp);
        EXPECT_EQ(M().TeamBUp, before.TeamBUp);
        EXPECT_EQ(M().NameA, before.NameA);
        EXPECT_EQ(M().NameB, before.NameB);
        EXPECT_EQ(M().FrameALeft, c.swapped);
        EXPECT_EQ(sheet->Match().State().TeamNumbersSwitched, c.switched);
        EXPECT_EQ(sheet->Substitutions().TeamB, c.substituted);
        EXPECT_EQ(CompetitionData().Team.RelayOrder[0], "---");
        EXPECT_FALSE(MainModule().RestoringStatus);
        const auto [right, left] =
            std::pair{board::FencerDisplay().ShownRightFencer, board::FencerDisplay().ShownLeftFencer};
        ASSERT_GE(right, 1);
        ASSERT_GE(left, 1);
        EXPECT_EQ(Competition().Fencers[right - 1].DisplayName, c.swapped ? before.TeamBUp : before.TeamAUp);
        EXPECT_EQ(Competition().Fencers[left - 1].DisplayName, c.swapped ? before.TeamAUp : before.TeamBUp);
    }
}

TEST_F(ModeSheet, MakeFinalClearsTheMatchAway) {
    Start();
    for (int k = 1; k <= 9; ++k) FenceAndNext(5 * k, 5 * k - 1);
    ASSERT_TRUE(M().FinalizeEnabled);
    // The configuration screen opened during the match greyed the link's mode boxes.
    settings::ConfigScreen& config = settings::TheConfigScreen();
    config.LocalControlEnabled = config.UseCyranoEnabled = config.EnCyranoEnabled = false;
    ASSERT_TRUE(sheet->Match().MakeFinal(QDateTime(QDate(2024, 3, 2), QTime(14, 5))));
    EXPECT_EQ(Competition().CompetitionMode, CompetitionMode::SingleBout);
    EXPECT_TRUE(config.LocalControlEnabled && config.UseCyranoEnabled && config.EnCyranoEnabled);
    EXPECT_FALSE(M().Visible);
    EXPECT_EQ(M().RoundPair, "  vs  ");
    // The next match starts at its first bout.
    Start();
    EXPECT_EQ(Competition().TeamBout, 1);
    EXPECT_EQ(M().RoundPair, "6-3");
    EXPECT_EQ(CompetitionData().Team.TeamBouts[0].BoutNumber, 0);
}

// The sheets of every mode registered beside the team's, as in the program.
class EveryModeSheet : public ModeSheet {
protected:
    pool::PoolModeSheet poolSheet;
    DeModeSheet deSheet;

    void SetUp() override {
        ModeSheet::SetUp();
        competition::RegisterModeSheet(CompetitionMode::Pool, &poolSheet);
        competition::RegisterModeSheet(CompetitionMode::DirectElimination, &deSheet);
    }
    void TearDown() override {
        competition::RegisterModeSheet(CompetitionMode::Pool, nullptr);
        competition::RegisterModeSheet(CompetitionMode::DirectElimination, nullptr);
        ModeSheet::TearDown();
    }
};

// What the tournament link asks of a team match goes to the sheet of the mode in use: the team
// sheet answers from its match (the sides, CustomTeamOrder.kaq as written, the reserve in, the
// imported scores into its boxes); a pool and a DE give the neutral answers; a single bout has no
// sheet to ask.
TEST_F(EveryModeSheet, TheTeamMatchsQuestionsAreAnsweredByTheSheetInUse) {
    Start();
    sheet->Match().SwitchTeamSides();
    sheet->Match().Substitute(Team::B);
    ASSERT_TRUE(sheet->Match().State().TeamBSubstituted);
    const QStringList custom{"4-2", "5-3", "6-1", "4-1", "5-2", "6-3", "4-3", "5-1", "6-2"};
    QFile file(DataFolderPath() + "CustomTeamOrder.kaq");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(custom.join("\r\n").toLatin1() + "\r\n");
    file.close();

    struct Case {
        CompetitionMode mode;
        bool sheetInUse;
        competition::RelaySides sides;
        bool teamBSubstituted;
        const char* teamAScore;
    };
    using CM = CompetitionMode;
    const Case cases[] = {
        {CM::SingleBout, false, {}, false, "0"},
        {CM::Pool, true, {}, false, "0"},
        {CM::DirectElimination, true, {}, false, "0"},
        {CM::Team, true, {.TeamSidesSwapped = true, .WrittenRelayOrder = custom}, true, "12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        Competition().CompetitionMode = c.mode;
        competition::ModeSheet* inUse = competition::SheetInUse();
        ASSERT_EQ(inUse != nullptr, c.sheetInUse);
        if (!inUse) continue;
        const competition::RelaySides sides = inUse->TeamRelaySides();
        EXPECT_EQ(sides.TeamSidesSwapped, c.sides.TeamSidesSwapped);
        EXPECT_EQ(sides.TeamNumbersSwitched, c.sides.TeamNumbersSwitched);
        EXPECT_EQ(sides.WrittenRelayOrder, c.sides.WrittenRelayOrder);
        EXPECT_FALSE(inUse->Substitutions().TeamA);
        EXPECT_EQ(inUse->Substitutions().TeamB, c.teamBSubstituted);
        inUse->TakeImportedTeamScores(12, std::nullopt);
        EXPECT_EQ(M().TeamAScore, c.teamAScore);
        EXPECT_EQ(M().TeamBScore, "0");
    }
}

}  // namespace
}  // namespace kaq::elimination::test
