#pragma once
#include <optional>

#include "core/vocabulary.h"
#include "engine/bout_data.h"

// The tie-score choice behind frmTieScore: with the scores tied and no priority, the referee
// gives priority to one side or goes back to the bout.
namespace kaq::engine {

// The window is up: the priority dialogs' flag is set and the board loses the input.
void TieScoreOpened();
// The choice: priority to a side, or none to cancel and keep the priority as it is.
// Every answer re-arms scoring. The window then closes.
void TieScoreChoose(std::optional<Side> priority);
// The answer of the last choice (None while the question is up).
TieScoreAnswer LastTieScoreAnswer();

}  // namespace kaq::engine
