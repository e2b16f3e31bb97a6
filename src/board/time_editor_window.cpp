/*
 * Lets the operator correct the main clock and the P-clock by slider, button or keyboard. The
 * times live in the engine's one TimeEditor: this window passes each input to it, and Refresh
 * copies its texts, limits and positions back to the controls. Open loads the editor and starts a
 * 10 ms timer, whose passes keep the editor running until HideWindow stops it. Accept and Cancel
 * only tell the editor; hiding the window is left to HideWindow.
 */
#include "board/time_editor_window.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QTimer>

#include "board/engine_dialogs.h"
#include "board/time_input_window.h"
#include "core/ms_timer.h"
#include "engine/time_editor.h"

namespace kaq::board {
namespace {

using namespace dialog_layout;

engine::TimeEditor& Editor() {
    return engine::TheTimeEditor();
}

QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& text, int l, int t, int w, int h) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    Place(label, l, t, w, h);
    return label;
}

QPushButton* MakeButton(QWidget* parent, const QString& name, const QString& text, int l, int t, int w, int h) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    Place(button, l, t, w, h);
    return button;
}

// No maximum is set here, because Refresh takes it from the editor at each redraw. A page step of
// 100 equals ten single steps.
QSlider* MakeSlider(QWidget* parent, const QString& name, int l, int t, int w, int h) {
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setObjectName(name);
    slider->setMinimum(0);
    slider->setSingleStep(10);
    slider->setPageStep(100);
    slider->setTickPosition(QSlider::NoTicks);
    Place(slider, l, t, w, h);
    return slider;
}

}  // namespace

