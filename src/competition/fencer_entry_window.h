#pragma once
#include <array>

#include "core/dialog.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabBar;

// frmFencerDataInput, "Enter the Competitors Information": the window over the competitor entry
// (fencer_entry.h). It shows the entry's state and forwards the operator's actions; it keeps no
// state of its own. Shown without waiting, above the scoreboard, without moving the pointer.
class QMouseEvent;

namespace kaq::competition {

class FencerEntryWindow final : public KaqDialog {
    Q_OBJECT
public:
    static constexpr int kRows = 16;
    FencerEntryWindow();

    // Shows the window and runs its activation.
    void Open();
    // Shows the entry's state.
    void Refresh();

protected:
    // Only Enter acts, on the focused Add button, name check box or push button; every other
    // key goes to the control, and no key release is passed on.
    bool keyPreview(QKeyEvent* event) override;
    bool keyReleasePreview(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The frame's close button is not offered: Done and Cancel close the window.
    void frameClosed() override {}

private:
    void BuildRows();
    void ShowLookupItems();
    void ApplyFocusRequest();
    void DropDown(QComboBox* box);
    // A press beside an open completion list `list`: closes it and clicks the button under it.
    // Whether the press was taken.
    bool PassClickBesideList(QWidget* list, QMouseEvent* press);

    std::array<QFrame*, 2> fraCompetitors_{};
    std::array<QLabel*, kRows> lblNums_{};
    std::array<QLineEdit*, kRows> txtName_{};
    std::array<QLineEdit*, kRows> txtClub_{};
    std::array<QLineEdit*, kRows> txtCountry_{};
    std::array<QPushButton*, kRows> cmdRemove_{};
    QTabBar* TabStrip1_ = nullptr;
    QPlainTextEdit* txtInstructions_ = nullptr;
    QComboBox* cboFencerNum_ = nullptr;
    QComboBox* cboName_ = nullptr;
    QComboBox* cboClub_ = nullptr;
    QComboBox* cboCountry_ = nullptr;
    QPushButton* cmdAdd_ = nullptr;
    QCheckBox* chkFullNames_ = nullptr;
    QCheckBox* chkReverseNames_ = nullptr;
    QPushButton* cmdEnableEdit_ = nullptr;
    QPushButton* cmdRemoveAll_ = nullptr;
    QPushButton* cmdDone_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
    QPushButton* cmdChangeType_ = nullptr;
    QPushButton* cmdLoadList_ = nullptr;
    QPushButton* cmdSaveList_ = nullptr;
    QLabel* lblStatus_ = nullptr;
};

// The window of this run, made (with the look-up lists read) on first use.
FencerEntryWindow* EntryWindow();
bool EntryWindowMade();
void DestroyEntryWindow();

}  // namespace kaq::competition
