#include <algorithm>

#include "board/board_procedures.h"
#include "core/double_strip.h"
#include "core/kaq_state.h"
#include "core/main_loop.h"
#include "core/status_store.h"
#include "core/tournament_link.h"
#include "engine/bout_actions.h"
#include "engine/bout_change_table.h"
#include "engine/bout_data.h"
#include "engine/bout_reset.h"
#include "engine/status_files.h"
#include "pool/pool_sheet.h"

// From one pool bout to the next: recording the bout just fenced and choosing the next one,
// and taking a fencer out of the pool.
namespace kaq::pool {
namespace {

// Takes the entry of `pair` out of `list`; false when the list has none.
bool TakeOut(BoutList& list, const BoutPair& pair) {
    const auto it = std::find_if(list.Entries.begin(), list.Entries.end(),
                                 [&](const QString& entry) { return ParseEntry(entry) == pair; });
    if (it == list.Entries.end()) return false;
    const int index = static_cast<int>(it - list.Entries.begin());
    list.Entries.erase(it);
    if (list.Selected == index)
        list.Selected = -1;
    else if (list.Selected > index)
        --list.Selected;
    return true;
}

}  // namespace

void PoolSheet::CompleteBout() {
    LetWindowsCatchUp();
    const auto& bout = engine::Bout();
    int leftScore = bout.ScoreLeft;
    int rightScore = bout.ScoreRight;
    if (bout.SidesFlipped) {
        std::swap(leftScore, rightScore);
        engine::FlipSides();
    }
    PoolProgress& p = Progress();
    if (!MainModule().RestoringStatus) competition::Counts().BoutListIndex = 0;
    const int row = competition::Counts().CurrentPoolBout - 1;
    // Only a bout still to fence can be recorded.
    if (row < 0 || row >= BoutTotal() || !IsOpen(Order()[row])) return;
    const int right = p.BoutRightFencer = Order()[row][kRight];
    const int left = p.BoutLeftFencer = Order()[row][kLeft];
    bool leftWon = leftScore > rightScore;
    // Equal scores need priority to decide; without it nothing is recorded.
    if (leftScore == rightScore) {
        if (!bout.Priority) return;
        leftWon = *bout.Priority == Side::Left;
    }

    PoolSheetModel& m = model_;
    const QString entry = EntryText(right, left);
    if (!TakeOut(m.ToGo, {right, left}) && TakeOut(m.Skipped, {right, left})) p.SkippedListIndex = 0;
    MarkBoutList(entry);

    CompetitionData().Pool.BoutResults[competition::Counts().CurrentPoolBout] = {
        static_cast<std::int16_t>(competition::Counts().CurrentPoolBout),
        static_cast<std::int16_t>(left),
        static_cast<std::int16_t>(right),
        static_cast<std::int16_t>(leftScore),
        static_cast<std::int16_t>(rightScore),
        static_cast<std::int16_t>(leftWon ? -1 : 0),
        static_cast<std::int16_t>(leftWon ? 0 : -1)};
    p.PrevBoutFencers = {right, left};
    p.PrevBoutScores = {rightScore, leftScore};

    // The recorded cells can be corrected by hand, unless the tournament software keeps the
    // results.
    const bool linked = Link().On();
    SetCellText(right, left, QString::number(rightScore));
    if (!linked) Cell(right, left).Locked = false;
    SetCellText(left, right, QString::number(leftScore));
    if (!linked) Cell(left, right).Locked = false;

    engine::ClearBoutState();
    engine::RaiseBoutChange({BoutPart::Names, BoutPart::Flags, BoutPart::Lamps, BoutPart::Clock, BoutPart::PCards});
    Order()[row][kRight] = Order()[row][kLeft] = -1;
    if (!Link().ProtocolOn()) Link().SendNext();

    Show();
    if (m.DoneEnabled) Focus(SheetControl::Done);
    if (m.FinalizeEnabled) Focus(SheetControl::Finalize);

    // A bout a partner took away on a link lost since may come back fenced: it comes last.
    const std::vector<int> away = DoubleStripLink().BoutsAway();
    int next = -1;
    for (const bool passAway : {true, false})
        for (int r = 0; r < BoutTotal() && next < 0; ++r)
            if (IsOpen(Order()[r]) && !PartnerHasFencer(Order()[r][kRight], Order()[r][kLeft]) &&
                !(passAway && std::find(away.begin(), away.end(), r + 1) != away.end()))
                next = r;
    competition::Counts().CurrentPoolBout = next >= 0 ? next + 1 : BoutTotal() + 1;
    p.BoutRightFencer = next >= 0 ? Order()[next][kRight] : 0;
    p.BoutLeftFencer = next >= 0 ? Order()[next][kLeft] : 0;
    model_.BoutNumber = next >= 0 ? QString::number(competition::Counts().CurrentPoolBout) : QString();

    // The double strip reads the order and the bout chosen for this strip from the pool itself.
    const HandOutAnswer answer = DoubleStripLink().BoutCompleted();
    if (answer.Wait) {
        // Nothing to fence here until the partner strip's result comes back.
        board::ShowFencers(0, 0);
        ShowNextBouts();
        return;
    }
    board::ShowFencers(p.BoutRightFencer, p.BoutLeftFencer);
    const auto chosen =
        std::find(m.ToGo.Entries.begin(), m.ToGo.Entries.end(), EntryText(p.BoutRightFencer, p.BoutLeftFencer));
    if (chosen != m.ToGo.Entries.end())
        competition::Counts().BoutListIndex = static_cast<int>(chosen - m.ToGo.Entries.begin());
    if (answer.HandOutEnded) competition::Counts().BoutListIndex = 1;
    if (!m.ToGo.Empty()) {
        if (competition::Counts().BoutListIndex < m.ToGo.Selected + 1)
            ChooseBout(false, competition::Counts().BoutListIndex);
    } else {
        ReloadSkipped();
    }
    // The sheet names the bout just put up, and what follows it.
    ShowNextBouts();
}

void PoolSheet::RemoveFencer(int fencer) {
    if (fencer < 0 || fencer >= std::clamp(competition::Counts().PoolSize, 0, kMaxPoolSize)) return;
    ClearPoolRow(fencer);
    const int n = fencer + 1;
    auto& results = CompetitionData().Pool.BoutResults;
    for (PoolBoutRecord& b : results)
        if (b.LeftFencer == n || b.RightFencer == n) b.LeftWon = b.RightWon = 0;

    OrderTable& order = Order();
    int fencers = 0;
    for (int i = 0; i < competition::Counts().PoolSize; ++i) {
        if (!model_.Rows[i].Name.isEmpty()) {
            ++fencers;
            continue;
        }
        for (int row = 0; row < BoutTotal(); ++row)
            if (order[row][kRight] == i + 1 || order[row][kLeft] == i + 1) order[row][kRight] = order[row][kLeft] = 0;
    }
    Competition().FencerCount = fencers;
    ShowVictories();

    competition::Counts().CurrentPoolBout = 0;
    FillLists();
    // The bout out on the partner strip, and any other of its fencers, is not this strip's.
    for (int row = 0; row < BoutTotal() && competition::Counts().CurrentPoolBout == 0; ++row)
        if (IsOpen(order[row]) && (order[row][kList] == kInBoutList || order[row][kList] == kInSkippedList) &&
            !PartnerHasFencer(order[row][kRight], order[row][kLeft]))
            competition::Counts().CurrentPoolBout = row + 1;
    model_.NumBouts = QString::number(PoolBoutsToGo());
    engine::ClearBoutState();
    engine::RaiseBoutChange({BoutPart::Flags, BoutPart::Lamps, BoutPart::Clock, BoutPart::PCards, BoutPart::Names});
    if (competition::Counts().BoutListIndex == 0 && PoolBoutsToGo() > 0 && !model_.ToGo.Empty()) ChooseBout(false, 0);
    ShowNextBouts();
    if (Link().ProtocolOn()) {
        Link().SendInfo('E');
        Link().AwaitAssignment(true);
    }
}

}  // namespace kaq::pool
