#pragma once
#include "engine/bout_windows.h"

// The windows around the bout clock (time editor, breaks, best-of-3 pause, tie choice): which of
// them are open, and how the rest of the program opens them. The windows live in the board
// library and open through engine::Windows(); until the board installs them none opens.
namespace kaq::engine {

enum class TimeDialog { Editor, Rest, FiveMinutes, TenMinutes, AutoReset, Pause2of3 };

// Each time dialog has its own open mark; the shared TimeDialogOpen flag is set while any of
// them is open, so closing one does not hand the board back while another is still up.
void MarkTimeDialogOpen(TimeDialog dialog, bool open);
bool TimeDialogIsOpen(TimeDialog dialog);
bool AnyTimeDialogOpen();
// Every mark cleared (start-up and tests).
void ResetTimeDialogs();

// The time editor; only while the clock is halted (lblColon click, key A, the defaults
// screen's "Adjust Time Remaining").
void OpenTimeEditor();
// The breaks take the board's input and show their window; the key commands call them only
// with the clock halted. The one-minute rest counted from 60 (F2, "1 Min Timer").
void OpenRestMinute();
// The five- and ten-minute breaks (F3 and F10, the defaults screen's timer buttons).
void OpenFiveMinuteBreak();
void OpenTenMinuteBreak();
// The "Still there?" question before an automatic Reset/Next (the auto-end timer's tick while
// the tournament link is on).
void OpenAutoReset();

}  // namespace kaq::engine
