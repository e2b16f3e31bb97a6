#pragma once
#include <vector>

#include "core/dialog.h"
#include "elimination/de_sheet_layout.h"
#include "elimination/de_tableau.h"

class QFrame;
class QLabel;
class QLineEdit;

namespace kaq::elimination {

// A DE sheet window (frmDE8 "DE Final Score Sheet" or frmDE16 "Table of Sixteen"): a mirror of
// its sheet's model whose controls carry the sheet's names (Name1(3), Score2(1), Seed1(0),
// Match5, cmdDone ...) and hand the operator's edits, double-clicks, clicks and keys to the
// tableau.
class DeSheetWindow final : public KaqDialog, public sheets::SheetWindow {
    Q_OBJECT
public:
    DeSheetWindow(DeTableau& tableau, int tableSize, QWidget* parent = nullptr);
    ~DeSheetWindow() override;

    void Mirror() override;
    int TableSize() const { return tableSize_; }

protected:
    bool keyPreview(QKeyEvent* event) override;
    bool keyReleasePreview(QKeyEvent* event) override;
    void frameClosed() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildHeader();
    void BuildBracket();
    void BuildButtons();
    void ApplyFocus();
    PlaceRef PlaceOf(const QObject* object) const;
    PlaceRef ScoreOf(const QObject* object) const;

    DeTableau& tableau_;
    int tableSize_;
    const DeSheetLayout& layout_;
    bool mirroring_ = false;
    int focusApplied_ = 0;

    std::vector<std::vector<QLineEdit*>> names_;
    std::vector<std::vector<QLineEdit*>> scores_;
    std::vector<std::vector<QWidget*>> seeds_;
    std::vector<QLineEdit*> matches_;
    std::vector<QFrame*> firstRoundLines_, semiFinalLines_;
    QLabel* ref_ = nullptr;
    QLabel* refName_ = nullptr;
    QLabel* time_ = nullptr;
    QLabel* startTime_ = nullptr;
    QLabel* poolTab_ = nullptr;
    QLabel* format_ = nullptr;
    QLabel* boutNumber_ = nullptr;
    QPushButton* done_ = nullptr;
    QPushButton* finalize_ = nullptr;  // Make Final or Finish Round
    QPushButton* skip_ = nullptr;
    QPushButton* undo_ = nullptr;
    QPushButton* fiveMins_ = nullptr;
};

}  // namespace kaq::elimination
