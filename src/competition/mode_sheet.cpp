#include "competition/mode_sheet.h"

#include <array>

#include "core/flush_keys.h"
#include "core/kaq_state.h"
#include "engine/bout_reset.h"

namespace kaq::competition {
namespace {

// Until the team's sheet registers, a team match still steps to its next relay bout on a reset
// and counts its relay bouts for the network remotes.
class RelayOnly final : public TeamSheet {
public:
    void AnswerBoutReset() override { engine::NextRelayBout(); }
    int BoutsToGo() override { return kRelayBouts - Competition().TeamBout; }

private:
    static constexpr int kRelayBouts = 10;
};

struct Registry {
    std::array<ModeSheet*, 4> Sheets{};
    TeamSheet* Team = nullptr;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

std::size_t Slot(CompetitionMode mode) {
    return static_cast<std::size_t>(mode);
}

}  // namespace

void ModeSheet::SetUpRestored() {
    MainModule().RestoringStatus = false;
}

void ModeSheet::SkipBout() {
    FlushKeys();
}

void RegisterModeSheet(CompetitionMode mode, ModeSheet* sheet) {
    if (Slot(mode) < TheRegistry().Sheets.size()) TheRegistry().Sheets[Slot(mode)] = sheet;
}

void RegisterTeamSheet(TeamSheet* sheet) {
    TheRegistry().Team = sheet;
    RegisterModeSheet(CompetitionMode::Team, sheet);
}

ModeSheet* SheetFor(CompetitionMode mode) {
    if (Slot(mode) >= TheRegistry().Sheets.size()) return nullptr;
    if (ModeSheet* sheet = TheRegistry().Sheets[Slot(mode)]) return sheet;
    static RelayOnly relay;
    return mode == CompetitionMode::Team ? &relay : nullptr;
}

TeamSheet* RegisteredTeamSheet() {
    return TheRegistry().Team;
}

}  // namespace kaq::competition
