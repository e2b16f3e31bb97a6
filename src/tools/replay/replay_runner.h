#pragma once
#include <functional>
#include <iosfwd>

// Replays a script of scoring-box samples through the real box transport, touch pipeline and bout
// clock, and reports every change of the parallel-port lamp byte, the scores and the clock.
//
// Script lines (blank lines and lines starting with '#' are skipped):
//   weapon foil|epee|sabre   the operator selects the weapon (the engine starts in foil)
//   AA BB                    one 0.5 ms sample: port A and port B, two hex digits each
//   AA BB *N                 the same sample N times
//   clock start|stop         the operator starts or stops the bout clock
// Output: "<i> <byte>" whenever the lamp byte changes (i the 0-based index of the sample whose
// report changed it), "score <left> <right>" whenever a score changes, "clock <m:ss>" whenever
// the clock's minutes and seconds change, then "end <i> <byte>" after the last sample.
namespace kaq::tools {

inline constexpr int kReplayMalformed = 2;

// Runs `script` from a fresh engine. Results go to `out`; a malformed line stops the run with
// "line <n>: <reason>" on `err`. The exit code: 0, or kReplayMalformed.
// `poll` is what runs once each sample's report is queued: the box poll alone when empty, or a
// whole pass of the program's loop (events, input, box) to run the script through it.
int RunReplay(std::istream& script, std::ostream& out, std::ostream& err, const std::function<void()>& poll = {});

}  // namespace kaq::tools
