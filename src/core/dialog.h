#pragma once
#include <QColor>
#include <QFont>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

class QKeyEvent;
class QLabel;

namespace kaq {

// The focus colour of every dialog: orange (Windows colour value 33023, 0x0080FF).
inline const QColor kFocusOrange{0xFF, 0x80, 0x00};

// Translates a Windows colour value (0x00BBGGRR) into a colour.
QColor FromWindowsColour(unsigned value);

// The program's title, shown by message boxes and toasts that have no caption of their own.
QString ProgramTitle();

// Keys that only modify others (Shift, Ctrl, Alt, the lock keys ...): no dialog acts on them.
bool IsModifierKey(int qtKey);

// Dialog texts are sized in pixels, so a window whose controls are placed in twips looks the
// same at any screen density. A size in points counts at 96 dots per inch.
int PointsToPixels(double points);
// `family` at `pixels`, bold or not.
QFont PixelFont(const QString& family, int pixels, bool bold = false);
// The face of the dialogs' controls that name none of their own.
QFont DialogFont();
// The room a push button keeps on each side of its caption.
constexpr int kCaptionMargin = 6;
// Widens every button of `window` that a layout places, so its caption still fits once it
// turns bold as the focused control. Buttons placed by hand keep their size.
void ReserveRoomForMark(QWidget* window);

// A label on `parent` carrying the control name tests and callers find it by.
QLabel* NamedLabel(const QString& name, const QString& text, QWidget* parent);

// A window of the program operated from a hand-held remote or the keyboard, with no mouse at
// hand. Every dialog keeps to the same rules:
//  - opening sets its dialog-open flag, takes the input from the scoreboard, keeps it above
//    the scoreboard and (for dialogs answered by a button) puts the focus and the mouse pointer
//    on the default button, so a click where the pointer is answers;
//  - the control with the focus is shown bold on orange, and that mark is how the dialog knows
//    which control a key acts on;
//  - every key is seen by the dialog first: any key (Shift, Ctrl and the like aside) toggles a
//    marked check box or flips a marked option pair, Enter presses the focused (or default)
//    button;
//  - closing flushes the keys pressed meanwhile, hides it, clears its flag and starts the
//    500 ms hand-back of the input to the scoreboard.
class KaqDialog : public QWidget {
    Q_OBJECT
public:
    explicit KaqDialog(const QString& objectName, QWidget* parent = nullptr);

    // The dialog-open flag it sets while up (a member of BoardFocus().Flags), or none.
    void setOpenFlag(bool* flag) { openFlag_ = flag; }
    // Whether opening takes the input from the scoreboard (BoardActive false). Default true.
    void setTakesBoard(bool takes) { takesBoard_ = takes; }
    // The button Enter chooses when no other button has the focus.
    void setDefaultButton(QPushButton* button) { default_ = button; }
    QPushButton* defaultButton() const { return default_; }
    // Put the mouse pointer on the default button when the dialog opens. Default true.
    void setPointerOnDefault(bool on) { pointerOnDefault_ = on; }
    // Closing also gives the scoreboard's cmdNothing the focus.
    void setFocusNothingOnClose(bool on) { focusNothingOnClose_ = on; }
    // On losing the mark a control gets the system button face instead of its own colour.
    void setRestoreButtonFace(bool on) { restoreButtonFace_ = on; }
    // A control that takes the focus without the mark, so no key toggles it.
    void setUnmarked(QAbstractButton* control) { unmarked_.push_back(control); }

    // The control marked as focused (bold, orange), or none.
    QAbstractButton* MarkedControl() const { return marked_; }
    bool isOpen() const { return open_; }

    // Shows the dialog by the rules above.
    void openDialog();
    // Closes the dialog by the rules above.
    void closeDialog();

protected:
    // Sees every key press before the control with the focus; true discards the key.
    virtual bool keyPreview(QKeyEvent* event);
    // Sees every key release; true discards it.
    virtual bool keyReleasePreview(QKeyEvent* event);
    // The window's frame was closed. Default: close as the dialog closes.
    virtual void frameClosed() { closeDialog(); }

    // Presses the focused push button, else the default button. False when there is none.
    bool pressFocusedOrDefault();
    // Any key on a marked check box toggles it; on a marked option, flips the pair.
    bool toggleMarked();

    // Gives `target` the focus and moves the mark with it, whether or not the window is active
    // (an inactive window gets no focus event to move the mark by).
    void giveFocus(QWidget* target);

    // Parts of opening and closing, for dialogs whose own rules differ.
    // Keeps it above the scoreboard where it stands (centred the first time); `activate`
    // gives it the keyboard, otherwise the keys stay where they are.
    void placeTopMost(bool activate = true);
    void markOpen(bool open);

    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watchChildren();
    void mark(QAbstractButton* control);
    void unmark();

    bool* openFlag_ = nullptr;
    bool takesBoard_ = true;
    bool pointerOnDefault_ = true;
    bool focusNothingOnClose_ = false;
    bool restoreButtonFace_ = false;
    bool open_ = false;
    bool placed_ = false;
    QPointer<QPushButton> default_;
    QPointer<QAbstractButton> marked_;
    QList<QPointer<QAbstractButton>> unmarked_;
    QPalette savedPalette_;
    bool savedAutoFill_ = false;
};

}  // namespace kaq
