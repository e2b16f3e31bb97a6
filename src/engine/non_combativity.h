#pragma once

// The non-combativity penalty (P-card) behind the scoreboard's P-card button.
namespace kaq::engine {

inline constexpr int kMaxPCardLevel = 4;  // black P-card

// P-cards are given in bouts of 2 or 3 periods and in the team relay.
bool PCardsApply();

// First press: the P-card to the fencer behind on score (both when level), with the penalty
// touch for the red levels when "Auto Penalty Pts" is ticked; the button then reads
// "Undo P Card". A second press before the clock starts puts everything back (PCardUndo).
// Acts on the P-cards only in bouts of 2 or 3 periods or a team relay; then, in every bout,
// brings the operator back to the start button.
void ToggleNonCombativity();
// The undo branch alone: does nothing unless a P-card is pending.
void PCardUndo();

// A fencer's P-card level one up, from black back to none (the scoreboard's P-card boxes and
// the P-card keys); only while the clock is halted and the board has the input.
void StepPCardLeft();
void StepPCardRight();

}  // namespace kaq::engine
