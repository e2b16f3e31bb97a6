#pragma once
#include <array>

class QWidget;

// Game-pad presses as commands: each press becomes a synthetic key (the score-sheet toggle is
// called directly), which the next key scan takes like a key of the keyboard. Button 9 is a
// shift: while it is held, on any pad, the other buttons and the X and Y axes send a second
// set of keys. Releases send nothing.
namespace kaq::input {

class cControllerList;

inline constexpr int kGamePadStateSize = 61;
inline constexpr int kShiftButton = 9;

// The last reported state of each element, one table for every pad.
std::array<bool, kGamePadStateSize>& GamePadState();

// The command of one pressed element under the shift as it stands.
void GamePadButton(int button);
// A pad's element changed (the controller list's report; which pad does not matter).
void GamePadElementChange(int index, int element, bool pressed);

// The controllers, once the sound settings window has loaded them (null before).
cControllerList* Controllers();
// The window's load: the list with `eventForm` as its window (changes reported whatever window
// is in front), found at once, and the state table cleared. While any pad is listed the pads
// are read every few milliseconds.
void LoadGamePads(QWidget* eventForm);
// Builds the list afresh (the "Scan for GamePad" button).
void RescanGamePads();
// Every event of the program's devices arrives here: a sound's end of play stops and frees the
// slots that hold that sound, a controller's reads its changes.
void DirectXEvent8_DXCallback(int eventId);
// One reading of every pad: the newest states fetched, then each controller's event.
void PollGamePads();
// The shutdown: the list is terminated and released.
void ReleaseGamePads();

}  // namespace kaq::input
