#include "competition/mode_sheet.h"

#include <array>

#include "core/flush_keys.h"
#include "core/kaq_state.h"

namespace kaq::competition {
namespace {

struct Registry {
    std::array<ModeSheet*, 4> Sheets{};
    // The class each was registered as.
    std::array<const void*, 4> Tags{};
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

namespace registry {

void Register(CompetitionMode mode, ModeSheet* sheet, const void* tag) {
    Registry& r = TheRegistry();
    if (Slot(mode) >= r.Sheets.size()) return;
    r.Sheets[Slot(mode)] = sheet;
    r.Tags[Slot(mode)] = sheet ? tag : nullptr;
}

void RegisterTeam(TeamSheet* sheet, const void* tag) {
    Register(CompetitionMode::Team, sheet, tag);
    TheRegistry().Team = sheet;
}

ModeSheet* Find(const void* tag) {
    const Registry& r = TheRegistry();
    for (std::size_t i = 0; i < r.Sheets.size(); ++i)
        if (r.Sheets[i] && r.Tags[i] == tag) return r.Sheets[i];
    return nullptr;
}

}  // namespace registry

ModeSheet* SheetFor(CompetitionMode mode) {
    return Slot(mode) < TheRegistry().Sheets.size() ? TheRegistry().Sheets[Slot(mode)] : nullptr;
}

TeamSheet* RegisteredTeamSheet() {
    return TheRegistry().Team;
}

}  // namespace kaq::competition
