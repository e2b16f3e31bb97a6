#include "pool/pool_progress.h"

#include <algorithm>

#include "core/status_record.h"
#include "core/status_store.h"
#include "pool/bout_order.h"
#include "settings/reset_all.h"

namespace kaq::pool {

PoolProgress& Progress() {
    static PoolProgress progress;
    return progress;
}

int PoolBoutsToGo() {
    const auto& order = CompetitionData().Pool.PoolBoutOrder;
    const int total = std::clamp(Progress().PoolBoutTotal, 0, kOrderRows - 1);
    return static_cast<int>(std::count_if(order.begin(), order.begin() + total, IsOpen));
}

void ResetAll() {
    settings::ResetAll();
    Progress() = PoolProgress{};
}

void CaptureProgress(StatusRecord& s) {
    const PoolProgress& p = Progress();
    s.PoolSize = static_cast<std::int16_t>(p.PoolSize);
    s.PoolBoutTotal = static_cast<std::int16_t>(p.PoolBoutTotal);
    s.CurrentPoolBout = static_cast<std::int16_t>(p.CurrentPoolBout);
    s.PoolBoutsToGo = static_cast<std::int16_t>(PoolBoutsToGo());
    s.BoutListIndex = static_cast<std::int16_t>(p.BoutListIndex);
    s.SkippedListIndex = static_cast<std::int16_t>(p.SkippedListIndex);
    s.SkippedListShown = p.SkippedListShown;
    s.PrevBoutFencer1 = static_cast<std::int16_t>(p.PrevBoutFencers[0]);
    s.PrevBoutFencer2 = static_cast<std::int16_t>(p.PrevBoutFencers[1]);
    s.PrevBoutScore1 = static_cast<std::int16_t>(p.PrevBoutScores[0]);
    s.PrevBoutScore2 = static_cast<std::int16_t>(p.PrevBoutScores[1]);
    s.FencerListSource = p.FencerListSource;
}

void RestoreProgress(const StatusRecord& s) {
    PoolProgress& p = Progress();
    // A damaged record must not point the sheet outside its tables.
    p.PoolSize = std::clamp<int>(s.PoolSize, 0, kMaxPoolSize);
    p.PoolBoutTotal = std::clamp<int>(s.PoolBoutTotal, 0, kOrderRows - 1);
    p.CurrentPoolBout = std::clamp<int>(s.CurrentPoolBout, 0, p.PoolBoutTotal + 1);
    p.BoutListIndex = std::clamp<int>(s.BoutListIndex, 0, kOrderRows - 1);
    p.SkippedListIndex = std::clamp<int>(s.SkippedListIndex, 0, kOrderRows - 1);
    p.SkippedListShown = s.SkippedListShown;
    const auto fencer = [](int n) { return n >= 1 && n <= kMaxPoolSize ? n : 0; };
    p.PrevBoutFencers = {fencer(s.PrevBoutFencer1), fencer(s.PrevBoutFencer2)};
    p.PrevBoutScores = {s.PrevBoutScore1, s.PrevBoutScore2};
    p.FencerListSource = s.FencerListSource;
}

}  // namespace kaq::pool
