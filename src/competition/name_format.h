#pragma once
#include <QString>

#include "competition/competition_state.h"
#include "core/kaq_state.h"

// Display names: the at most 14 characters the scoreboard, the sheets and the results show of
// a competitor, made from the names by the entry window's two name options.
namespace kaq::competition {

inline constexpr int kDisplayNameLength = 14;
inline const QString kNamePlaceholder = QStringLiteral("- Name");

// A name as typed in the entry window: "Last, First Middle", or a last name alone.
struct TypedName {
    QString Last;
    QString First;
    QString Middle;  // may hold further blanks
};
TypedName SplitTypedName(const QString& text);

// The display name of the entry window and the competitor list reader. Full names: "First Last"
// (or "Last First" with the surname first), without a blank where a part is missing. Otherwise
// the initial and up to 12 characters of the surname ("J.Smith"), or whichever part there is.
// Empty when both parts are.
QString EntryDisplayName(const QString& last, const QString& first, const NameOptions& options);

// A name received from the tournament software, "SURNAME Given" or "Surname, Given", as its
// display name. Under the Cyrano protocol names are used as sent. Otherwise a "SURNAME Given"
// name is rewritten in place to "Surname, Given" (also when written all in capitals, and with
// a given name in brackets), and when `fencer` is given its LastName and FirstName are set from
// the two parts.
QString FormatFencerName(QString& name, FencerRecord* fencer, const NameOptions& options, bool cyranoProtocol);
// The same with this strip's name options and link, for entry `fencer` (0..15) of Fencers, or
// none when `fencer` is outside that range.
QString FormatFencerName(QString& name, int fencer);

}  // namespace kaq::competition
