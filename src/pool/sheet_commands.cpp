#include <QCoreApplication>
#include <QFile>
#include <QTimer>
#include <algorithm>

#include "board/board_procedures.h"
#include "core/board_window.h"
#include "core/data_folder.h"
#include "core/double_strip.h"
#include "core/flush_keys.h"
#include "core/hand_back.h"
#include "core/kaq_state.h"
#include "core/main_loop.h"
#include "core/message_box.h"
#include "core/status_store.h"
#include "core/tournament_link.h"
#include "engine/bout_change_table.h"
#include "engine/bout_data.h"
#include "engine/bout_end.h"
#include "engine/bout_reset.h"
#include "engine/scoreboard_view.h"
#include "engine/status_files.h"
#include "engine/time_defaults.h"
#include "engine/time_dialogs.h"
#include "engine/undo_scoresheet.h"
#include "pool/pool_sheet.h"

// The sheet as a window: showing and activating it, Done, the skip button, the list switch,
// 5 Mins, withdrawals by double-click and Esc.
namespace kaq::pool {
namespace {

// The bout on the board has begun: a touch scored or the clock moved.
bool BoutBegun() {
    const auto& clock = engine::Clock();
    return engine::Bout().ScoreLeft != 0 || engine::Bout().ScoreRight != 0 ||
           clock.TimeLeftMs != 1000LL * clock.ClockResetSecs;
}

}  // namespace

PoolSheet::PoolSheet(sheets::Prompter& prompter, int rows)
    : prompter_(prompter),
      rows_(std::clamp(rows, 2, kMaxPoolSize)),
      orderFolder_(QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString()) {}

void PoolSheet::SetRows(int rows) {
    rows_ = std::clamp(rows, 2, kMaxPoolSize);
}

void PoolSheet::AttachWindow(sheets::SheetWindow* window) {
    window_ = window;
    Mirror();
}

void PoolSheet::ShowAssignment(const QString& referee, const QString& startTime, const QString& poolTab) {
    PoolSheetModel& m = model_;
    m.RefName = referee;
    m.StartTime = startTime;
    m.PoolTab = poolTab;
    m.RefShown = !referee.isEmpty();
    m.TimeShown = !startTime.isEmpty();
    m.PoolShown = !poolTab.isEmpty();
    Mirror();
}

void PoolSheet::Mirror() {
    if (window_) window_->Mirror();
}

void PoolSheet::Focus(SheetControl control, int row, int column) {
    model_.Focus = control;
    model_.FocusRow = row;
    model_.FocusColumn = column;
    ++model_.FocusRequests;
    Mirror();
}

int PoolSheet::Ask(const QString& text, const QString& okCaption, const QString& cancelCaption, const QString& title) {
    Mirror();
    return prompter_.Ask(text, okCaption, cancelCaption, title);
}

void PoolSheet::Show() {
    model_.Visible = true;
    Mirror();
    if (!MainModule().RestoringStatus) {
        Activate();
        return;
    }
    // A restore activates the sheet once it is done, as the window system would: the
    // activation then ends the restore.
    if (activationQueued_) return;
    activationQueued_ = true;
    QTimer::singleShot(0, &context_, [this] {
        activationQueued_ = false;
        if (model_.Visible) Activate();
    });
}

void PoolSheet::Hide() {
    model_.Visible = false;
    Mirror();
}

void PoolSheet::Activate() {
    if (activating_) return;
    if (BoardFocus().Flags.MessageOpen) {
        // A message over the sheet holds the input: the sheet is activated when it closes.
        if (activationQueued_) return;
        activationQueued_ = true;
        WhenMessagesClosed(&context_, [this] {
            activationQueued_ = false;
            if (model_.Visible) Activate();
        });
        return;
    }
    activating_ = true;
    PoolSheetModel& m = model_;
    PoolProgress& p = Progress();

    m.RefShown = !m.RefName.isEmpty();
    m.TimeShown = !m.StartTime.isEmpty();
    m.PoolShown = !m.PoolTab.isEmpty();
    if (DoubleStripLink().Serving() || Link().On()) {
        m.PoolTab = Link().AssignmentText();
        m.PoolToDEChecked = false;
        m.PoolToDEVisible = false;
    } else {
        m.PoolToDEVisible = true;
    }
    m.StripNum = engine::Defaults().StripNumberText;
    // A bout over on the board is recorded first, unless Back has just brought it back.
    if (engine::Bout().NextFlasherOn && !engine::UndoScoresheet().UndoPending) engine::ResetBout();

    ShowListView();
    LetWindowsCatchUp();
    if (!m.ToGo.Empty() && competition::Counts().BoutListIndex < m.ToGo.Count())
        m.ToGo.Selected = competition::Counts().BoutListIndex;
    m.SkippedEnabled = !m.Skipped.Empty();
    if (p.SkippedListIndex < m.Skipped.Count()) m.Skipped.Selected = p.SkippedListIndex;

    BoardFocus().Flags.SheetOpen = true;
    BoardFocus().BoardActive = false;
    ChangePoolScore(0, 0);
    const int toGo = PoolBoutsToGo();
    if (toGo < 2) m.SkipBoutEnabled = false;
    const bool begun = BoutBegun();
    m.ToGo.Enabled = m.Skipped.Enabled = m.UndoEnabled = !begun;
    if (begun) {
        m.SkipBoutEnabled = m.SkippedEnabled = false;
    } else {
        m.SkipBoutEnabled = toGo > 1 && !p.SkippedListShown;
        m.SkippedEnabled = !m.Skipped.Empty();
    }
    if (!QFile::exists(StateFilePath(QStringLiteral("undo")))) m.UndoEnabled = false;
    m.FinalizeEnabled = toGo < 1;
    m.DoneEnabled = !m.FinalizeEnabled;
    Focus(m.FinalizeEnabled ? SheetControl::Finalize : SheetControl::Done);
    ++m.PointerRequests;
    if (competition::Counts().CurrentPoolBout <= competition::Counts().PoolBoutTotal) {
        m.BoutNumber = QString::number(competition::Counts().CurrentPoolBout);
    } else {
        m.BoutNumber.clear();
        ChangePoolScore(0, 0);
    }
    // Skipped bouts are still to fence: they count as remaining.
    m.NumBouts = QString::number(toGo);
    if (competition::Counts().BoutListIndex == 0 && toGo > 0 && !m.ToGo.Empty()) m.ToGo.Selected = 0;
    ShowNextBouts();
    if (MainModule().RestoringStatus)
        MainModule().RestoringStatus = false;
    else
        engine::SaveStatus(QStringLiteral("status"));
    engine::RaiseBoutChange({BoutPart::Progress});
    ColorPoolSheet();
    MarkPreviousBout();
    activating_ = false;
    Mirror();
}

void PoolSheet::ShowListView() {
    PoolSheetModel& m = model_;
    const PoolProgress& p = Progress();
    if (!m.Skipped.Empty() && p.SkippedListShown) {
        m.SkippedInFront = true;
        m.ListCaption = QStringLiteral("Skipped Bouts");
        m.SkippedCaption = QStringLiteral("Show 'To Go'");
        if (p.SkippedListIndex < m.Skipped.Count()) ChooseBout(true, p.SkippedListIndex);
        m.SkipBoutEnabled = false;
        return;
    }
    m.SkippedInFront = false;
    m.ListCaption = QStringLiteral("Bouts to Go");
    m.SkippedCaption = QStringLiteral("Show Skipped");
    if (m.Skipped.Empty()) Progress().SkippedListShown = false;
    if (m.ToGo.Count() > 1) {
        m.SkipBoutEnabled = true;
        if (competition::Counts().BoutListIndex < m.ToGo.Count()) m.ToGo.Selected = competition::Counts().BoutListIndex;
    }
    if (m.ToGo.Empty()) {
        board::ShowFencers(0, 0);
    } else {
        ChooseBout(false, m.ToGo.Selected >= 0 && m.ToGo.Selected < m.ToGo.Count() ? m.ToGo.Selected : 0);
    }
}

void PoolSheet::MarkPreviousBout() {
    const PoolProgress& p = Progress();
    const int right = p.PrevBoutFencers[0];
    const int left = p.PrevBoutFencers[1];
    if (right == 0 || left == 0) {
        // No bout fenced yet in this pool: nothing an earlier pool left is shown as its last.
        model_.PrevBout.clear();
        model_.PrevScore.clear();
        Mirror();
        return;
    }
    model_.PrevBout = QString::number(right) + QStringLiteral(" vs ") + QString::number(left);
    model_.PrevScore =
        QString::number(p.PrevBoutScores[0]) + QStringLiteral(" - ") + QString::number(p.PrevBoutScores[1]);
    const auto inGrid = [this](int n) { return n >= 1 && n <= rows_; };
    const auto& fencers = Competition().Fencers;
    if (inGrid(right) && inGrid(left) && fencers[right - 1].Withdrawn == 0 && fencers[left - 1].Withdrawn == 0) {
        Cell(right, left).Ground = Shade::PreviousRight;
        Cell(left, right).Ground = Shade::PreviousLeft;
    }
    Mirror();
}

void PoolSheet::Done() {
    // A refused score anywhere in the pool keeps the sheet up, the cell focused (its own check
    // names the limit when the focus leaves it).
    const int size = PoolSize();
    for (int c = 1; c <= size; ++c)
        for (int r = 1; r <= size; ++r)
            if (!CellAcceptable(r, c)) {
                Focus(SheetControl::Cell, r, c);
                return;
            }
    engine::View().PointAtStartButton();
    engine::SaveStatus(QStringLiteral("status"));
    engine::RaiseBoutChange({BoutPart::Progress});
    Board().SetCommandSlider(4);
    BoardFocus().Flags.SheetOpen = false;
    FlushKeys();
    engine::CheckBoutComplete();
    ColorPoolSheet();
    Hide();
    StartMainAppTimer();
}

void PoolSheet::SelectToGoFirst() {
    // The first bout this strip may fence: one with a fencer out on the partner strip is not.
    const std::vector<QString>& entries = model_.ToGo.Entries;
    for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
        const std::optional<BoutPair> pair = ParseEntry(entries[i]);
        if (!pair || !PartnerHasFencer(pair->Right, pair->Left)) return ChooseBout(false, i);
    }
}

