#pragma once

#include "core/settings_windows.h"
#include "core/touch_limit.h"
#include "core/vocabulary.h"

// The referee's actions on the running bout: touches, cards, weapon and number of periods.
namespace kaq::engine {

// The touch limit of the bout on the board by Competition().BoutType (kaq::TouchLimitOf), a pool's
// bouts ending at PoolMaxScore, a relay's at its bout TeamBout.
int TouchLimit();
using kaq::TouchLimitOf;

// One touch more within the touch limit (an épée double only when DoubleTouchCounts()); only
// while the board has control.
void AddTouchLeft();
void AddTouchRight();
// The same for the penalty touch of a P-card, whoever has control: the automatic P-card is
// given under a dialog too, and its touch belongs with it.
void AddPenaltyTouchLeft();
void AddPenaltyTouchRight();
// Forgets the judgement of the current épée double (a new bout, tests).
void ForgetDoubleVerdict();
// One touch less, never below 0; after an automatic épée touch also puts the P-clock back to
// the previous halt. Only while the board has control.
void RemoveTouchLeft();
void RemoveTouchRight();
// Card 0 -> 1 -> 2 -> 0; while the board or a set-up sheet has control.
void NextCardLeft();
void NextCardRight();
// Weapon foil -> épée -> sabre -> foil; while the board or a set-up sheet has control.
void NextWeapon();
// The weapon the weapon key goes to from this one.
Weapon WeaponAfter(Weapon weapon);
// The number of periods from the scoreboard's period option (BoutView().PeriodOption), mirrored
// into the configuration window; a best of 3 has one period whatever is shown.
void SetPeriods();
// The next period of the bout, the first again after the last (the J key), then SetPeriods.
void NextCurrentPeriod();
// Competition().BoutType and whether the P-card button can be used (the P-clock's warning and
// expired bands need it), as the sheet of the mode in use answers for the configuration's
// formats and the number of periods; the board shows the format and the remotes hear of it.
void SetBoutFormat();
// Selects one of the four DE formats of the configuration window, the other options as they are.
void SelectDeFormat(DeFormat de);
// The scoreboard's period option `number` (1..3) is the one selected, and is drawn so.
void SelectPeriodOption(int number);
// The number of periods chosen on the scoreboard or by key, each ending in SetPeriods. What one
// period means is the mode's clock rule (ClockRules::ChoosingOnePeriod): nothing in a team match,
// the best of 3 in a DE. Two periods chosen again while the bout has two switches between two
// plain periods and youth 10.
void ChooseOnePeriod();
void ChooseTwoPeriods();
void ChooseThreePeriods();
// The next number of periods: 1, 2, 3, then 1 again. While the configuration has a DE of two
// periods the count stays at two and the format turns to youth 10, and one period is the best of
// 3 where the mode's clock rule says so: a DE steps through two periods, youth 10, three, best of 3.
void CyclePeriods();

// Exchanges the sides of the bout: scores, match counts, cards, P-cards and priority change
// places, the board shows the fencers swapped, and Bout().SidesFlipped turns over. Only while
// the clock is halted and the board, a sheet or a time dialog has the input; `restoring` skips
// those conditions, so a restored status goes back to the sides it was shown on.
void FlipSides(bool restoring = false);

// Sets a card directly and redraws it with the outputs of the card keys, whoever has control
// (restore paths). The weapon's and the other setters are in bout_setters.h.
void SetCardLeft(int card);
void SetCardRight(int card);

}  // namespace kaq::engine
