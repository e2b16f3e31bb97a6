#pragma once
#include "core/dialog.h"
#include "engine/break_countdown.h"

class QLabel;
class QTimer;

namespace kaq::board {

// One class for frmRestPeriod, frm5Mins, frm10Mins and frmAutoReset: a heading, the count and
// a cancel button over engine::BreakCountdown.
class BreakWindow : public KaqDialog {
    Q_OBJECT
public:
    explicit BreakWindow(engine::BreakKind kind, QWidget* parent = nullptr);

    engine::BreakCountdown& Countdown() { return countdown_; }
    // Shows the window; a break already up keeps its count.
    void Open();
    // The one-second service (the window's timer calls it; tests call it after moving the clock).
    void ServeTimer();
    // Back in front with the cancel button focused (the hand-back while the break is up).
    void BringForward();

protected:
    bool keyPreview(QKeyEvent* event) override;
    bool keyReleasePreview(QKeyEvent*) override { return true; }
    void frameClosed() override { countdown_.Cancel(); }

private:
    engine::BreakCountdown countdown_;
    QLabel* count_;
    QPushButton* cancel_;
    QTimer* timer1_;
};

}  // namespace kaq::board
