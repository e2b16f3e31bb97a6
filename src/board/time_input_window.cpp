/*
 * Shows a time as three read-only digit boxes and fills it from key presses, which keyPreview
 * passes to entry_, the holder of the typed digits. Done starts timer1_, whose timeout runs Finish
 * and gives the value to the time editor; Cancel ends the key-in without one. Both leave through
 * Close, which stops the timer, hides the window and calls closed_.
 */
#include "board/time_input_window.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "board/engine_dialogs.h"
#include "core/soft_timer.h"
#include "platform/key_state.h"

namespace kaq::board {
namespace {

using namespace dialog_layout;

// Smaller than the design's 36 pt, so every digit box holds its digits with its frame and the
// separators have room between them.
QFont DigitFont() {
    return FontPx("Courier New", 36);
}

QLineEdit* MakeBox(QWidget* parent, const QString& name, const QString& text, int l, int t, int w, int h) {
    auto* box = new QLineEdit(text, parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    box->setAlignment(Qt::AlignCenter);
    box->setFont(DigitFont());
    Place(box, l, t, w, h);
    return box;
}

QLabel* MakeSeparator(QWidget* parent, const QString& name, const QString& text, int l) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setFont(DigitFont());
    label->setAlignment(Qt::AlignCenter);
    // A separator is 360 wide and fills the gap between two boxes: the minutes box ends at 210 +
    // 480 = 690, where the colon starts, and 690 + 360 = 1050 is the left edge of the seconds.
    Place(label, l, 315, 360, 780);
    return label;
}

}  // namespace

TimeInputWindow::TimeInputWindow(QWidget* parent) : KaqDialog("frmTimeInput", parent) {
    setWindowTitle("Keyboard Time Remaining Entry");
    setFixedSize(Px(3630), Px(1800));
    txtMins_ = MakeBox(this, "txtMins", "0", 210, 315, 480, 780);
    MakeSeparator(this, "Label1", ":", 690);
    txtSecs_ = MakeBox(this, "txtSecs", "00", 1050, 315, 810, 780);
    MakeSeparator(this, "Label2", ".", 1860);
    txtMils_ = MakeBox(this, "txtMils", "000", 2220, 315, 1200, 780);
    auto* cmdCancel = new QPushButton("Cancel", this);
    cmdCancel->setObjectName("cmdCancel");
    Place(cmdCancel, 210, 1260, 1065, 435);
    auto* cmdDone = new QPushButton("Done", this);
    cmdDone->setObjectName("cmdDone");
    Place(cmdDone, 2355, 1260, 1065, 435);
    for (QPushButton* b : {cmdCancel, cmdDone}) {
        b->setFont(Font("Arial", 12, false));
        b->setAutoDefault(false);
    }
    setDefaultButton(cmdDone);
    setPointerOnDefault(false);
    // The board has lost the input to the time editor already.
    setTakesBoard(false);

    timer1_ = new SoftTimer(this);
    connect(timer1_, &SoftTimer::timeout, this, &TimeInputWindow::Finish);
    // The value is taken a moment after Done: digits typed meanwhile still count.
    connect(cmdDone, &QPushButton::clicked, this, [this] { timer1_->start(engine::KeyTimeEntry::kDoneDelayMs); });
    connect(cmdCancel, &QPushButton::clicked, this, &TimeInputWindow::Cancel);
}

void TimeInputWindow::Open() {
    entry_.Begin();
    // A delay left running would finish the new entry before anything is typed.
    timer1_->stop();
    ShowDigits();
    openDialog();
}

void TimeInputWindow::ShowDigits() {
    txtMins_->setText(entry_.Mins());
    txtSecs_->setText(entry_.Secs());
    txtMils_->setText(entry_.Mils());
}

bool TimeInputWindow::keyPreview(QKeyEvent* event) {
    // Qt gives a digit the same key() on the keypad and on the main row; the modifier tells them
    // apart.
    const bool keypad = event->modifiers() & Qt::KeypadModifier;
    if (entry_.KeyDown(platform::VirtualKeyFromQt(event->key(), keypad))) ShowDigits();
    return true;
}

void TimeInputWindow::Finish() {
    // The value goes over before Close, because closed_ lets the editor show its values.
    engine::TheTimeEditor().KeyedValue(entry_.ValueMs());
    Close();
}

void TimeInputWindow::Cancel() {
    engine::TheTimeEditor().EndKeyIn();
    Close();
}

void TimeInputWindow::Close() {
    // Cancel may come during the delay after Done; stopping the timer keeps Finish from handing
    // the value over afterwards.
    timer1_->stop();
    hide();
    markOpen(false);
    if (closed_) closed_();
}

}  // namespace kaq::board
