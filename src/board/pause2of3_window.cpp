#include "board/pause2of3_window.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "board/engine_dialogs.h"
#include "core/message_box.h"
#include "core/ms_timer.h"
#include "engine/best_of3_pause.h"

namespace kaq::board {
namespace {

using namespace dialog_layout;

engine::BestOf3Pause& Pause() {
    return engine::ThePause();
}

// The sizes of the headings and of the fencers' names; a long name is drawn smaller.
const int kHeadingPx = PointsToPixels(36);
const int kNamePx = PointsToPixels(15.75);

QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& text, int l, int t, int w, int h,
                  const QFont& font) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    Place(label, l, t, w, h);
    return label;
}

QFrame* MakeShape(QWidget* parent, const QString& name, int l, int t, int w, int h) {
    auto* frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setFrameShape(QFrame::Box);
    Place(frame, l, t, w, h);
    frame->lower();
    return frame;
}

void ButtonColour(QPushButton* b, bool red) {
    if (red) {
        SetBack(b, engine::kPauseRed);
    } else {
        b->setPalette(QPalette());
        b->setAutoFillBackground(false);
    }
}

}  // namespace

Pause2of3Window::Pause2of3Window(QWidget* parent) : KaqDialog("frmPause2of3", parent) {
    setWindowTitle("Next:");
    setFixedSize(Px(5400), Px(5205));
    MakeShape(this, "Shape1", 180, 3000, 915, 1395);
    MakeShape(this, "Shape3", 1140, 3000, 3075, 1395);
    MakeShape(this, "Shape2", 4260, 3000, 915, 1395);

    const QFont heading = FontPx("Times New Roman", kHeadingPx);
    // The headings' boxes as tall as their letters, around the same middle line.
    lblRestPeriod_ = MakeLabel(this, "lblRestPeriod", "Rest Period", 240, 0, 4935, 795, heading);
    lblWinner_ = MakeLabel(this, "lblWinner", "Winner", 240, 300, 4935, 795, heading);
    lblSecondsGoneBy_ = MakeLabel(this, "lblSecondsGoneBy", "60", 240, 540, 4875, 1635, Font("Arial", 72));
    SetFore(lblSecondsGoneBy_, 0xFF0000);
    lblWinnerName_ = MakeLabel(this, "lblWinnerName", "", 240, 1200, 4995, 915, heading);
    lblLeftName_ = MakeLabel(this, "lblLeftName", "", 180, 2160, 2295, 495, FontPx("Arial", kNamePx));
    lblRightName_ = MakeLabel(this, "lblRightName", "", 2880, 2160, 2295, 495, FontPx("Arial", kNamePx));
    auto* label2 = MakeLabel(this, "Label2", "Bout Scores", 1860, 2700, 1635, 375, Font("Arial", 12));
    SetFore(label2, 0x404040);
    MakeLabel(this, "Label6", "Wins:", 240, 3120, 795, 315, Font("Arial", 12));
    MakeLabel(this, "Label7", "Wins:", 4320, 3120, 795, 315, Font("Arial", 12));
    // The wins fill their frame below "Wins:", a little under 48 pt so they fit its height.
    const QFont wins = FontPx("Courier New", 54);
    lblLeftWins_ = MakeLabel(this, "lblLeftWins", "0", 240, 3435, 795, 945, wins);
    SetFore(lblLeftWins_, 0x0000FF);
    lblRightWins_ = MakeLabel(this, "lblRightWins", "0", 4320, 3435, 795, 945, wins);
    SetFore(lblRightWins_, 0x00C000);

    const int rowTop[3] = {3060, 3480, 3900};
    // Under 18 pt, so a row's text fits the height of its score boxes.
    const QFont row = FontPx("Arial", 22);
    for (int r = 0; r < 3; ++r) {
        const QString index = QString("(%1)").arg(r);
        lblBout_[r] =
            MakeLabel(this, "lblBout" + index, QString("Bout %1").arg(r + 1), 1200, rowTop[r], 1215, 375, row);
        lblTo_[r] = MakeLabel(this, "lblTo" + index, "to", 2940, rowTop[r], 735, 375, row);
        auto makeBox = [&](const QString& name, int left, unsigned back, bool shownLeft) {
            auto* box = new QLineEdit("0", this);
            box->setObjectName(name + index);
            box->setFont(row);
            box->setAlignment(Qt::AlignCenter);
            box->setValidator(new QIntValidator(0, 99, box));
            SetBack(box, back);
            Place(box, left, rowTop[r], 435, 435);
            connect(box, &QLineEdit::editingFinished, this, [this, r, shownLeft] { Commit(r, shownLeft); });
            return box;
        };
        txtBoutLeft_[r] = makeBox("txtBoutLeft", 2460, 0x0000FF, true);
        txtBoutRight_[r] = makeBox("txtBoutRight", 3720, 0x00C000, false);
    }

    cmdCancelRest_ = new QPushButton("Cancel Rest: Go to next bout", this);
    cmdCancelRest_->setObjectName("cmdCancelRest");
    Place(cmdCancelRest_, 180, 4500, 2565, 615);
    cmdUndo_ = new QPushButton("Undo: Return to last bout", this);
    cmdUndo_->setObjectName("cmdUndo");
    // Both captions on one line each: the row shared by their lengths, the letters under 12 pt.
    Place(cmdUndo_, 2790, 4500, 2385, 615);
    for (QPushButton* b : {cmdCancelRest_, cmdUndo_}) {
        b->setFont(FontPx("Times New Roman", 13, false));
        b->setAutoDefault(false);
    }
    ButtonColour(cmdUndo_, true);
    setDefaultButton(cmdCancelRest_);
    connect(cmdCancelRest_, &QPushButton::clicked, this, [] { Pause().CancelRest(); });
    connect(cmdUndo_, &QPushButton::clicked, this, [] { Pause().Undo(); });

    timer1_ = new QTimer(this);
    timer1_->setInterval(100);
    connect(timer1_, &QTimer::timeout, this, &Pause2of3Window::ServeTimer);
}

