#pragma once
#include <array>

#include "core/dialog.h"

class QLabel;
class QLineEdit;
class QTimer;

namespace kaq::board {

// frmPause2of3: the pause between the matches of a best-of-3 bout, a thin window over
// engine::ThePause(). A corrected score counts when it is committed (Enter or leaving the
// box); the boxes take digits only.
class Pause2of3Window : public KaqDialog {
    Q_OBJECT
public:
    explicit Pause2of3Window(QWidget* parent = nullptr);

    // Shown at the end of a match (and brought back in front while the pause is up).
    void Open();
    void Refresh();
    void HideWindow();
    // The rest countdown's service (the window's timer calls it; tests after moving the clock).
    void ServeTimer();

protected:
    bool keyPreview(QKeyEvent* event) override;
    void frameClosed() override {}
    void changeEvent(QEvent* event) override;

private:
    void Activate();
    void Commit(int row, bool shownLeft);

    QLabel* lblRestPeriod_;
    QLabel* lblWinner_;
    QLabel* lblSecondsGoneBy_;
    QLabel* lblWinnerName_;
    QLabel* lblLeftName_;
    QLabel* lblRightName_;
    QLabel* lblLeftWins_;
    QLabel* lblRightWins_;
    std::array<QLabel*, 3> lblBout_{};
    std::array<QLabel*, 3> lblTo_{};
    std::array<QLineEdit*, 3> txtBoutLeft_{};
    std::array<QLineEdit*, 3> txtBoutRight_{};
    QPushButton* cmdCancelRest_;
    QPushButton* cmdUndo_;
    QTimer* timer1_;
    bool activating_ = false;
};

}  // namespace kaq::board
