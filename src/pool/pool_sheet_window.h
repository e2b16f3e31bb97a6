#pragma once
#include <QPointer>
#include <array>
#include <vector>

#include "core/dialog.h"
#include "pool/pool_sheet.h"
#include "pool/sheet_layout.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QFrame;
class QScrollBar;

namespace kaq::pool {

// The pool sheet window ("Pool Score Sheet"): a mirror of PoolSheet's model whose controls
// carry the sheet's names (bout3(4), FName(2), lstBoutList, cmdDone ...) and hand the
// operator's clicks, edits, double-clicks and keys to the logic.
class PoolSheetWindow final : public KaqDialog, public sheets::SheetWindow {
    Q_OBJECT
public:
    PoolSheetWindow(PoolSheet& sheet, const SheetLayout& layout, QWidget* parent = nullptr);
    ~PoolSheetWindow() override;

    void Mirror() override;

    // The cell of fencer `row` against fencer `column` (fencer numbers).
    QLineEdit* CellAt(int row, int column) const { return cells_[row - 1][column - 1]; }
    const SheetLayout& Layout() const { return layout_; }

protected:
    bool keyPreview(QKeyEvent* event) override;
    bool keyReleasePreview(QKeyEvent* event) override;
    void frameClosed() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildGrid(QWidget* frame);
    void BuildLists();
    void BuildPanel();
    void BuildButtons();
    // The layout's own places for controls the blocks put elsewhere.
    void PlaceControls();
    // Scrolls the grid just enough to show a cell, leaving it the focus.
    void Reveal(QWidget* cell);
    void MirrorGrid();
    void MirrorList(QListWidget* list, const BoutList& model);
    void ApplyFocus();
    // The cell a child widget is, as (row, column) fencer numbers; (0, 0) for any other.
    std::pair<int, int> CellOf(const QObject* object) const;
    int RowOf(const QObject* object) const;  // FName(i) and PoolNum(i): i; else -1

    PoolSheet& sheet_;
    const SheetLayout& layout_;
    bool mirroring_ = false;
    int focusApplied_ = 0;
    int pointerApplied_ = 0;

    QFrame* grid_ = nullptr;     // Frame1
    QFrame* picture_ = nullptr;  // Picture1, the viewport of a scrolling layout
    QScrollBar* hBar_ = nullptr;
    QScrollBar* vBar_ = nullptr;
    bool revealing_ = false;
    std::vector<std::vector<QLineEdit*>> cells_;
    std::vector<QLabel*> numbers_;
    std::vector<QLineEdit*> names_;
    std::vector<QLineEdit*> vs_;
    std::vector<QLabel*> ts_, tr_, ind_, pl_;
    QListWidget* toGo_ = nullptr;
    QListWidget* skipped_ = nullptr;
    QLabel* listCaption_ = nullptr;
    QLabel* numBouts_ = nullptr;
    QLabel* boutNumber_ = nullptr;
    QLabel* stripNum_ = nullptr;
    QLabel* on_ = nullptr;
    QLabel* next_ = nullptr;
    QLabel* hole_ = nullptr;
    std::array<QLineEdit*, 6> panel_{};  // NowRt, NowLt, NextRt, NextLt, HoleRt, HoleLt
    QLineEdit* prevBout_ = nullptr;
    QLineEdit* prevScore_ = nullptr;
    QLabel* ref_ = nullptr;
    QLabel* refName_ = nullptr;
    QLabel* time_ = nullptr;
    QLabel* startTime_ = nullptr;
    QLabel* pool_ = nullptr;
    QLabel* poolTab_ = nullptr;
    QPushButton* done_ = nullptr;
    QPushButton* finalize_ = nullptr;
    QPushButton* undo_ = nullptr;
    QPushButton* skipBout_ = nullptr;
    QPushButton* skippedButton_ = nullptr;
    QPushButton* fiveMins_ = nullptr;
    QCheckBox* poolToDE_ = nullptr;
};

}  // namespace kaq::pool