// The key entry window must exist and outlive this one: the constructor, the key-in buttons and
// HideWindow all use the pointer unchecked.
TimeEditorWindow::TimeEditorWindow(TimeInputWindow* keyEntry, QWidget* parent)
    : KaqDialog("frmTimeLeft", parent), keyEntry_(keyEntry) {
    setWindowTitle("High Resolution Time Remaining");
    setFixedSize(Px(5190), Px(5385));

    auto* heading = MakeLabel(this, "Label1", "Time Remaining", 0, 0, 5115, 795);
    heading->setFont(Font("Times New Roman", 24));
    heading->setAlignment(Qt::AlignCenter);
    // Centred in its box, clear of the window's edge.
    MakeLabel(this, "Label2", "P-Clock", 0, 840, 855, 375)->setAlignment(Qt::AlignCenter);
    txtAdjShotClock_ = new QLineEdit("00.000", this);
    txtAdjShotClock_->setObjectName("txtAdjShotClock");
    // The box only displays the time. Read-only and without focus, it can't take typed keys away
    // from the window.
    txtAdjShotClock_->setReadOnly(true);
    txtAdjShotClock_->setFocusPolicy(Qt::NoFocus);
    txtAdjShotClock_->setAlignment(Qt::AlignCenter);
    // The P-clock digits a little smaller than 36 pt, so they fit their box with its frame; the
    // box gives up width it does not need to the key-in button beside it.
    txtAdjShotClock_->setFont(FontPx("Arial", 42));
    SetFore(txtAdjShotClock_, 0xFF0000);
    SetBack(txtAdjShotClock_, 0xE0E0E0);
    Place(txtAdjShotClock_, 900, 600, 2130, 840);
    auto* cmdPClockKeyIn = MakeButton(this, "cmdPClockKeyIn", "Enter Using Keyboard", 3090, 660, 2025, 720);
    sldShotclock_ = MakeSlider(this, "sldShotclock", 0, 1380, 5055, 450);
    // Both P-clock buttons as wide as their captions need, side by side under the slider.
    auto* cmdRevert = MakeButton(this, "cmdRevert_P_Clock", "Revert to Previous", 240, 1800, 2220, 585);
    cmdreset_P_Clock_ = MakeButton(this, "cmdreset_P_Clock", "Reset", 2730, 1800, 2220, 585);
    auto* line = new QFrame(this);
    line->setObjectName("Line1");
    line->setFrameShape(QFrame::HLine);
    Place(line, 0, 2505, 5160, 30);
    MakeLabel(this, "Label3", "Main Clock", 240, 2745, 4935, 315);
    // Within the window's width, and digits a little under 60 pt so they fit its height.
    lblTimeLeft_ = MakeLabel(this, "lblTimeLeft", "3:00.000", 120, 2880, 4950, 1275);
    lblTimeLeft_->setFont(FontPx("Arial", 76));
    lblTimeLeft_->setAlignment(Qt::AlignCenter);
    SetFore(lblTimeLeft_, 0xFF0000);
    sldMainClock_ = MakeSlider(this, "sldMainClock", 120, 4080, 5055, 450);
    auto* cmdIncrease = MakeButton(this, "cmdIncrease", "+", 120, 4485, 1155, 360);
    auto* cmdKeyin = MakeButton(this, "cmdKeyin", "Enter Using Keyboard", 1440, 4485, 2625, 360);
    // The right-hand column ends where the left one begins, inside the window.
    auto* cmdDecrease = MakeButton(this, "cmdDecrease", "-", 4110, 4485, 960, 360);
    for (QPushButton* b : {cmdIncrease, cmdDecrease}) {
        // "+" and "-" as large as the buttons' height allows.
        b->setFont(FontPx("Arial", 20, false));
        SetBack(b, 0xC0C0C0);
    }
    auto* cmdAccept = MakeButton(this, "cmdAccept", "Accept", 120, 4920, 1155, 360);
    cmdPrevHalt_ = MakeButton(this, "cmdPrevHalt", "Prev Halt", 1380, 4905, 1260, 360);
    cmdNextHalt_ = MakeButton(this, "cmdNextHalt", "Next Halt", 2760, 4905, 1260, 360);
    // Only the state at the start; Refresh sets it from the editor each time.
    cmdNextHalt_->setEnabled(false);
    auto* cmdCancel = MakeButton(this, "cmdCancel", "Cancel", 4110, 4905, 960, 360);
    setDefaultButton(cmdAccept);
    setPointerOnDefault(false);
    setTabOrder(cmdAccept, cmdPrevHalt_);

    // A pass of the editor's own loop; the step rationing is inside the editor.
    repeat_ = new QTimer(this);
    repeat_->setInterval(10);
    connect(repeat_, &QTimer::timeout, this, &TimeEditorWindow::ServeRepeat);

    // Press and release are wired apart, instead of one click, so the editor learns how long the
    // button is held. The times come from the same clock as those ServeRepeat passes. No Refresh
    // is needed here, since a timer pass redraws when Tick reports a change.
    connect(cmdIncrease, &QPushButton::pressed, this, [] { Editor().PressIncrease(GetMsTimer()); });
    connect(cmdIncrease, &QPushButton::released, this, [] { Editor().ReleaseIncrease(GetMsTimer()); });
    connect(cmdDecrease, &QPushButton::pressed, this, [] { Editor().PressDecrease(GetMsTimer()); });
    connect(cmdDecrease, &QPushButton::released, this, [] { Editor().ReleaseDecrease(GetMsTimer()); });
    // Only the operator's moves reach the editor: Refresh sets the sliders with signals blocked.
    connect(sldMainClock_, &QSlider::valueChanged, this, [this](int v) {
        // The editor decides what the move amounts to, and Refresh then sets the texts and both
        // sliders to its result.
        Editor().MainSliderMoved(v);
        Refresh();
    });
    connect(sldShotclock_, &QSlider::valueChanged, this, [this](int v) {
        Editor().PSliderMoved(v);
        Refresh();
    });
    // A handle can be grabbed without being moved. valueChanged stays silent then, so the editor
    // hears of the grab through this signal.
    connect(sldMainClock_, &QSlider::sliderPressed, this, [] { Editor().MainSliderClicked(); });
    connect(sldShotclock_, &QSlider::sliderPressed, this, [] { Editor().PSliderClicked(); });
    connect(cmdPrevHalt_, &QPushButton::clicked, this, [this] {
        Editor().PrevHalt();
        Refresh();
    });
    connect(cmdNextHalt_, &QPushButton::clicked, this, [this] {
        Editor().NextHalt();
        Refresh();
    });
    connect(cmdreset_P_Clock_, &QPushButton::clicked, this, [this] {
        Editor().ResetPClock();
        Refresh();
    });
    connect(cmdRevert, &QPushButton::clicked, this, [this] {
        Editor().RevertPClock();
        Refresh();
    });
    connect(cmdKeyin, &QPushButton::clicked, this, [this] {
        // The argument tells which clock is being keyed in: true for the main clock, false from
        // the P-clock button below. The editor must know it before the entry window opens.
        Editor().BeginKeyIn(true);
        keyEntry_->Open();
    });
    connect(cmdPClockKeyIn, &QPushButton::clicked, this, [this] {
        Editor().BeginKeyIn(false);
        keyEntry_->Open();
    });
    connect(cmdAccept, &QPushButton::clicked, this, [] { Editor().Accept(); });
    connect(cmdCancel, &QPushButton::clicked, this, [] { Editor().Cancel(); });
    // The callback holds this window's pointer, so it must not be called once the window is gone.
    // It redraws because the key entry may have changed a time in the editor.
    keyEntry_->SetClosed([this] {
        Refresh();
        // HideWindow hides this window before it cancels the key entry, so a close that comes from
        // there must not try to bring the window to the front.
        if (isVisible()) activateWindow();
    });
}

