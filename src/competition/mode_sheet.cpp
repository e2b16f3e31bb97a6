#include "competition/mode_sheet.h"

#include <algorithm>
#include <vector>

#include "core/flush_keys.h"
#include "core/kaq_state.h"

namespace kaq::competition {
namespace {

struct Entry {
    CompetitionMode Mode;
    ModeSheet* Sheet;
    // The class it was registered as.
    const void* Tag;
};

struct Registry {
    // In the modes' order, so that every sheet is reached in the same order whatever the order
    // of registration.
    std::vector<Entry> Entries;
    TeamSheet* Team = nullptr;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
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
    std::vector<Entry>& entries = TheRegistry().Entries;
    std::erase_if(entries, [mode](const Entry& e) { return e.Mode == mode; });
    if (!sheet) return;
    const auto at = std::find_if(entries.begin(), entries.end(), [mode](const Entry& e) { return e.Mode > mode; });
    entries.insert(at, {mode, sheet, tag});
}

void RegisterTeam(TeamSheet* sheet, const void* tag) {
    Register(CompetitionMode::Team, sheet, tag);
    TheRegistry().Team = sheet;
}

ModeSheet* Find(const void* tag) {
    for (const Entry& e : TheRegistry().Entries)
        if (e.Tag == tag) return e.Sheet;
    return nullptr;
}

}  // namespace registry

ModeSheet* SheetFor(CompetitionMode mode) {
    for (const Entry& e : TheRegistry().Entries)
        if (e.Mode == mode) return e.Sheet;
    return nullptr;
}

std::vector<ModeSheet*> RegisteredSheets() {
    std::vector<ModeSheet*> sheets;
    for (const Entry& e : TheRegistry().Entries) sheets.push_back(e.Sheet);
    return sheets;
}

TeamSheet* RegisteredTeamSheet() {
    return TheRegistry().Team;
}

}  // namespace kaq::competition
