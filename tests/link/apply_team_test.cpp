// A team assignment put onto the real team sheet: the sides team A fences on, the relay order of
// CustomTeamOrder.kaq, the relays already fenced, the assigned relay and the team scores.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <memory>

#include "competition/sheet_dispatcher.h"
#include "core/data_folder.h"
#include "core/kaq_state.h"
#include "elimination/team_mode_sheet.h"
#include "elimination/team_relay.h"
#include "engine/bout_data.h"
#include "link/apply_competition.h"
#include "link/assignment_import_team.h"
#include "link/cyrano_message.h"
#include "pool/pool_progress.h"
#include "settings/competition_format.h"
#include "support/fake_tournament_link.h"

namespace kaq::link {
namespace {

// Written as for team A on the right: team B's member first.
const QStringList kCustom{"4-1", "5-2", "6-3", "4-2", "5-3", "6-1", "4-3", "5-1", "6-2"};

QString Id(int member) {
    return (member <= 3 ? QStringLiteral("a") : QStringLiteral("b")) + QString::number(member);
}

// Relay k of `order` (the left-side member first): the right side at 4k, the left at 3k.
CyranoRecord Relay(const QStringList& order, int k) {
    const QString pair = order[k - 1];
    const int left = pair[0].digitValue(), right = pair[2].digitValue();
    CyranoRecord r;
    Field(r, H::Round) = QString::number(k);
    Field(r.RightFencer, F::Id) = Id(right);
    Field(r.RightFencer, F::Name) = Id(right).toUpper() + " Ann";
    Field(r.RightFencer, F::Score) = QString::number(4 * k);
    Field(r.LeftFencer, F::Id) = Id(left);
    Field(r.LeftFencer, F::Name) = Id(left).toUpper() + " Bob";
    Field(r.LeftFencer, F::Score) = QString::number(3 * k);
    return r;
}

class ApplyTeamTest : public ::testing::Test {
protected:
    void SetUp() override {
        pool::ResetAll();
        QDir(DataFolderPath()).removeRecursively();
        QDir().mkpath(DataFolderPath());
        QFile file(DataFolderPath() + "CustomTeamOrder.kaq");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kCustom.join("\r\n").toLatin1() + "\r\n");
        file.close();
        link.on = true;
        sheet = std::make_unique<elimination::TeamModeSheet>();
        competition::RegisterTeamSheet(sheet.get());
        Sheets().ClearAll();
        settings::TheFormat().Select(settings::FormatOption::Team);
        settings::TheFormat().Select(settings::FormatOption::Relay);
    }
    void TearDown() override {
        competition::RegisterTeamSheet(nullptr);
        sheet.reset();
        pool::ResetAll();
    }
    static void Settle() {
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    }
    elimination::TeamMatch& Match() { return sheet->Match(); }
    static const QStringList& List() { return CompetitionData().Team.RelayOrder; }

