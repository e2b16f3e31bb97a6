#pragma once
#include <QDateTime>
#include <QObject>
#include <QString>
#include <array>

#include "core/double_strip.h"
#include "pool/pool_progress.h"
#include "pool/sheet_model.h"
#include "sheets/prompter.h"
#include "sheets/sheet_window.h"

// The pool sheet without its window: set-up from the bout order, the score grid, recount and
// places, the two bout lists and the next-bout panel, completing a bout, withdrawals, Make Final
// and Back. It works on the shared tables (CompetitionData().Pool, Competition().Fencers and
// RankedFencers) and on Progress(); the window mirrors its model and forwards the operator's
// clicks, keys and edits.
namespace kaq::pool {

class PoolSheet {
public:
    // `rows`: the rows of the sheet's layout (8 or 16).
    PoolSheet(sheets::Prompter& prompter, int rows);

    PoolSheetModel& Model() { return model_; }
    const PoolSheetModel& Model() const { return model_; }
    int Rows() const { return rows_; }
    // Another layout is in use: its rows from the next set-up on.
    void SetRows(int rows);
    void AttachWindow(sheets::SheetWindow* window);
    // Where the installed bout-order files are (the program's folder).
    void SetOrderFolder(const QString& folder) { orderFolder_ = folder; }

    // --- the pool's set-up ---
    // Builds the order (kept when a status is restored, the tournament software's list when it
    // sent the fencers, else the installed file), drops the bouts of missing and withdrawn
    // fencers, fills the lists and names, puts the first bout on the board and shows the sheet.
    void SetUpPoolBouts();

    // --- the grid ---
    void ClearPoolSheet();
    // Empties and greys the row and column of fencer row + 1.
    void ClearPoolRow(int row);
    // The scores of every bout with a winner into the cells (unlocked unless the bouts come
    // from the tournament software); shows the sheet.
    void FillPoolSheetFromBouts();
    // The cells between two fencers still in the pool back to their normal colours.
    void ColorPoolSheet();
    // The text of cell (row fencer, column fencer) changed, typed or written: the bout is
    // recounted unless a status is being restored.
    void SetCellText(int row, int column, const QString& text);
    // Fencer `fencer` (a number) was renamed in the competitor entry: his row and the next-bout
    // panel show the new name.
    void ShowCorrectedName(int fencer);
    // The operator typed in a cell: as SetCellText, but the focus stays in the cell.
    void EditCell(int row, int column, const QString& text);
    // Whether a cell may be left: locked, or a whole number 0 .. the pool's touch limit.
    bool CellAcceptable(int row, int column) const;
    // The operator leaves a cell: a refused value is named and the focus goes back to it.
    void LeaveCell(int row, int column);

    // --- recount and places ---
    // Cell (num1, num2) changed: the bout's scores and winner from its two cells (asking who
    // won on equal scores); then, as with (0, 0), TS, TR, Ind, V and the places are recounted.
    void ChangePoolScore(int num1, int num2);
    void CalcPlaces();

    // --- the bout lists ---
    // Records which list holds the bout of entry `bout`; with no skipped bout left the sheet
    // shows the bouts to go.
    void MarkBoutList(const QString& bout);
    void ShowNextBouts();
    // An entry of a list is selected (by a click or from code): it becomes the current bout.
    void ChooseBout(bool skippedList, int index);
    // The lists select the bout of `right` and `left`, put on the board without them (a waiting
    // master taking up a bout): the sheet coming up later keeps that bout, never its old choice.
    void SelectInLists(int right, int left);
    // The skip command: the next entry of the list on show, the first after the last. False
    // when the list on show is empty (the command stops there).
    bool SkipBout();

    // --- the window ---
    // PoolForm.Show: shows the sheet and runs its activation.
    void Show();
    void Hide();
    void Activate();
    void Done();
    // Skip This Bout: the selected bout to the skipped list.
    void SkipThisBout();
    // Show Skipped / Show 'To Go'.
    void ToggleSkipped();
    void FiveMinutes();
    // A double-click on the name or number of row `row`: asks, then takes the fencer out.
    void Withdraw(int row);
    // Esc: Back when it can be used.
    void Escape();

    // --- the bout flow ---
    // The bout on the board ended: its result into the table and the sheet, the next bout.
    void CompleteBout();
    // Takes fencer `fencer` + 1 out of the pool (his record is already marked withdrawn).
    void RemoveFencer(int fencer);

    // --- the end of the pool ---
    // Writes the results (named by `now`), archives the status, leaves the pool and, when asked,
    // seeds a DE from the places. False when the results could not be written: the referee is
    // told and nothing has changed.
    bool MakeFinal(const QDateTime& now);
    void Back();
    // The assignment's labels as the tournament software gave them: referee, start time, pool.
    void ShowAssignment(const QString& referee, const QString& startTime, const QString& poolTab);
    // The pool's part of clearing a competition: order, counters, lists, results and sheet.
    void ClearPool();
    // Every result zeroed, and the previous bout forgotten.
    void ClearBoutResults();

private:
    ScoreCell& Cell(int row, int column) { return model_.Cells[row - 1][column - 1]; }
    const ScoreCell& Cell(int row, int column) const { return model_.Cells[row - 1][column - 1]; }
    void Focus(SheetControl control, int row = 0, int column = 0);
    void Mirror();
    int Ask(const QString& text, const QString& okCaption, const QString& cancelCaption, const QString& title);
    void Recount();
    std::array<int, kMaxPoolSize> ShowVictories();
    void BuildOrder();
    void DropMissingFencers();
    void FillLists();
    void ShowListView();
    void SelectToGoFirst();
    void ReloadSkipped();
    void MarkPreviousBout();
    int FindRow(int right, int left) const;
    bool PartnerHasFencer(int a, int b) const;
    bool WritePoolResults(const QDateTime& now, QString* file, QString* error) const;
    void SeedDirectElimination(int fencerCount);

    sheets::Prompter& prompter_;
    int rows_;
    sheets::SheetWindow* window_ = nullptr;
    QString orderFolder_;
    PoolSheetModel model_;
    bool activating_ = false;
    bool editing_ = false;  // the operator is typing in a cell
    bool activationQueued_ = false;
    QObject context_;  // ends the queued activation with the sheet
};

}  // namespace kaq::pool
