#pragma once
#include <QString>

// The competition's counts on this strip beyond the shared Competition() (Counts()): the counts
// the competitor entry starts a competition with, the bout flow's place in the pool and the
// tableaux, where the competitor list came from, and how names are shown. The competitor
// entry, the bout flow and the sheets write them; they are saved with the status.
namespace kaq::competition {

// The entry window's name options: chkFullNames and chkReverseNames.
struct NameOptions {
    bool FullNames = false;     // full names instead of initial and surname
    bool ReverseNames = false;  // with full names, the surname first
};

struct CompetitionCounts {
    int PoolSize = 0;  // row number (1..16) of the last filled row
    int PoolBoutTotal = 0;
    int PoolBoutsToGo = 0;
    int CurrentPoolBout = 0;
    int BoutListIndex = 0;
    int DETableSize = 0;  // 8 or 16; 0 when there is none
    int DEFencerCount = 0;
    int DE8BoutNumber = 0;
    int DE16BoutNumber = 0;
    QString FencerListSource = QStringLiteral("KAQ");  // "KAQ" our own list, "FT" FencingTime's
    NameOptions Names;
};

CompetitionCounts& Counts();

// Back to a fresh start (see core/reset_all.h): the settings' state and before it, and the
// counts, the look-up lists, the competitor entry and the file selectors.
void ResetAll();

// The minimum of competitors of each event type.
inline constexpr int kPoolMinimum = 2;
inline constexpr int kDEMinimum = 2;
inline constexpr int kTeamMinimum = 6;

// The bouts of a pool of `size` fencers: size x (size - 1) / 2.
constexpr int PoolBoutsOf(int size) {
    return size * (size - 1) / 2;
}

}  // namespace kaq::competition
