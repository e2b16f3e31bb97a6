#pragma once
#include <array>

#include "competition/quick_setup.h"
#include "core/dialog.h"

class QLabel;
class QPushButton;

// The quick set-up window frmQuickSetup: a view of QuickSetup. Unlike the other dialogs it
// leaves the mouse pointer where it is and gives the focus to a count button; keys other than
// Enter and Tab are discarded.
namespace kaq::competition {

class QuickSetupWindow : public KaqDialog {
    Q_OBJECT
public:
    explicit QuickSetupWindow(QWidget* parent = nullptr);

protected:
    bool keyPreview(QKeyEvent* event) override;
    bool keyReleasePreview(QKeyEvent* event) override;
    void frameClosed() override;

private:
    void Refresh();

    QLabel* lblChooseNum_ = nullptr;
    std::array<QPushButton*, kMostFencers - kFewestFencers + 1> counts_{};
    QPushButton* cmdChangeType_ = nullptr;
    QPushButton* cmdDone_ = nullptr;
};

QuickSetupWindow* TheQuickSetupWindow();
void DestroyQuickSetupWindow();

}  // namespace kaq::competition
