#pragma once
#include "core/kaq_state.h"

// When the bout on the board is over, the end of one best-of-3 match, and a stored bout state
// put back on the board.
namespace kaq::engine {

// Decides afresh whether the bout is over: the Reset/Next button flashes (Bout().NextFlasherOn)
// while an end condition of the bout type holds; with "Auto End" outside team matches the
// automatic end timer starts too.
void CheckBoutComplete();

// The Reset/Next button stops flashing and rests grey.
void StopNextFlasher();
// A single bout with no touch yet, its clock as last reset.
bool BoutNotBegun();
// The bout on the board has not begun: no touch, its clock as last reset in its first period (the
// first match of a best of 3), no card and no P-card given.
bool BoardBoutUntouched();
// Whether the end conditions of the current bout type hold now.
bool BoutEndConditionHolds();
// Closes the current match of a best-of-3 DE bout: the undo copy, the match count, the row of
// BestOf3Scores (un-flipped), the pause window and a fresh clock for the next match.
void EndBestOf3Match();
// Puts a stored bout state back on the board: priority, periods, clock, cards, scores, P-clock
// and weapon.
void ApplyBoutState(const BoutStatusRecord& state);
// The bout on the board as a snapshot record (left and right as displayed; P-card levels 0).
BoutStatusRecord CurrentBoutStatus();
// Draws the priority marks for a holder (-1 left, 1 right, 0 none).
void ShowPriorityMarksFor(std::optional<Side> priority);

}  // namespace kaq::engine
