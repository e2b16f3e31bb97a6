/*
 * Gathers into one value what is otherwise spread over the competition's counts, its bout records,
 * its fencer list and the tableau's two sheets. It only reads them, and the caller gets the state
 * as it stood at the call.
 */
#include "doublestrip/tableau_facts.h"

#include "competition/competition_state.h"
#include "core/kaq_state.h"
#include "core/status_store.h"
#include "elimination/de_tableau.h"

namespace kaq::doublestrip {
namespace {

using namespace elimination;

TableauBout BoutOf(const DEBoutRecord& r) {
    return {Get(r, RightFencer), Get(r, LeftFencer), Get(r, RightWon) != 0, Get(r, LeftWon) != 0};
}

}  // namespace

TableauFacts ReadTableau(const DeTableau& tableau) {
    const auto& c = competition::Counts();
    const DEData& de = CompetitionData().DE;
    TableauFacts f;
    f.TableSize = c.DETableSize;
    // Any size other than 16, 0 included, takes the table of 8's bout number.
    f.MasterBout = c.DETableSize == 16 ? c.DE16BoutNumber : c.DE8BoutNumber;
    f.FedFromSixteen = tableau.RoundFinished();
    for (int k = 1; k <= 7; ++k) f.Eight[k] = BoutOf(de.DE8Bouts[k]);
    for (int k = 1; k <= 8; ++k) f.Sixteen[k] = BoutOf(de.DE16Bouts[k]);
    const DeSheetModel& eight = tableau.Sheet(8);
    // Slots 0 and 1 are bout 1's right and left places, 2 and 3 bout 2's.
    for (int i = 0; i < 8; ++i) f.QuarterSlots[i] = eight.Names[0][i].Text;
    for (int i = 0; i < 4; ++i) f.SemiSlots[i] = eight.Names[1][i].Text;
    const DeSheetModel& sixteen = tableau.Sheet(16);
    for (int i = 0; i < 8; ++i) f.SixteenWinners[i] = sixteen.Names[1][i].Text;
    const auto& fencers = Competition().Fencers;
    for (int n = 1; n <= 16; ++n)
        f.Present[n] = !fencers[n - 1].DisplayName.isEmpty() && fencers[n - 1].Withdrawn == 0;
    return f;
}

}  // namespace kaq::doublestrip
