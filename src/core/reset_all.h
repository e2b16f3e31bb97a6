#pragma once

// Back to the state of a fresh start, for tests and for tools that run many bouts in one
// process. Each library has one ResetAll(); it resets its own state and that of the libraries
// it builds on, so one call gives a known start.
namespace kaq {

// The main module's state: the shared flags and competition, the status records, the layout
// choice, the shutdown's confirmation and the loop's stop request.
void ResetAll();

}  // namespace kaq
