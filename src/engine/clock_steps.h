#pragma once
#include <cstdint>

// The referee's clock adjustments while halted, and the rest break.
namespace kaq::engine {

// One minute, one second or ten seconds more, each wrapping inside its own digit instead of
// carrying (9:30 + M gives 0:30, 2:59 + S gives 2:00, 1:55 + D gives 1:05). Only while the
// clock is halted; the P-clock mark stays, so added time comes off the P-clock.
void StepMinutes();
void StepSeconds();
void AddTenSeconds();

// A network remote sets the bout clock to `timeLeftMs` (halted or running). A running clock
// counts on from the time set, without a jump; the halt history records the time, and the
// bout-end test runs.
void SetClockTime(std::int64_t timeLeftMs);

// Gives the operator's input to the one-minute rest break window.
void ShowRestPeriod();
// The rest key: while halted, the one-minute rest counted from zero; while the clock runs with
// less than 15 s left in a period that is not the last, the period ends early and the break
// between periods starts.
void RestBreak();

}  // namespace kaq::engine
