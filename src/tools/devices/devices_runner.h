#pragma once
#include <iosfwd>

// Runs the real receiver, repeater and game-pad code on fake buses: one FTDI remote receiver,
// one DLP-IOR4, one DLP-IO8, one FT245R (in this bus order), two HID relay boards and two game
// pads, centred.
//
// Script lines (blank lines and lines starting with '#' are skipped):
//   ms N                        the millisecond clock becomes N (it starts at 0)
//   board|list|keypad|halted|sound on|off
//                               the scoreboard has the input (on at start), a file list has
//                               the focus (off), the DE key pad is up with its button enabled
//                               (off), the clock is halted (on), sound is on (on)
//   only XX|off                 react only to transmitter XX (two hex digits), or to any
//   rx TEXT                     TEXT arrives at the receiver (escapes \r, \n, \\ and \xHH),
//                               then one poll of the receivers
//   lamps [lv rv lo ro ls rs lb rb]
//                               exactly these lamps are lit (left/right valid, off-target,
//                               white, blocking); then the repeaters are updated as the engine
//                               updates them
//   button P N on|off           pad P (1 or 2) holds or lets go of button N (1..32)
//   axis P x|y V                pad P's X or Y axis reports V (0..65535, centre 32768)
// Output, in order: "key N" for each synthetic key press, "scoresheet" for a direct score-sheet
// toggle, "lights S" for each lamp string written to the repeaters, "ior4 S" and "io8 S" for
// the text written to those boards, "ft245r HH HH HH", and "hid K HH ..." (9 bytes) for each
// feature report to relay board K.
namespace kaq::tools {

inline constexpr int kDevicesMalformed = 2;

// Runs `script` from a fresh state. Results go to `out`; a malformed line stops the run with
// "line <n>: <reason>" on `err`. The exit code: 0, or kDevicesMalformed.
int RunDevices(std::istream& script, std::ostream& out, std::ostream& err);

}  // namespace kaq::tools
