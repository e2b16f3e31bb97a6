#pragma once

// The tie-score choice behind frmTieScore: with the scores tied and no priority, the referee
// gives priority to one side or goes back to the bout.
namespace kaq::engine {

enum class TieScoreAnswer { None, Left, Right, Cancelled };

// The window is up: the priority dialogs' flag is set and the board loses the input.
void TieScoreOpened();
// The choice: priority -1 (left) or 1 (right); any other value cancels and keeps the priority.
// Every answer re-arms scoring. The window then closes.
void TieScoreChoose(int priority);
// The answer of the last choice (None while the question is up).
TieScoreAnswer LastTieScoreAnswer();

}  // namespace kaq::engine
