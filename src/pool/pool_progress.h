#pragma once
#include <QString>
#include <QStringList>
#include <array>

// How far the pool on this strip has come: its size, the current bout and the list selections,
// the last bout fenced. The tables themselves (the bout order and the results) are the status
// files' CompetitionData().Pool, the fencers Competition().Fencers.
namespace kaq::pool {

struct PoolProgress {
    int PoolSize = 0;       // fencers of the pool, rows 0 .. PoolSize - 1 of the sheet
    int PoolBoutTotal = 0;  // bouts of the pool, rows 0 .. PoolBoutTotal - 1 of the order
    int PoolBoutsDone = 0;  // results with a winner put on the sheet by the last refill
    // The current bout as its 1-based row of the order; 0 none, PoolBoutTotal + 1 past the end.
    int CurrentPoolBout = 0;
    int BoutListIndex = 0;     // the selected position of the bouts to go
    int SkippedListIndex = 0;  // the selected position of the skipped bouts
    bool SkippedListShown = false;
    // The last bout fenced: [0] the right fencer and his score, [1] the left.
    std::array<int, 2> PrevBoutFencers{};
    std::array<int, 2> PrevBoutScores{};
    // The bout being recorded and, once chosen, the next one (right and left fencer).
    int BoutRightFencer = 0;
    int BoutLeftFencer = 0;
    // Where the fencers came from: "KAQ" our own list, "FT" the tournament software.
    QString FencerListSource = QStringLiteral("KAQ");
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

}  // namespace kaq::pool

namespace kaq {
struct StatusRecord;
}

namespace kaq::pool {

// The pool's fields of the status record: copied in when the status is saved, put back (within
// their ranges) when it is restored.
void CaptureProgress(StatusRecord& status);
void RestoreProgress(const StatusRecord& status);

}  // namespace kaq::pool
