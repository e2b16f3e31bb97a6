#pragma once
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringList>
#include <algorithm>
#include <deque>
#include <vector>

#include "board/board_procedures.h"
#include "competition/competition_state.h"
#include "core/data_folder.h"
#include "core/kaq_state.h"
#include "core/provider.h"
#include "core/status_store.h"
#include "core/tournament_link.h"
#include "elimination/team_match.h"
#include "engine/bout_actions.h"
#include "engine/bout_data.h"
#include "engine/undo_scoresheet.h"
#include "settings/competition_format.h"
#include "sheets/scripted_prompter.h"

namespace kaq::elimination::test {

using sheets::test::ScriptedPrompter;

// Team A: fencers 1..3 and reserve 7; team B: fencers 4..6 and reserve 8.
inline const QStringList kTeamNames{"A1 Ada", "A2 Bea", "A3 Cy", "B4 Dov", "B5 Eli", "B6 Fay", "A7 Gus", "B8 Hal"};

// A link that is on (under the Cyrano protocol or not) and records what the team sheet asks of it.
class RecordingLink final : public TournamentLink {
public:
    bool protocol = false;
    LinkState state = LinkState::Sync;
    std::vector<QString> calls;
    bool On() override { return true; }
    bool ProtocolOn() override { return protocol; }
    LinkState State() override { return state; }
    void SendInfo(char kind) override { calls.push_back(QStringLiteral("Info ") + QLatin1Char(kind)); }
    void BoutChanged(ChangeSender, LinkReport) override { SendInfo('F'); }
    void SyncToMatch(int index) override { calls.push_back(QStringLiteral("Sync %1").arg(index)); }
    void StepBack() override { calls.push_back(QStringLiteral("StepBack")); }
    void AwaitAssignment(bool) override { calls.push_back(QStringLiteral("Await")); }
    void WriteEndLog() override { calls.push_back(QStringLiteral("EndLog")); }
};

enum class Format { Relay, BestOf9, All9 };

class TeamTest : public ::testing::Test {
public:
    ScriptedPrompter prompter;
    TeamMatch match{prompter};

    void SetUp() override {
        competition::ResetAll();
        QDir(DataFolderPath()).removeRecursively();
        QDir().mkpath(DataFolderPath());
        prompter = ScriptedPrompter{};
        match.Clear();
    }
    void TearDown() override { competition::ResetAll(); }

    // The eight competitors entered, the format chosen, the match set up: bout 1 is up.
    void Start(Format format = Format::Relay, const QStringList& names = kTeamNames) {
        auto& competition = Competition();
        for (int i = 0; i < 16; ++i) {
            competition.Fencers[i] = FencerRecord{};
            if (i < names.size()) competition.Fencers[i].DisplayName = names[i];
        }
        competition.FencerCount = static_cast<int>(names.size());
        competition.CompetitionMode = CompetitionMode::Team;
        auto& f = settings::TheFormat();
        f.Select(settings::FormatOption::Team);
        f.Select(format == Format::Relay ? settings::FormatOption::Relay : settings::FormatOption::NineBouts);
        f.SetFenceAll9(format == Format::All9);
        match.LoadTeamOrder();
        match.SetUpTeamMatch();
    }
    // The bout on the board ends at these scores (as the board shows them) and the sheet comes up.
    void Fence(int left, int right) {
        engine::Bout().ScoreLeft = left;
        engine::Bout().ScoreRight = right;
        match.Activate();
    }
    const TeamSheetModel& M() const { return match.Model(); }
    const TeamState& S() const { return match.State(); }
    static int Bout() { return Competition().TeamBout; }
    static const QStringList& List() { return CompetitionData().Team.RelayOrder; }
    static const TeamBoutRecord& Record(int bout) { return CompetitionData().Team.TeamBouts[bout - 1]; }
    // The fencer numbers on the board, the right one first.
    static std::pair<int, int> Shown() {
        return {board::FencerDisplay().ShownRightFencer, board::FencerDisplay().ShownLeftFencer};
    }
};

}  // namespace kaq::elimination::test