    std::vector<std::string> log;
    test::FakeTournamentLink link{log};
    ScopedProvider<TournamentLink> linked{&link};
    competition::SheetDispatcher dispatcher;
    ScopedProvider<CompetitionSheets> installed{&dispatcher};
    std::unique_ptr<elimination::TeamModeSheet> sheet;
};

TEST_F(ApplyTeamTest, AWholeMatchTakesItsSidesTheCustomOrderAndItsScores) {
    EXPECT_EQ(Match().WrittenRelayOrder(), kCustom);
    for (const bool teamAOnLeft : {false, true}) {
        SetUp();
        const QStringList order = RelayOrderFor(kCustom, teamAOnLeft);
        AssignmentInput in;
        for (int k = 1; k <= 9; ++k) in.Matches.push_back(Relay(order, k));
        // The same member on the left in relays 1 and 9 tells team A fences there.
        if (teamAOnLeft) in.Matches[8].LeftFencer = in.Matches[0].LeftFencer;
        in.AssignedTeamBout = 4;
        in.Sides.WrittenRelayOrder = Match().WrittenRelayOrder();
        const NewCompetition n = TeamMatchFromAssignment(in);
        ASSERT_EQ(n.Effect, ImportEffect::Replace);
        ApplyCompetition(n);
        Settle();

        EXPECT_EQ(Match().State().TeamSidesSwapped, teamAOnLeft);
        EXPECT_EQ(Match().Model().FrameALeft, teamAOnLeft);
        EXPECT_EQ(List().mid(0, 3), (QStringList{"---", "---", "---"})) << teamAOnLeft;
        EXPECT_EQ(List().mid(3), order.mid(3)) << teamAOnLeft;
        // Relay 2 of the custom order: member 2 against member 5.
        const TeamBoutRecord& fenced = CompetitionData().Team.TeamBouts[1];
        EXPECT_EQ(fenced.BoutNumber, 2);
        EXPECT_EQ(fenced.FencerA, 1);
        EXPECT_EQ(fenced.FencerB, 4);
        EXPECT_EQ(fenced.ScoreA, teamAOnLeft ? 6 : 8);
        // The assigned relay is up; the match's score its record shows is in team A's and B's boxes.
        EXPECT_EQ(Competition().TeamBout, 4);
        EXPECT_EQ(Match().Model().Round, "4");
        EXPECT_EQ(Match().Model().RoundPair, order[3]);
        EXPECT_EQ(Match().State().AssignedTeamBout, 0);  // taken by the activation
        EXPECT_EQ(Match().Model().TeamAScore, teamAOnLeft ? "12" : "16") << teamAOnLeft;
        EXPECT_EQ(Match().Model().TeamBScore, teamAOnLeft ? "16" : "12") << teamAOnLeft;
        EXPECT_EQ(engine::Bout().ScoreRight, 16);
        EXPECT_EQ(engine::Bout().ScoreLeft, 12);
    }
}

TEST_F(ApplyTeamTest, CyranoRelaysKeepTheSidesAndAddToTheMatchRunning) {
    link.protocolOn = true;
    const QStringList order = RelayOrderFor(kCustom, true);
    AssignmentInput in;
    in.Mode = CompetitionMode::Team;
    in.Protocol = true;
    in.Sides.TeamSidesSwapped = true;  // the operator put team A on the left before the match came
    in.Sides.WrittenRelayOrder = kCustom;
    in.Current = Relay(order, 1);
    NewCompetition n = TeamBoutFromAssignment(in);
    ASSERT_EQ(n.Effect, ImportEffect::Replace);
    ApplyCompetition(n);
    Settle();
    EXPECT_TRUE(Match().Model().FrameALeft);
    EXPECT_EQ(List(), order);
    EXPECT_EQ(Match().Model().RoundPair, "1-4");
    // Team A fences on the left: its box takes the left score.
    EXPECT_EQ(Match().Model().TeamAScore, "3");
    EXPECT_EQ(Match().Model().TeamBScore, "4");
    EXPECT_EQ(Competition().Fencers[0].FTFencerID, "a1");

    // Relay 1 was fenced; relay 2 arrives and is added to the match.
    CompetitionData().Team.TeamBouts[0].BoutNumber = 1;
    CompetitionData().Team.TeamBouts[0].ScoreA = 3;
    in.RelayOrder = List();
    in.CurrentFencers = Competition().Fencers;
    in.Current = Relay(order, 2);
    n = TeamBoutFromAssignment(in);
    ASSERT_EQ(n.Effect, ImportEffect::Replace);
    EXPECT_FALSE(n.ClearFirst);
    ApplyCompetition(n);
    Settle();
    EXPECT_TRUE(Match().Model().FrameALeft);
    EXPECT_EQ(CompetitionData().Team.TeamBouts[0].ScoreA, 3);
    EXPECT_EQ(Competition().Fencers[0].FTFencerID, "a1");  // relay 1's members stay
    EXPECT_EQ(Competition().Fencers[1].FTFencerID, "a2");
    EXPECT_EQ(Competition().TeamBout, 2);
    EXPECT_EQ(Match().Model().RoundPair, "2-5");
    EXPECT_EQ(Match().Model().TeamAScore, "6");
    EXPECT_EQ(Match().Model().TeamBScore, "8");
}

}  // namespace
}  // namespace kaq::link
