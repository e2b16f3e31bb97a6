/*
 * Writes a competition into the shared state and then brings the board and the sheet into line
 * with it. Values not given leave the state as it was, so a caller passes only what changes. The
 * order carries the meaning: state and counts come first, then the format, the mode's tables, the
 * periods and the sheet that is built from them.
 */
#include "competition/strip_competition.h"

#include "competition/competition_state.h"
#include "core/competition_sheets.h"
#include "core/double_strip.h"
#include "core/settings_windows.h"
#include "core/status_store.h"
#include "engine/bout_actions.h"

namespace kaq::competition {
namespace {

// Copies the given counts only. A given 0 is written like any other number: with PoolBoutTotal 0
// and no DETableSize, the total becomes 0 and the table size stays.
void Start(const StartingCounts& s) {
    CompetitionCounts& c = Counts();
    const auto take = [](auto& field, const auto& given) {
        if (given) field = *given;
    };
    take(c.PoolSize, s.PoolSize);
    take(c.PoolBoutTotal, s.PoolBoutTotal);
    take(c.PoolBoutsToGo, s.PoolBoutsToGo);
    take(c.DETableSize, s.DETableSize);
    take(c.DEFencerCount, s.DEFencerCount);
    take(c.DE8BoutNumber, s.DE8BoutNumber);
    take(c.DE16BoutNumber, s.DE16BoutNumber);
    take(c.FencerListSource, s.FencerListSource);
}

}  // namespace

void PutCompetitionOnStrip(const StripCompetition& c, const std::function<void()>& modeTables) {
    // What this strip handed out for the competition before is over, before the new one's tables
    // could take a result of it.
    DoubleStripLink().CompetitionBegins();
    CompetitionState& state = Competition();
    if (c.Fencers) state.Fencers = *c.Fencers;
    if (c.FencerCount) state.FencerCount = *c.FencerCount;
    state.CompetitionMode = c.Mode;
    // Only a team match has a relay on: a Clear All under the team format leaves one behind.
    if (c.Mode != CompetitionMode::Team) state.TeamBout = 0;
    if (c.Type) state.BoutType = *c.Type;
    Start(c.Counts);
    if (c.Matches) CompetitionData().CyranoMatches = *c.Matches;
    if (c.Format) Settings().SetFormat(*c.Format);
    if (modeTables) modeTables();
    // The period option follows the format, which could otherwise override it, and precedes the
    // board step that works with it.
    if (c.PeriodOption) engine::SelectPeriodOption(*c.PeriodOption);
    if (c.Board == BoardStep::Periods) engine::SetPeriods();
    if (c.Board == BoardStep::BoutFormat) engine::SetBoutFormat();
    if (c.SetUpSheet) Sheets().SetUpNewSheet();
    if (c.ResultsAfterSetUp) c.ResultsAfterSetUp();
}

void SetCompetitionMode(CompetitionMode mode, std::optional<int> fencerCount) {
    Competition().CompetitionMode = mode;
    if (fencerCount) Competition().FencerCount = *fencerCount;
}

void SetFencerCount(int count) {
    Competition().FencerCount = count;
}

void SetFencer(int number, const FencerRecord& fencer) {
    // Numbers start at 1 and the table at 0, so fencer 16 goes to index 15. A number outside the
    // table is ignored.
    if (number < 1 || number > static_cast<int>(Competition().Fencers.size())) return;
    Competition().Fencers[static_cast<std::size_t>(number - 1)] = fencer;
}

}  // namespace kaq::competition
