/*
 * Keeps the grid's model in step with the pool's data. Cells are addressed from 1, row fencer then
 * opponent, while the model's rows and the fencer table count from 0, hence the shifts by one.
 * Scores reach a cell through SetCellText, which drops unchanged texts and passes the others on to
 * ChangePoolScore. Clearing, refilling and recolouring each end with Mirror().
 */
#include <algorithm>

#include "board/board_procedures.h"
#include "core/competition_sheets.h"
#include "core/double_strip.h"
#include "core/kaq_state.h"
#include "core/status_store.h"
#include "core/tournament_link.h"
#include "pool/pool_sheet.h"

// The score grid: clearing it for a pool, greying a fencer's row and column, refilling it from
// the results, its normal colours, and a cell's text changing.
namespace kaq::pool {
namespace {

void Empty(ScoreCell& cell, Shade ground, bool enabled) {
    cell.Ground = ground;
    cell.Text.clear();
    cell.Enabled = enabled;
}

// The cells of a fencer taken out: empty, grey and beyond the operator's reach.
void TakeOut(ScoreCell& cell) {
    Empty(cell, Shade::Removed, false);
    // Empty leaves Locked as it was, so the lock has to be set separately.
    cell.Locked = true;
}

}  // namespace

void PoolSheet::ClearPoolSheet() {
    const int size = PoolSize();
    for (int i = 0; i < size; ++i) {
        SheetRow& row = model_.Rows[i];
        row.Name.clear();
        row.Removed = false;
        // The column is cleared down to the sheet's last row, not just to the pool's size.
        for (int r = 1; r <= rows_; ++r) {
            ScoreCell& cell = Cell(r, i + 1);
            Empty(cell, Shade::Window, true);
            cell.Locked = true;
        }
        row.Vs.clear();
        row.VsEnabled = true;
        row.TS.clear();
        row.TR.clear();
        row.Ind.clear();
        row.Pl.clear();
    }
    // The loop above gave the diagonal cells the plain ground too, so their shade must be set
    // after it.
    for (int k = 1; k <= rows_; ++k) Cell(k, k).Ground = Shade::Diagonal;
    for (QString* box : {&model_.NowRt, &model_.NowLt, &model_.NextRt, &model_.NextLt, &model_.HoleRt, &model_.HoleLt})
        box->clear();
    Mirror();
}

void PoolSheet::ClearPoolRow(int row) {
    // The row counts from 0 here: 2 takes out grid row 3 and grid column 3.
    if (row < 0 || row >= rows_) return;
    SheetRow& line = model_.Rows[row];
    line.Removed = true;
    line.Name.clear();
    for (int c = 1; c <= PoolSize(); ++c) TakeOut(Cell(row + 1, c));
    for (int r = 1; r <= rows_; ++r) TakeOut(Cell(r, row + 1));
    line.Vs.clear();
    line.VsEnabled = false;
    line.TS.clear();
    line.TR.clear();
    line.Ind.clear();
    line.Pl.clear();
    Mirror();
}

void PoolSheet::FillPoolSheetFromBouts() {
    Progress().PoolBoutsDone = 0;
    const bool linked = Link().On();
    const auto& results = CompetitionData().Pool.BoutResults;
    for (int k = 1; k < kOrderRows; ++k) {
        const PoolBoutRecord& bout = results[k];
        // A bout counts as fenced once either side has won, whatever its scores.
        if (bout.LeftWon == 0 && bout.RightWon == 0) continue;
        // Counted before the grid check, so a bout with no cell still counts as done.
        ++Progress().PoolBoutsDone;
        const int left = bout.LeftFencer;
        const int right = bout.RightFencer;
        // A result naming a fencer outside the grid has no cell.
        const auto inGrid = [this](int n) { return n >= 1 && n <= rows_; };
        if (!inGrid(left) || !inGrid(right)) continue;
        // Each score stands in its own fencer's row. With 3 on the left beating 5 by 5 to 2, cell
        // (3, 5) gets "5" and cell (5, 3) gets "2".
        SetCellText(left, right, QString::number(bout.LeftScore));
        if (!linked) Cell(left, right).Locked = false;
        SetCellText(right, left, QString::number(bout.RightScore));
        if (!linked) Cell(right, left).Locked = false;
    }
    if (!DoubleStripLink().Serving() && Competition().FencerCount > 2 && !Link().ProtocolOn()) Show();
    board::RestackWindows();
    Mirror();
}

void PoolSheet::ColorPoolSheet() {
    const auto& fencers = Competition().Fencers;
    const int size = PoolSize();
    for (int r = 1; r <= size; ++r) {
        // Withdrawn fencers' rows and columns are passed over and so keep their grey; the diagonal
        // keeps its shade as well.
        if (fencers[r - 1].Withdrawn == -1) continue;
        for (int c = 1; c <= size; ++c) {
            if (c == r || fencers[c - 1].Withdrawn == -1) continue;
            Cell(r, c).Ground = Shade::Window;
            Cell(c, r).Ground = Shade::Window;
        }
    }
    Mirror();
}

void PoolSheet::ShowCorrectedName(int fencer) {
    if (fencer < 1 || fencer > PoolSize()) return;
    const FencerRecord& record = Competition().Fencers[fencer - 1];
    // A fencer taken out keeps his empty, grey row.
    if (record.Withdrawn != 0 || model_.Rows[fencer - 1].Removed) return;
    model_.Rows[fencer - 1].Name = record.DisplayName;
    ShowNextBouts();
}

void PoolSheet::SetCellText(int row, int column, const QString& text) {
    if (row < 1 || row > rows_ || column < 1 || column > rows_) return;
    ScoreCell& cell = Cell(row, column);
    // Writing the same score again stops here, with no recount.
    if (cell.Text == text) return;
    cell.Text = text;
    // While a status is being restored the text is only stored, without a recount for each cell.
    if (!MainModule().RestoringStatus) ChangePoolScore(row, column);
    Mirror();
}

}  // namespace kaq::pool
