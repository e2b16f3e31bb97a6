/*
 * Puts a window around a break countdown: the countdown decides the text and when the break ends,
 * and the window draws it and feeds it time and keys. Open starts a timer whose ticks hand the
 * millisecond clock to the countdown, which answers through its Redraw and Hide callbacks. The
 * button, a key press and closing the frame also go to the countdown rather than hiding the window
 * directly.
 */
#include "board/break_window.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "board/engine_dialogs.h"
#include "core/ms_timer.h"

namespace kaq::board {
namespace {

using namespace dialog_layout;
using engine::BreakKind;

// Positions and sizes are in twips and go through Px or Place, so a client width of 5400 becomes
// 360 pixels. Only countPx is already in pixels.
struct Geometry {
    int clientW, clientH;
    int headL, headT, headW, headH;
    int countL, countT, countW, countH;
    int countPx;
    int buttonL, buttonT, buttonW, buttonH;
};

Geometry GeometryFor(BreakKind kind) {
    switch (kind) {
    case BreakKind::FiveMinutes:
    case BreakKind::TenMinutes:
        return {5400, 5055, 120, 360, 5115, 795, 120, 1140, 5115, 2475, 128, 240, 3900, 4935, 675};
    case BreakKind::AutoReset:
        // The count as large as its box's height allows.
        return {5040, 4095, 120, 0, 4875, 915, 120, 840, 4875, 2295, 136, 0, 3360, 4935, 675};
    default:
        // The rest's count is drawn larger than its design 72 pt, as large as its box allows.
        return {5400, 5055, 240, 360, 4875, 795, 240, 1140, 4875, 2475, 144, 300, 3900, 4935, 675};
    }
}

}  // namespace

BreakWindow::BreakWindow(BreakKind kind, QWidget* parent)
    : KaqDialog(engine::ProfileFor(kind).ObjectName, parent), countdown_(kind) {
    const engine::BreakProfile& profile = countdown_.Profile();
    const Geometry g = GeometryFor(kind);
    setWindowTitle(profile.Title);
    setFixedSize(Px(g.clientW), Px(g.clientH));

    auto* heading = new QLabel(profile.Heading, this);
    heading->setObjectName("Label1");
    heading->setFont(Font("Times New Roman", 36));
    heading->setAlignment(Qt::AlignCenter);
    Place(heading, g.headL, g.headT, g.headW, g.headH);

    count_ = new QLabel(countdown_.DisplayText(), this);
    count_->setObjectName("lblSecondsGoneBy");
    count_->setFont(FontPx("Arial", g.countPx));
    count_->setAlignment(Qt::AlignCenter);
    SetFore(count_, 0xFF0000);
    Place(count_, g.countL, g.countT, g.countW, g.countH);

    cancel_ = new QPushButton(profile.ButtonCaption, this);
    cancel_->setObjectName("cmdCancelRest");
    cancel_->setFont(Font("Times New Roman", 12));
    cancel_->setAutoDefault(false);
    Place(cancel_, g.buttonL, g.buttonT, g.buttonW, g.buttonH);
    setDefaultButton(cancel_);
    connect(cancel_, &QPushButton::clicked, this, [this] { countdown_.Cancel(); });

    // Serves the count often; the count itself follows the millisecond clock.
    timer1_ = new QTimer(this);
    timer1_->setInterval(100);
    connect(timer1_, &QTimer::timeout, this, &BreakWindow::ServeTimer);

    // Both callbacks capture this; the countdown is a member, so it does not outlive the window
    // they use.
    countdown_.Redraw = [this] { count_->setText(countdown_.DisplayText()); };
    countdown_.Hide = [this] {
        // The timer stops with the break, so a hidden window no longer ticks its countdown.
        timer1_->stop();
        hide();
        markOpen(false);
    };
}

void BreakWindow::Open() {
    openDialog();
    // The countdown gets the clock before the timer starts, so the first tick finds it activated.
    countdown_.Activate(GetMsTimer());
    timer1_->start();
}

void BreakWindow::ServeTimer() {
    countdown_.Tick(GetMsTimer());
}

void BreakWindow::BringForward() {
    raise();
    activateWindow();
    cancel_->setFocus(Qt::OtherFocusReason);
}

bool BreakWindow::keyPreview(QKeyEvent* event) {
    const QString text = event->text();
    // Keys without text, such as the arrows, never reach the countdown; of a longer text only the
    // first character does.
    if (!text.isEmpty()) countdown_.KeyPress(text.at(0));
    return true;
}

}  // namespace kaq::board
