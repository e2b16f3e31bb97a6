#pragma once

class QKeyEvent;
class QString;
class QWidget;

// How the scoreboard reaches the windows of other subsystems: by their names, bringing them to
// the front, giving them the focus and handing them the keys typed on the board.
namespace kaq::board {

// The top-level window of that object name ("frmAbout", "PoolForm", "frmDE8", ...), if any.
QWidget* FindWindow(const QString& name);
// Brings a window or control to the front; a window is also activated.
void BringToFront(QWidget* w);
// Gives a window or control the focus; a window brought back gives it to the control that had
// it there.
void GiveFocus(QWidget* w);
// The key the operator typed on the board, handed to the window now in front.
void ResendKey(const QKeyEvent& key);

// The control of the window in front that a key meant for that window belongs to: the focused
// control when it is off the scoreboard, else where the last GiveFocus put the focus while the
// window system has not yet moved the activation. Null when the scoreboard has the keys.
QWidget* DialogKeyTarget();

}  // namespace kaq::board
