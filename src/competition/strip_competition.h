#pragma once
#include <QString>
#include <optional>

#include "core/settings_windows.h"
#include "core/status_record.h"
#include "core/vocabulary.h"

// Putting a competition on this strip, in one order whoever does it (the tournament software's
// import, a bout handed to a partner strip, the link taking up an assignment): the mode, the
// fencers and the counts, then the format and the periods, then the mode's sheet set up new. The
// caller saves the status once the bout on the board is in place too.
namespace kaq::competition {

// The counts a competition starts with; a count not given stays as it is.
struct StartingCounts {
    std::optional<int> PoolSize;
    std::optional<int> PoolBoutTotal;
    std::optional<int> PoolBoutsToGo;
    std::optional<int> DETableSize;
    std::optional<int> DE8BoutNumber;
    std::optional<int> DE16BoutNumber;
    std::optional<QString> FencerListSource;
};

struct StripCompetition {
    CompetitionMode Mode = CompetitionMode::SingleBout;
    std::optional<FencerTable> Fencers;  // nothing: the fencers stay
    std::optional<int> FencerCount;      // nothing: the count stays
    StartingCounts Counts;
    std::optional<FormatOptions> Format;  // nothing: the format stays
    std::optional<int> PeriodOption;      // the board's period option (1..3); nothing: as the format left it
    bool SetUpSheet = false;              // the mode's sheet is set up new (none for a single bout)
};

void PutCompetitionOnStrip(const StripCompetition& c);

}  // namespace kaq::competition
