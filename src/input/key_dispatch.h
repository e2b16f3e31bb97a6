#pragma once

// The command dispatcher: one command code (a virtual-key code) becomes one action on the bout
// or the program. Called by the key poll once per finished key combination while the
// scoreboard has the input.
namespace kaq::input {

// Texts the dispatcher shows.
inline constexpr const char* kNoFencersText = "You must enter some competitors first.";
inline constexpr const char* kNoFencersTitle = "No Fencers";

// With `minusPrefix` only the two arrows act, each taking a touch away. Codes without a
// command do nothing.
void DoKeyCommand(int code, bool minusPrefix);

}  // namespace kaq::input
