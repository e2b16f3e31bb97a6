#pragma once
#include <functional>

#include "core/dialog.h"
#include "engine/time_editor.h"

class QLineEdit;

namespace kaq {
class SoftTimer;
}

namespace kaq::board {

// frmTimeInput, "Keyboard Time Remaining Entry": digits typed on the main keyboard fill the
// time from the right; Done hands the value to the time editor 250 ms later, Cancel drops it.
// It opens above the time editor, so closing it neither flushes keys nor hands the input back.
class TimeInputWindow : public KaqDialog {
    Q_OBJECT
public:
    explicit TimeInputWindow(QWidget* parent = nullptr);

    void Open();
    void Cancel();
    const engine::KeyTimeEntry& Entry() const { return entry_; }
    // Called when the entry has closed (a value handed over or not): the editor beneath shows
    // its values and takes the keys again.
    void SetClosed(std::function<void()> closed) { closed_ = std::move(closed); }

protected:
    bool keyPreview(QKeyEvent* event) override;
    bool keyReleasePreview(QKeyEvent*) override { return true; }
    void frameClosed() override { Cancel(); }

private:
    void Finish();
    void ShowDigits();
    void Close();

    engine::KeyTimeEntry entry_;
    QLineEdit* txtMins_;
    QLineEdit* txtSecs_;
    QLineEdit* txtMils_;
    SoftTimer* timer1_;
    std::function<void()> closed_;
};

}  // namespace kaq::board
