#pragma once

// Back to the state of a fresh start, for tests and for tools that run many bouts in one
// process. Each library has one ResetAll(); it resets its own state and that of the libraries
// it builds on, so one call gives a known start.
namespace kaq {

// The main module's state: the shared flags and competition, the status records, the layout
// choice, the shutdown's confirmation and the loop's stop request.
void ResetAll();

// Puts `state` back as a fresh one is made, copied from one made once: a reset does not build
// and drop a whole new state (its default texts and tables) every time.
template <typename T>
void MakeFresh(T& state) {
    static const T fresh{};
    state = fresh;
}

}  // namespace kaq