void PoolSheet::ReloadSkipped() {
    PoolSheetModel& m = model_;
    if (!m.Skipped.Empty())
        prompter_.Tell(QStringLiteral("Reloaded All Previously Skipped Bouts"), QStringLiteral("Reload Skipped Bouts"));
    while (!m.Skipped.Empty()) {
        const QString entry = m.Skipped.Entries.front();
        m.Skipped.Entries.erase(m.Skipped.Entries.begin());
        m.Skipped.Selected = -1;
        m.ToGo.Entries.push_back(entry);
        MarkBoutList(entry);
    }
    engine::SaveStatus(QStringLiteral("status"));
    m.SkippedEnabled = false;
    SelectToGoFirst();
}

void PoolSheet::SkipThisBout() {
    PoolSheetModel& m = model_;
    QString taken;
    // The bout skipped is the one up on this strip; the selection may lie elsewhere (on a bout out
    // on the partner strip, or behind the bout the sheet put up).
    const int current = competition::Counts().CurrentPoolBout;
    const bool currentInOrder = current >= 1 && current <= BoutTotal();
    const auto up = currentInOrder ? std::find(m.ToGo.Entries.begin(), m.ToGo.Entries.end(),
                                               EntryText(Order()[current - 1][kRight], Order()[current - 1][kLeft]))
                                   : m.ToGo.Entries.end();
    const int at = up != m.ToGo.Entries.end() ? static_cast<int>(up - m.ToGo.Entries.begin()) : m.ToGo.Selected;
    if (at >= 0 && at < m.ToGo.Count()) {
        taken = m.ToGo.Entries[at];
        m.ToGo.Entries.erase(m.ToGo.Entries.begin() + at);
        m.ToGo.Selected = -1;
    }
    if (m.ToGo.Empty()) {
        board::ShowFencers(0, 0);
        m.NowRt.clear();
        m.NowLt.clear();
    }
    if (!taken.isEmpty()) m.Skipped.Entries.push_back(taken);
    SelectToGoFirst();
    m.SkippedEnabled = !m.Skipped.Empty();
    MarkBoutList(taken);
    engine::SaveStatus(QStringLiteral("status"));
    if (!m.Skipped.Empty() && m.ToGo.Empty()) ReloadSkipped();
    Focus(SheetControl::Done);
}

