#pragma once
#include <QString>

#include "core/status_store.h"

// Putting a saved status back on the board and into the live state.
namespace kaq::engine {

// Puts SavedStatus() on the board and into the state, the fencers on their un-flipped sides.
// Every field is applied on its own: a value that cannot be used leaves its target as it was.
void ShowRestoredStatus(bool withLink = true);

// What a restore shows beyond the engine's own view: the format line, the match counters and
// the tournament-link choice, for the scoreboard and the configuration window to take.
struct RestoredBoardView {
    QString FormatText;
    bool MatchLabelsShown = false;
    LinkBoxes Links;
};
RestoredBoardView& RestoredView();

// The bout's fields of the factory status: the clock as start-up left it and no best-of-3
// match to undo (the live undo copy is cleared too).
void PutFactoryBout(StatusRecord& status);

}  // namespace kaq::engine
