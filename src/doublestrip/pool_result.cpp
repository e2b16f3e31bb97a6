#include "doublestrip/pool_result.h"

#include <algorithm>

#include "board/board_procedures.h"
#include "core/status_store.h"
#include "core/tournament_link.h"
#include "engine/status_files.h"
#include "pool/pool_progress.h"
#include "pool/pool_sheet.h"

namespace kaq::doublestrip {

PoolResultOutcome RecordPoolResult(pool::PoolSheet& sheet, const PartnerResult& r, bool masterWaiting) {
    PoolResultOutcome outcome;
    pool::OrderTable& order = pool::Order();
    const int row = r.Bout - 1;
    if (row < 0 || row >= pool::BoutTotal() || order[row][0] != r.Right || order[row][1] != r.Left) return outcome;
    if (r.Right < 1 || r.Right > pool::kMaxPoolSize || r.Left < 1 || r.Left > pool::kMaxPoolSize) return outcome;

    outcome.Recorded = true;
    pool::PoolSheetModel& m = sheet.Model();
    const QString entry = pool::EntryText(r.Right, r.Left);
    const auto end = m.ToGo.Entries.begin() + std::min<int>(m.ToGo.Count(), std::max(pool::PoolBoutsToGo(), 0));
    if (const auto it = std::find(m.ToGo.Entries.begin(), end, entry); it != end) {
        const int at = static_cast<int>(it - m.ToGo.Entries.begin());
        m.ToGo.Entries.erase(it);
        if (m.ToGo.Selected > at) --m.ToGo.Selected;
        // The list position of this strip's bout moves up with it, or the sheet would next choose
        // the entry after it: perhaps the partner's new bout.
        if (competition::Counts().BoutListIndex > at) --competition::Counts().BoutListIndex;
        m.ToGo.Selected = std::min(m.ToGo.Selected, m.ToGo.Count() - 1);
    }

    // The record first: writing the cells then finds the scores already in and only recounts.
    PoolBoutRecord& result = CompetitionData().Pool.BoutResults[static_cast<std::size_t>(r.Bout)];
    result.BoutNumber = static_cast<std::int16_t>(r.Bout);
    result.LeftFencer = static_cast<std::int16_t>(r.Left);
    result.RightFencer = static_cast<std::int16_t>(r.Right);
    result.LeftScore = static_cast<std::int16_t>(r.Done.Left.Score);
    result.RightScore = static_cast<std::int16_t>(r.Done.Right.Score);
    result.LeftWon = r.Done.Left.Won ? -1 : 0;
    result.RightWon = r.Done.Right.Won ? -1 : 0;
    const bool editable = !Link().On();
    for (const auto& [a, b, score] :
         {std::tuple{r.Right, r.Left, r.Done.Right.Score}, std::tuple{r.Left, r.Right, r.Done.Left.Score}}) {
        if (a > sheet.Rows() || b > sheet.Rows()) continue;
        if (editable) sheet.Model().Cells[a - 1][b - 1].Locked = false;
        sheet.SetCellText(a, b, QString::number(score));
    }
    sheet.ChangePoolScore(0, 0);
    order[row][0] = order[row][1] = -1;
    m.NumBouts = QString::number(pool::PoolBoutsToGo());

    if (masterWaiting) {
        int next = pool::BoutTotal();
        for (int i = 0; i < pool::BoutTotal(); ++i)
            if (order[i][0] > 0 && order[i][1] > 0) {
                next = i;
                break;
            }
        competition::Counts().CurrentPoolBout = next + 1;
        if (next < pool::BoutTotal()) {
            board::ShowFencers(order[next][0], order[next][1]);
            outcome.MasterResumed = true;
        }
    }
    if (pool::PoolBoutsToGo() == 0) {
        m.DoneEnabled = true;
        m.FinalizeEnabled = true;
        sheet.Show();
        outcome.PoolComplete = true;
    }
    sheet.ShowNextBouts();
    engine::SaveStatus(QStringLiteral("status"));
    return outcome;
}

}  // namespace kaq::doublestrip