// The order matters: Load comes before Refresh so that the window appears with current times, and
// the timer starts last so that no pass reaches the editor before Activate has given it the
// starting time.
void TimeEditorWindow::Open() {
    auto& editor = Editor();
    editor.Load();
    Refresh();
    openDialog();
    editor.Activate(GetMsTimer());
    repeat_->start();
}

void TimeEditorWindow::ServeRepeat() {
    // Tick runs up to 100 times a second, so the controls are redrawn only when it returns true.
    if (Editor().Tick(GetMsTimer())) Refresh();
}

void TimeEditorWindow::Refresh() {
    const auto& editor = Editor();
    lblTimeLeft_->setText(editor.MainText());
    txtAdjShotClock_->setText(editor.PClockText());
    cmdreset_P_Clock_->setText(editor.ResetCaption());
    cmdPrevHalt_->setEnabled(editor.PrevHaltEnabled());
    cmdNextHalt_->setEnabled(editor.NextHaltEnabled());
    {
        // Both setMaximum and setValue can emit valueChanged. Unblocked, the editor would take
        // this redraw for an operator's move, and the handler would call Refresh again from inside
        // Refresh.
        const QSignalBlocker block(sldMainClock_);
        // The maximum goes first because setValue clamps to the range in force. Going from a
        // maximum of 1000 to 3000 with a value of 2500, the other order would leave the slider at
        // 1000.
        sldMainClock_->setMaximum(editor.MainSliderMax());
        sldMainClock_->setValue(editor.MainSliderValue());
    }
    const QSignalBlocker block(sldShotclock_);
    sldShotclock_->setMaximum(editor.PSliderMax());
    sldShotclock_->setValue(editor.PSliderValue());
}

bool TimeEditorWindow::keyPreview(QKeyEvent* event) {
    auto& editor = Editor();
    editor.KeyDown(GetMsTimer());
    const QString text = event->text();
    // Keys such as Shift or the arrows carry no text, and at(0) needs at least one character. They
    // still count as a key down above.
    if (!text.isEmpty()) editor.KeyPress(text.at(0));
    return true;
}

bool TimeEditorWindow::keyReleasePreview(QKeyEvent* event) {
    // A held key makes Qt send repeated release and press pairs. The flag lets the editor tell
    // those releases from the real one.
    Editor().KeyUp(event->isAutoRepeat());
    return true;
}

// Closing the frame counts as Cancel, through the same editor call as the button.
void TimeEditorWindow::frameClosed() {
    Editor().Cancel();
}

// The timer stops first, so no more passes reach the editor. The key entry is cancelled last and
// only if it is showing; by then this window is hidden, which the closed callback checks.
void TimeEditorWindow::HideWindow() {
    repeat_->stop();
    hide();
    markOpen(false);
    if (keyEntry_->isVisible()) keyEntry_->Cancel();
}

}  // namespace kaq::board
