// The relay number a network remote reads beside the periods (byte 3 of its scores message): a team
// match's relay, 1 after Clear All while the team format is chosen, and none in any other
// competition, whatever Clear All went before it or a save of an earlier version kept.
#include <optional>

#include "competition/strip_competition.h"
#include "competition_fixture.h"
#include "core/bout_engine.h"
#include "core/state_file.h"
#include "core/status_record.h"
#include "engine/bout_reset.h"
#include "engine/engine_provider.h"
#include "engine/status_files.h"
#include "input/net_remote.h"

namespace kaq::competition::test {
namespace {

// Byte 3 of the scores message as the strip builds it now: the periods, 4 x the relay, 64 flipped,
// 128 the priority minute.
int PeriodsAndRelay() {
    return static_cast<unsigned char>(input::NetRemoteMessageBytes(NetRemoteMessage::Scores, 255).at(3));
}

// The engine's notices of the bout's changes reach the remotes, as in the program.
class EngineInstalled {
public:
    EngineInstalled() { engine::InstallEngineProvider(); }
    ~EngineInstalled() { Provider<BoutEngine>::Install(nullptr); }
    EngineInstalled(const EngineInstalled&) = delete;
    EngineInstalled& operator=(const EngineInstalled&) = delete;
};

// The remotes: byte 3 of the last scores message they were sent. The operator's polls go on to the
// fixture's operator.
class RemotesTold final : public OperatorInput {
public:
    explicit RemotesTold(OperatorInput& polls) : polls_(polls) {}
    std::optional<int> periodsAndRelay;
    void PollInput() override { polls_.PollInput(); }
    void SendNetRemote(NetRemoteMessage kind, int /*param*/) override {
        if (kind == NetRemoteMessage::Scores) periodsAndRelay = PeriodsAndRelay();
    }

private:
    OperatorInput& polls_;
};

void ClearAllUnder(FormatKind kind) {
    FormatOptions format = Settings().Format();
    format.Kind = kind;
    Settings().SetFormat(format);
    Sheets().ClearAll();
}

void PutOn(CompetitionMode mode) {
    PutCompetitionOnStrip({.Mode = mode, .FencerCount = 2, .Counts = {.PoolSize = 2, .DETableSize = 8}});
}

// A status of `mode` at `periods`, holding `relay`, restored as at start-up.
void Restore(CompetitionMode mode, int periods, int relay) {
    StatusFileContent saved;
    saved.Record.CompetitionMode = mode;
    saved.Record.PeriodCount = static_cast<std::int16_t>(periods);
    saved.Record.TeamBout = static_cast<std::int16_t>(relay);
    ASSERT_TRUE(ReplaceFile(DataFolderPath() + "status.kaq", EncodeStatusFile(saved)));
    engine::LoadStatus("status", true);
}

TEST_F(CompetitionTest, TheRemotesReadARelayNumberOnlyInATeamMatch) {
    const struct {
        const char* what;
        std::function<void()> steps;
        int byte;  // periods + 4 x relay
    } cases[] = {
        {"Clear All under the pool format", [] { ClearAllUnder(FormatKind::Pool); }, 0x01},
        {"Clear All under the DE format", [] { ClearAllUnder(FormatKind::DirectElimination); }, 0x03},
        {"Clear All under the team format", [] { ClearAllUnder(FormatKind::Team); }, 0x05},
        {"a one-period pool after Clear All under the pool format",
         [] {
             ClearAllUnder(FormatKind::Pool);
             PutOn(CompetitionMode::Pool);
         },
         0x01},
        {"a three-period DE bout after Clear All under the DE format",
         [] {
             ClearAllUnder(FormatKind::DirectElimination);
             PutOn(CompetitionMode::DirectElimination);
         },
         0x03},
        {"a pool after Clear All under the team format",
         [] {
             ClearAllUnder(FormatKind::Team);
             PutOn(CompetitionMode::Pool);
         },
         0x01},
        {"a team match moved on to its fourth relay",
         [] {
             ClearAllUnder(FormatKind::Team);
             PutOn(CompetitionMode::Team);
             Competition().TeamBout = 4;  // as the team sheet moves the match on
             engine::StartRelayBout();
         },
         0x11},
        {"a pool's status an earlier version saved with relay 1", [] { Restore(CompetitionMode::Pool, 1, 1); }, 0x01},
        {"a DE bout's status an earlier version saved with relay 1",
         [] { Restore(CompetitionMode::DirectElimination, 3, 1); }, 0x03},
        {"a team match's status at its third relay", [] { Restore(CompetitionMode::Team, 1, 3); }, 0x0D},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        const EngineInstalled engine;
        RemotesTold remotes(op);
        const ScopedProvider<OperatorInput> installed(&remotes);
        c.steps();
        EXPECT_EQ(PeriodsAndRelay(), c.byte);
        EXPECT_EQ(remotes.periodsAndRelay, c.byte) << "the remotes were told another";
    }
}

}  // namespace
}  // namespace kaq::competition::test