void Pause2of3Window::HideWindow() {
    timer1_->stop();
    hide();
    markOpen(false);
}

void Pause2of3Window::Open() {
    openDialog();
    // The match end shows the window before it clears the scores and advances the match:
    // the rows are read once it has returned.
    QTimer::singleShot(0, this, [this] {
        if (!isVisible()) return;
        Activate();
        timer1_->start();
    });
}

void Pause2of3Window::Activate() {
    activating_ = true;
    Pause().Activate(BoardCaption("lblLeftName"), BoardCaption("lblRightName"), GetMsTimer());
    activating_ = false;
    // A decided bout puts the keys on Undo; the pointer stays on the other button.
    QPushButton* focus = Pause().View().Decided ? cmdUndo_ : cmdCancelRest_;
    focus->setFocus(Qt::OtherFocusReason);
    // A window not yet active gets no focus event, and the orange mark would stay on the button
    // the opening marked: the operator must see where Enter goes.
    QFocusEvent focusIn(QEvent::FocusIn, Qt::OtherFocusReason);
    QCoreApplication::sendEvent(focus, &focusIn);
    Refresh();
}

void Pause2of3Window::changeEvent(QEvent* event) {
    KaqDialog::changeEvent(event);
    // Brought back in front while the pause is up: rows, wins and title afresh.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && isVisible() && Pause().IsOpen() &&
        !activating_)
        Activate();
}

void Pause2of3Window::Refresh() {
    const engine::PauseView& v = Pause().View();
    setWindowTitle(v.Title);
    for (int r = 0; r < 3; ++r) {
        const bool shown = r < v.RowsShown;
        for (QWidget* w : {static_cast<QWidget*>(lblBout_[r]), static_cast<QWidget*>(lblTo_[r]),
                           static_cast<QWidget*>(txtBoutLeft_[r]), static_cast<QWidget*>(txtBoutRight_[r])})
            w->setVisible(shown);
        if (!txtBoutLeft_[r]->hasFocus()) txtBoutLeft_[r]->setText(v.BoxLeft[r]);
        if (!txtBoutRight_[r]->hasFocus()) txtBoutRight_[r]->setText(v.BoxRight[r]);
    }
    SetFittedText(lblLeftName_, v.LeftName, kNamePx);
    SetFittedText(lblRightName_, v.RightName, kNamePx);
    lblLeftWins_->setText(v.LeftWins);
    lblRightWins_->setText(v.RightWins);
    lblRestPeriod_->setVisible(!v.Decided);
    lblSecondsGoneBy_->setVisible(!v.Decided);
    lblWinner_->setVisible(v.Decided);
    lblWinnerName_->setVisible(v.Decided);
    SetFittedText(lblWinnerName_, v.WinnerName, kHeadingPx);
    lblSecondsGoneBy_->setText(v.Countdown);
    cmdCancelRest_->setText(v.CancelCaption);
    if (MarkedControl() != cmdCancelRest_) ButtonColour(cmdCancelRest_, v.CancelRed);
    if (MarkedControl() != cmdUndo_) ButtonColour(cmdUndo_, v.UndoRed);
}

void Pause2of3Window::ServeTimer() {
    Pause().Tick(GetMsTimer());
}

void Pause2of3Window::Commit(int row, bool shownLeft) {
    QLineEdit* box = shownLeft ? txtBoutLeft_[row] : txtBoutRight_[row];
    if (!isVisible() || !box->isVisible()) return;
    if (!Pause().CommitBox(row, shownLeft, box->text(), GetMsTimer())) {
        const engine::PauseView& v = Pause().View();
        box->setText(shownLeft ? v.BoxLeft[row] : v.BoxRight[row]);
    }
}

bool Pause2of3Window::keyPreview(QKeyEvent* event) {
    const QString text = event->text();
    const QChar ch = event->key() == Qt::Key_Escape ? QChar(27) : (text.isEmpty() ? QChar(0) : text.at(0));
    if (ch != QChar(0) && Pause().KeyPress(ch)) return true;
    // Enter on a button presses it; every other key goes on to the focused box or button.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && qobject_cast<QPushButton*>(focusWidget()))
        return pressFocusedOrDefault();
    return false;
}

}  // namespace kaq::board
