/*
 * Holds the pool's single progress record and moves it to and from the saved status. The bouts to
 * go are counted from the order at each call, so there is no separate tally to keep in step.
 */
#include "pool/pool_progress.h"

#include <algorithm>

#include "core/reset_all.h"
#include "core/status_record.h"
#include "core/status_store.h"
#include "platform/untraced.h"
#include "pool/bout_order.h"

namespace kaq::pool {

PoolProgress& Progress() {
    static PoolProgress progress;
    return progress;
}

int PoolBoutsToGo() {
    const auto& order = CompetitionData().Pool.PoolBoutOrder;
    const int total = std::clamp(competition::Counts().PoolBoutTotal, 0, kOrderRows - 1);
    return static_cast<int>(std::count_if(order.begin(), order.begin() + total, IsOpen));
}

KAQ_UNTRACED void ResetAll() {
    // The qualifier is needed: a plain ResetAll() would call this function again without end.
    competition::ResetAll();
    MakeFresh(Progress());
}

void CaptureProgress(StatusRecord& s) {
    const PoolProgress& p = Progress();
    // Saved but not read back by RestoreProgress, since the order itself gives the number.
    s.PoolBoutsToGo = static_cast<std::int16_t>(PoolBoutsToGo());
    s.SkippedListIndex = static_cast<std::int16_t>(p.SkippedListIndex);
    s.SkippedListShown = p.SkippedListShown;
    s.PrevBoutFencer1 = static_cast<std::int16_t>(p.PrevBoutFencers[0]);
    s.PrevBoutFencer2 = static_cast<std::int16_t>(p.PrevBoutFencers[1]);
    s.PrevBoutScore1 = static_cast<std::int16_t>(p.PrevBoutScores[0]);
    s.PrevBoutScore2 = static_cast<std::int16_t>(p.PrevBoutScores[1]);
}

void RestoreProgress(const StatusRecord& s) {
    PoolProgress& p = Progress();
    // A damaged record must not point the sheet outside its tables.
    p.SkippedListIndex = std::clamp<int>(s.SkippedListIndex, 0, kOrderRows - 1);
    p.SkippedListShown = s.SkippedListShown;
    // A number out of range becomes 0, no fencer, rather than the nearest valid one, which would
    // name the wrong person.
    const auto fencer = [](int n) { return n >= 1 && n <= kMaxPoolSize ? n : 0; };
    p.PrevBoutFencers = {fencer(s.PrevBoutFencer1), fencer(s.PrevBoutFencer2)};
    p.PrevBoutScores = {s.PrevBoutScore1, s.PrevBoutScore2};
}

}  // namespace kaq::pool
