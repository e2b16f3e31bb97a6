/*
 * Keeps the table of which sheet answers for which competition mode and looks sheets up by mode or
 * by class tag. The header's registration templates all end in Register, which changes the one
 * static registry that the lookups read. A lookup without a match gives null, so callers check
 * before they forward.
 */
#include "competition/mode_sheet.h"

#include <algorithm>
#include <vector>

#include "core/flush_keys.h"
#include "core/kaq_state.h"
#include "core/status_store.h"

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
    // The same sheets alone, for the dispatcher's every-sheet operations.
    std::vector<ModeSheet*> Sheets;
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
    Registry& r = TheRegistry();
    // Dropping the mode's old entry first keeps one sheet per mode; a null sheet then leaves the
    // mode without one.
    std::erase_if(r.Entries, [mode](const Entry& e) { return e.Mode == mode; });
    if (sheet) {
        // The first entry of a higher mode marks the place: with modes 1 and 3 held, 2 goes in
        // before 3.
        const auto at =
            std::find_if(r.Entries.begin(), r.Entries.end(), [mode](const Entry& e) { return e.Mode > mode; });
        r.Entries.insert(at, {mode, sheet, tag});
    }
    r.Sheets.clear();
    for (const Entry& e : r.Entries) r.Sheets.push_back(e.Sheet);
}

void RegisterTeam(TeamSheet* sheet, const void* tag) {
    Register(CompetitionMode::Team, sheet, tag);
    TheRegistry().Team = sheet;
}

// Tags are compared by address. A match means the sheet was registered as that very class, which
// makes the static_cast in Registered valid.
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

std::optional<RecordedResult> ResultRecorded(CompetitionMode mode, const RecordedTables& tables, int match) {
    const ModeSheet* sheet = SheetFor(mode);
    return sheet ? sheet->ResultOf(tables, match) : std::nullopt;
}

QString RecordedTables::IdOf(int number) const {
    // 1 reads Fencers[0] and 16 reads Fencers[15]; 0 and 17 give an empty id.
    return number >= 1 && number <= static_cast<int>(Fencers.size()) ? Fencers[number - 1].FTFencerID : QString();
}

RecordedTables TablesOnStrip() {
    const CompetitionFiles& data = CompetitionData();
    return {Competition().Fencers, data.Pool, data.DE, data.Team, SavedStatus().TeamSidesSwapped};
}

// The result refers into `status`, which must outlive it.
RecordedTables TablesOf(const StatusFileContent& status) {
    return {status.Fencers, status.Pool, status.DE, status.Team, status.Record.TeamSidesSwapped};
}

ModeSheet* SheetInUse() {
    return SheetFor(Competition().CompetitionMode);
}

const std::vector<ModeSheet*>& RegisteredSheets() {
    return TheRegistry().Sheets;
}

TeamSheet* RegisteredTeamSheet() {
    return TheRegistry().Team;
}

}  // namespace kaq::competition
