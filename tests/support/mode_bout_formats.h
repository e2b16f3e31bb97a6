#pragma once
#include "core/competition_sheets.h"

// The bout each mode fences, as its sheet answers in the program, for the tests whose fakes stand
// in for the competition sheets' dispatcher.
namespace kaq::test {

BoutFormat ModeBoutFormat(CompetitionMode mode, const FormatOptions& format, int periodCount);
// That of the mode on the strip (Competition().CompetitionMode).
BoutFormat BoutFormatOfModeInUse(const FormatOptions& format, int periodCount);

}  // namespace kaq::test
