#pragma once
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "core/settings_windows.h"
#include "core/status_record.h"
#include "core/vocabulary.h"

// Putting a competition on this strip, in one order whoever does it (the competitor entry, the
// quick set-up, the tournament software's import, a bout handed to a partner strip, the link
// taking up an assignment): the mode, the fencers, the counts and the link's matches, then the
// format, the mode's own tables (written by their owner, the pool or the DE and team sheets), the
// periods, the mode's sheet set up new, and the results its set-up starts afresh. First, the bouts
// this strip handed out to a double-strip partner for the competition before end with it.
// The caller saves the status once the bout on the board is in place too.
namespace kaq::competition {

// The counts a competition starts with; a count not given stays as it is.
struct StartingCounts {
    std::optional<int> PoolSize;  // the slots a new pool spans
    std::optional<int> PoolBoutTotal;
    std::optional<int> PoolBoutsToGo;
    std::optional<int> DETableSize;
    std::optional<int> DEFencerCount;
    std::optional<int> DE8BoutNumber;
    std::optional<int> DE16BoutNumber;
    std::optional<QString> FencerListSource;
};

// What follows the format on the board: the periods worked out again with the bout's format (a
// competition set up), the bout's format alone (a kind taken up before its data comes), or nothing.
enum class BoardStep { Periods, BoutFormat, None };

struct StripCompetition {
    CompetitionMode Mode = CompetitionMode::SingleBout;
    std::optional<BoutType> Type;        // the bout type from the start; nothing: as the format has it
    std::optional<FencerTable> Fencers;  // nothing: the fencers stay
    std::optional<int> FencerCount;      // nothing: the count stays
    StartingCounts Counts;
    std::optional<FormatOptions> Format;  // nothing: the format stays
    std::optional<int> PeriodOption;      // the board's period option (1..3); nothing: as the format left it
    BoardStep Board = BoardStep::Periods;
    bool SetUpSheet = false;                           // the mode's sheet is set up new (none for a single bout)
    std::optional<std::vector<CyranoRecord>> Matches;  // the tournament link's matches; nothing: they stay
    // The results of bouts the sheet's set-up starts afresh (an imported DE bout's), written by
    // their owner once the sheet is set up.
    std::function<void()> ResultsAfterSetUp;
};

// `modeTables` fills the mode's tables that the sheet's set-up reads.
void PutCompetitionOnStrip(const StripCompetition& c, const std::function<void()>& modeTables = {});

// The mode alone changes, and the number of fencers when given: the tournament link's steps
// before and after an assignment, which set up no sheet.
void SetCompetitionMode(CompetitionMode mode, std::optional<int> fencerCount = std::nullopt);
// The number of fencers alone: an assignment that leaves nothing to fence has none.
void SetFencerCount(int count);
// Fencer `number` (1..16) replaced as the tournament software names him.
void SetFencer(int number, const FencerRecord& fencer);

}  // namespace kaq::competition
