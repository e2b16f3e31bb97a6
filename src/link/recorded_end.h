#pragma once
#include <QString>
#include <optional>
#include <vector>

#include "competition/mode_sheet.h"
#include "core/status_record.h"

// An end message set beside the result the competition's sheet recorded for its bout: the link
// finds the bout's match in its list and asks the sheet of the mode (competition/mode_sheet.h),
// holding no layout of the sheets' tables itself.
namespace kaq::link {

// How a message names the fencers of a match: each on his own side, both the other way round (an
// end that went while the board was turned tells them as the board showed them), or not the same two.
enum class Pairing { Same, Reversed, Other };
Pairing PairOf(const CyranoRecord& end, const CyranoRecord& match);

// The same match of the same phase and pool or tableau (for a relay, the same relay), whatever the
// event and the fencers.
bool SameMatchNumber(const CyranoRecord& a, const CyranoRecord& b);
bool SameEvent(const CyranoRecord& a, const CyranoRecord& b);
// The same match of the same event, whoever fences it.
bool SameMatch(const CyranoRecord& a, const CyranoRecord& b);
// The same match of the same event between the same two fencers, on whichever sides.
bool SameMatchEitherWay(const CyranoRecord& a, const CyranoRecord& b);

// `answer` (an ACK or NAK) can answer the end of `end`'s bout: it names no match (a server may
// answer with a bare header), or that bout's.
bool AnswersEndOf(const CyranoRecord& answer, const CyranoRecord& end);

// What the competition records of the bout an end names.
struct RecordOfEnd {
    // The list holds the end's match: its sheet answers for it.
    bool Listed = false;
    // What the sheet recorded, as the end names the fencers (`Orientation`); none while nothing is.
    std::optional<competition::RecordedResult> Result;
    Pairing Orientation = Pairing::Same;
};
// The record of the bout `end` names in the competition of `mode` whose match list is `matches`
// and whose tables are `tables`. An end of a board that was turned (`turnable`) may name the
// match's fencers the other way round.
RecordOfEnd RecordOf(const CyranoRecord& end, bool turnable, CompetitionMode mode,
                     const std::vector<CyranoRecord>& matches, const competition::RecordedTables& tables);
// The same on the strip as it stands.
RecordOfEnd RecordOnStrip(const CyranoRecord& end, bool turnable);

// The team match on the strip has its last relay decided.
bool LastRelayDecided();

// `end` tells what was recorded: the same scores, and a winner it names the recorded one (a
// withdrawal's marks name none).
bool Agrees(const CyranoRecord& end, const RecordOfEnd& record);
// `end` with the recorded scores, and, where it names a decision, the recorded one (a withdrawal's
// or an exclusion's mark stays).
CyranoRecord AsRecorded(CyranoRecord end, const RecordOfEnd& record);
// `end` as the strip's tables record its bout now: corrected with the record, as it went while the
// bout is not recorded or the list holds another competition's.
CyranoRecord AsRecordedOnStrip(const CyranoRecord& end, bool turnable);
// The list on the strip holds the match of `end`, and its sheet has no result of it (taken back).
bool TakenBackOnStrip(const CyranoRecord& end, bool turnable);

// "right-score right-status left-score left-status", each fencer on the side `pairing` says the
// match names him on.
QString Outcome(const CyranoRecord& m, Pairing pairing = Pairing::Same);
// The recorded scores, right first: "5-2".
QString ScoresText(const competition::RecordedResult& r);

}  // namespace kaq::link
