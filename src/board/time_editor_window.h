#pragma once
#include "core/dialog.h"

class QLabel;
class QLineEdit;
class QSlider;
class QTimer;

namespace kaq::board {

class TimeInputWindow;

// frmTimeLeft, "High Resolution Time Remaining": a thin window over engine::TheTimeEditor().
// Its own timer makes the repeat ticks while it is up; the main loop keeps polling the
// inputs and the scoring box meanwhile.
class TimeEditorWindow : public KaqDialog {
    Q_OBJECT
public:
    explicit TimeEditorWindow(TimeInputWindow* keyEntry, QWidget* parent = nullptr);

    // Loads the editor from the live clock and shows the window.
    void Open();
    // One pass of the repeat (the window's timer calls it; tests call it after moving the clock).
    void ServeRepeat();
    // Shows the editor's values.
    void Refresh();
    void HideWindow();

protected:
    bool keyPreview(QKeyEvent* event) override;
    bool keyReleasePreview(QKeyEvent* event) override;
    void frameClosed() override;

private:
    TimeInputWindow* keyEntry_;
    QLineEdit* txtAdjShotClock_;
    QLabel* lblTimeLeft_;
    QSlider* sldShotclock_;
    QSlider* sldMainClock_;
    QPushButton* cmdreset_P_Clock_;
    QPushButton* cmdPrevHalt_;
    QPushButton* cmdNextHalt_;
    QTimer* repeat_;
};

}  // namespace kaq::board
