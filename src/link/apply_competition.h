#pragma once
#include "elimination/imported_tables.h"
#include "link/new_competition.h"

// The one step that puts an imported competition in place, through what the program already has:
// Clear All, the competitors, the competition's tables and counts, the sheet's own set-up, the
// bout's weapon, priority and P-clock, the strip, and a fresh status file (undo.kaq and
// BoutStatus.kaq of the old competition gone). The link's own state is its caller's.
namespace kaq::link {

// The DE bout of an import is bout 7 of the table of 8.
inline constexpr int kDEFinal = elimination::kImportedFinal;

// Puts `n` in place as its effect says; notices and its toast are shown. Nothing for an effect
// of Nothing beyond the notices.
void ApplyCompetition(const NewCompetition& n);

// Shows an import's notices, one message box for them all.
void ShowNotices(const QStringList& notices, const QString& title);

}  // namespace kaq::link
