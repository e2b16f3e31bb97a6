#pragma once
#include <QString>
#include <QStringList>
#include <algorithm>
#include <array>

#include "competition/competition_state.h"
#include "core/status_store.h"
#include "pool/bout_order.h"

namespace kaq {
struct StatusRecord;
}

// How far the pool on this strip has come. Its size, its bouts, the current bout, the list
// position and where the fencers came from are the competition's counts, competition::Counts()
// (PoolSize: fencers of the pool, rows 0 .. PoolSize - 1 of the sheet; PoolBoutTotal: rows 0 ..
// PoolBoutTotal - 1 of the order; CurrentPoolBout: the current bout's 1-based row, 0 none,
// PoolBoutTotal + 1 past the end; BoutListIndex: the selected position of the bouts to go;
// FencerListSource: "KAQ" our own list, "FT" the tournament software's), which the competitor
// entry starts a pool with; the rest is the pool's own (Progress()). The tables themselves (the
// bout order and the results) are the status files' CompetitionData().Pool, the fencers
// Competition().Fencers.
namespace kaq::pool {

// The bout order of the pool, and how many of its rows and of the sheet's rows are in use,
// kept within the tables whatever a restored status says.
inline OrderTable& Order() {
    return CompetitionData().Pool.PoolBoutOrder;
}
inline int BoutTotal() {
    return std::clamp(competition::Counts().PoolBoutTotal, 0, kOrderRows - 1);
}
inline int PoolSize() {
    return std::clamp(competition::Counts().PoolSize, 0, kMaxPoolSize);
}

struct PoolProgress {
    int PoolBoutsDone = 0;     // results with a winner put on the sheet by the last refill
    int SkippedListIndex = 0;  // the selected position of the skipped bouts
    bool SkippedListShown = false;
    // The last bout fenced: [0] the right fencer and his score, [1] the left.
    std::array<int, 2> PrevBoutFencers{};
    std::array<int, 2> PrevBoutScores{};
    // The bout being recorded and, once chosen, the next one (right and left fencer).
    int BoutRightFencer = 0;
    int BoutLeftFencer = 0;
    // The bout order the tournament software sent ("a-b", right fencer first), for the set-up
    // of a pool whose fencers it sent.
    QStringList ImportedOrder;
};

PoolProgress& Progress();

// The bouts still to fence: the open rows of the order (the bout on the partner strip counts;
// a cancelled or decided one does not).
int PoolBoutsToGo();

// Back to a fresh start: the pool's state and that of every library before it.
void ResetAll();

// The pool's own fields of the status record, and the bouts to go worked out from the order:
// copied in when the status is saved, put back (within their ranges) when it is restored.
void CaptureProgress(StatusRecord& status);
void RestoreProgress(const StatusRecord& status);

}  // namespace kaq::pool
