#pragma once
#include <QString>
#include <cstdint>
#include <functional>

class QObject;
class QWidget;

namespace kaq {

// The program's message box: shows `text` with up to two buttons and waits for the answer
// while the program keeps polling the inputs, the scoring box and the clock, so nothing stops
// while the question is up. Returns 1 for the first button (`okCaption`, "Ok" when empty),
// 2 for the second (`cancelCaption`, "Cancel" when empty) or when the box is closed by its
// frame (or the program stops meanwhile). A caption of one blank hides that button. An empty
// title shows the program's title. With `autoOk` the first button is pressed for the operator
// 5 s after the call. Calls may nest; each gets the answer to its own box. A question (two
// buttons, no automatic answer) takes the input of the program's other windows while it waits.
int ShowMessage(const QString& text, const QString& okCaption, const QString& cancelCaption, const QString& title,
                bool autoOk = false);

// Whether a notice takes the keyboard while it is up, or leaves it to the window that has it.
enum class NoticeInput { TakesKeyboard, LeavesKeyboard };

// A notice that comes up 1 s after the call, stays above the scoreboard and hides itself
// `intervalMs` after the call (10 s when 0) when `autoHide` is set, or on Enter, a click, or
// when it loses the focus. Any other key hands the input back to the scoreboard and leaves it
// showing. A notice that leaves the keyboard is only shown: every key goes on reaching the board or
// the sheet that has it, and a click hides it. Never waits. A call while a notice is due or up
// (not yet read) joins it: the texts one under the other, the captions side by side, the delay
// restarted, up as long as the longer of the two asks, and taking the keyboard when either does.
void ShowToast(const QString& text, bool autoHide, std::int64_t intervalMs, const QString& caption,
               NoticeInput input = NoticeInput::TakesKeyboard);

// Runs `run` from the event loop once no message box waits and the toast holds no input (at
// once, queued, when none is up); dropped when `context` is destroyed first.
void WhenMessagesClosed(QObject* context, std::function<void()> run);

// The message box now waiting for its answer (the innermost one), or null.
QWidget* OpenMessageBox();
// The toast window (created on first use).
QWidget* ToastWindow();

// Takes down the toast and forgets it (tests, shutdown).
void DestroyToast();

}  // namespace kaq