void PoolSheet::ToggleSkipped() {
    PoolSheetModel& m = model_;
    PoolProgress& p = Progress();
    p.SkippedListShown = !p.SkippedListShown;
    if (p.SkippedListShown) {
        m.SkippedInFront = true;
        m.ListCaption = QStringLiteral("Skipped Bouts");
        m.SkippedCaption = QStringLiteral("Show 'To Go'");
        if (!m.Skipped.Empty()) ChooseBout(true, 0);
        m.SkipBoutEnabled = false;
    } else {
        m.SkippedInFront = false;
        m.ListCaption = QStringLiteral("Bouts to Go");
        m.SkippedCaption = QStringLiteral("Show Skipped");
        if (m.ToGo.Count() > 1) m.SkipBoutEnabled = true;
        // The last bout to go is put up again, not blanked.
        if (m.ToGo.Empty())
            board::ShowFencers(0, 0);
        else
            SelectToGoFirst();
    }
    Mirror();
    LetWindowsCatchUp();
}

void PoolSheet::FiveMinutes() {
    engine::OpenFiveMinuteBreak();
}

void PoolSheet::Withdraw(int row) {
    if (row < 0 || row >= PoolSize() || model_.Rows[row].Name.isEmpty()) return;
    FencerRecord& fencer = Competition().Fencers[row];
    if (Competition().FencerCount < 2) {
        Ask(QStringLiteral("There is only one fencer left"), QString(), QStringLiteral(" "), QStringLiteral("Remove"));
        return;
    }
    if (Ask(QStringLiteral("Do you really want to remove ") + fencer.DisplayName + QStringLiteral(" from the pool?"),
            QStringLiteral("Yes"), QStringLiteral("No"), QStringLiteral("Remove")) == 2)
        return;
    fencer.Withdrawn = -1;
    if (Ask(QStringLiteral("Is this removal a Black Card? "), QStringLiteral("Yes"), QStringLiteral("No"),
            QStringLiteral("Issue Black Card?")) == 1)
        fencer.BlackCard = -1;
    RemoveFencer(row);
    int right = 0;
    int left = 0;
    if (competition::Counts().CurrentPoolBout >= 1 &&
        competition::Counts().CurrentPoolBout <= competition::Counts().PoolBoutTotal) {
        right = Order()[competition::Counts().CurrentPoolBout - 1][kRight];
        left = Order()[competition::Counts().CurrentPoolBout - 1][kLeft];
        if (Link().On() && !Link().ProtocolOn()) Link().SyncToMatch(competition::Counts().CurrentPoolBout - 1);
    }
    // Nothing left to fence: the board is blanked.
    board::ShowFencers(right, left);
    ChangePoolScore(0, 0);
}

void PoolSheet::Escape() {
    if (model_.UndoEnabled) Back();
}

}  // namespace kaq::pool
