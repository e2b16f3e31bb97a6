#pragma once

namespace kaq {

// Recomputes BoardActive: the scoreboard has the operator's input only while no dialog-open
// flag is set and no competition sheet (nor the best-of-3 pause) is visible. When it has,
// the command slider gets the focus.
void UpdateBoardActive();

}  // namespace kaq
