#pragma once
#include <QSize>
#include <QString>
#include <functional>

class QWidget;

namespace kaq {

class Backdrop;
class Splash;

// The layout choice of a start, made once per run: the backdrop covers the work area with
// the splash; when Shift is held the picker asks the operator (waiting only for window and
// timer events, nothing else is polled yet); then the picker's choice, the saved choice in
// RezDefault.kaq or the screen size picks the layout, and the scoreboard is created through
// Board().CreateScoreboard and shown. LayoutChoice() holds what was decided.
void ChooseRez();
// Tells the chooser the layout beforehand (tests, tools): ChooseRez then only creates that
// layout and shows it, without backdrop, splash, picker or saved choice.
void UseLayout(const QString& layoutName);

// The start-up's splash wait: brings the backdrop in front and shrinks the picture towards the
// centre, and returns when it has shrunk away or after 3 s, whichever is first. Each pass waits
// for the next event, lets the events run, then calls `eachPass`. Nothing to wait for without
// a splash (a layout given beforehand) or once it has shrunk away.
void WaitForSplash(const std::function<void()>& eachPass = {});
bool SplashRunning();
// Ends the splash: both pictures hidden, the backdrop behind everything and, from now on, as
// "Black Background" says.
void FinishSplash();

// The "Black Background" choice: the backdrop stays visible behind every window of the
// program, or is hidden. While the splash is on show the choice waits for its end.
void ShowBackdrop(bool visible);

// The backdrop (frmBackground) and the splash on it; null before ChooseRez.
Backdrop* BackdropWindow();
Splash* SplashAnimation();

// What the choice reads from the machine; tests put their own in.
struct ChooserInputs {
    std::function<bool()> ShiftHeld;    // Shift is down at this instant
    std::function<QSize()> ScreenSize;  // the primary screen, in pixels
};
ChooserInputs& ChooserEnvironment();

// Removes the chooser's windows and forgets the choice and a layout given beforehand, as at a
// fresh start (tests).
void ResetLayoutChooser();

}  // namespace kaq
