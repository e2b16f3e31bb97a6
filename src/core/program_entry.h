#pragma once

namespace kaq {

// The program: refuses to run beside another copy on the same data folder (that copy is
// brought to the front instead), prepares the screen, starts up and runs the polling loop
// until the orderly shutdown stops it. Returns the process's exit code.
int RunMain();

// What the program does before its loop: the screen prepared, the start-up run (the last run's
// status restored), the board given the input. For a harness that drives the program's parts in
// its own process.
void StartProgram();

}  // namespace kaq
