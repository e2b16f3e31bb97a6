/*
 * Answers the competition dispatcher for the pool by passing calls to one PoolSheet and to the
 * progress functions. The sheet lives as long as this object, while its window can be deleted and
 * built again around it. A new pool gets its bout total first, then a layout and window, then the
 * sheet's own set-up; a restored pool takes the same path with the total it already has.
 */
#include "pool/pool_mode_sheet.h"

#include <QCoreApplication>

#include "core/flush_keys.h"
#include "core/kaq_state.h"
#include "core/layout_choice.h"
#include "core/status_store.h"
#include "pool/bout_order.h"
#include "pool/pool_progress.h"
#include "pool/pool_sheet_window.h"
#include "pool/sheet_layout.h"
#include "sheets/up_next_lines.h"

namespace kaq::pool {

// Before any pool the compact sheet is the one in use.
PoolModeSheet::PoolModeSheet() : sheet_(prompter_, Pool8Layout().Rows) {
    window_ = new PoolSheetWindow(sheet_, Pool8Layout());
}

void PoolModeSheet::SetUpPoolSheet() {
    const SheetLayout& layout = ChooseSheetLayout(competition::Counts().PoolSize, LayoutChoice().RezWidth);
    // Layouts are compared by address, so each must be one lasting object: a fresh copy would
    // force a new window at every set-up. The window is null after Unload(), which also leads to a
    // new one.
    if (!window_ || &window_->Layout() != &layout) {
        // The old window goes before the row count changes, so it never stands over a sheet with a
        // different number of rows. Deleting a null pointer does nothing.
        delete window_.data();
        sheet_.SetRows(layout.Rows);
        window_ = new PoolSheetWindow(sheet_, layout);
    }
    sheet_.SetUpPoolBouts();
}

PoolModeSheet::~PoolModeSheet() {
    // A window still up once the application has gone is left to the system.
    if (QCoreApplication::instance()) delete window_.data();
}

void PoolModeSheet::Unload() {
    // The QPointer becomes null by itself, so a second call is harmless and the next set-up builds
    // a window. The sheet and its model stay.
    delete window_.data();
}

void PoolModeSheet::SetUpNew() {
    // The total must be set before the sheet is set up, and Show() does nothing while it is below
    // 1.
    competition::Counts().PoolBoutTotal = BoutTotalFor(competition::Counts().PoolSize);
    SetUpPoolSheet();
}

void PoolModeSheet::TakeRestoredTables(const StatusFileContent& content) {
    CompetitionData().Pool = content.Pool;
}

bool PoolModeSheet::Begun() {
    // A current bout past the end of the order still counts as begun.
    return competition::Counts().CurrentPoolBout > 0;
}

BoutFormat PoolModeSheet::BoutFormatUnder(const FormatOptions&) {
    return PoolBoutFormat();
}

BoutFormat PoolBoutFormat() {
    // A pool bout is fenced in one period, with no P-cards, no break and no rest.
    return {BoutType::Pool,
            false,
            {.AutoEnd = true, .PeriodKeys = {true, false, false}, .ChoosingOnePeriod = OnePeriodChoice::OnePeriod}};
}

void PoolModeSheet::SetUpRestored() {
    SetUpPoolSheet();
}

void PoolModeSheet::Show() {
    // Without a pool (none set up, or made final) there is nothing to show, nor to make final.
    if (competition::Counts().PoolBoutTotal < 1) return;
    sheet_.Show();
}

void PoolModeSheet::Hide() {
    sheet_.Hide();
}

bool PoolModeSheet::Visible() {
    return sheet_.Model().Visible;
}

SheetWindows PoolModeSheet::WindowsToRaise() {
    return {{window_}, Competition().FencerCount > 2};
}

void PoolModeSheet::CompleteBout() {
    sheet_.CompleteBout();
}

void PoolModeSheet::AnswerBoutReset(competition::LinkAtReset) {
    // With no open bout left, a reset leaves the sheet alone; the link's state plays no part.
    if (BoutsToGo() > 0) CompleteBout();
}

void PoolModeSheet::SkipBout() {
    // The visible sheet decides; an empty list on show stops the command at once.
    if (sheet_.Model().Visible && !sheet_.SkipBout()) return;
    // Also reached with the sheet hidden, when no bout has been skipped.
    FlushKeys();
}

UpNextLines PoolModeSheet::UpNext() {
    const PoolSheetModel& m = sheet_.Model();
    const QString empty = sheets::EmptyUpNextPair();
    QString next = sheets::UpNextPair(m.NextRt, m.NextLt);
    QString followed = sheets::UpNextPair(m.HoleRt, m.HoleLt);
    // The order of the two checks matters. With one bout left, the first line shows its pair and
    // the second this notice; with none left, the next check replaces both lines with the same
    // notice.
    if (followed == empty) followed = sheets::UpNextNotice(QStringLiteral("Only 1 Bout Left"));
    if (next == empty) next = followed = sheets::NoMoreBoutsNotice();
    return {next, followed};
}

int PoolModeSheet::BoutsToGo() {
    return PoolBoutsToGo();
}

void PoolModeSheet::ShowAssignment(const QString& referee, const QString& startTime, const QString& tableau) {
    sheet_.ShowAssignment(referee, startTime, tableau);
}

void PoolModeSheet::ShowCorrectedName(int fencer) {
    sheet_.ShowCorrectedName(fencer);
}

void PoolModeSheet::FillFromFencedBouts() {
    sheet_.FillPoolSheetFromBouts();
}

std::optional<competition::RecordedResult> PoolModeSheet::ResultOf(const competition::RecordedTables& tables,
                                                                   int match) const {
    const auto& rows = tables.Pool.BoutResults;
    // Matches count from 0 and result rows from 1, so match 0 reads row 1 and the last valid match
    // is the table's size less 2.
    if (match < 0 || match + 1 >= static_cast<int>(rows.size())) return std::nullopt;
    const PoolBoutRecord& row = rows[static_cast<std::size_t>(match + 1)];
    if (row.RightWon == 0 && row.LeftWon == 0) return std::nullopt;
    // The ids come from the tables passed in, not from the current competition.
    return competition::RecordedResult{tables.IdOf(row.RightFencer),
                                       tables.IdOf(row.LeftFencer),
                                       row.RightScore,
                                       row.LeftScore,
                                       row.RightWon != 0,
                                       row.LeftWon != 0};
}

void PoolModeSheet::CaptureStatus(StatusRecord& status) {
    CaptureProgress(status);
}

void PoolModeSheet::RestoreStatus(const StatusRecord& status) {
    RestoreProgress(status);
}

void PoolModeSheet::Clear() {
    sheet_.ClearPool();
}

void PoolModeSheet::ClearResults() {
    sheet_.ClearBoutResults();
}

void RegisterPoolSheet() {
    // Static, so that the registered pointer stays valid until the program exits. Its destructor
    // may therefore run after the application object has gone, which is why it checks for one.
    static PoolModeSheet sheet;
    competition::RegisterModeSheet(CompetitionMode::Pool, &sheet);
}

}  // namespace kaq::pool
