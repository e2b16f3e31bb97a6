#include "pool/partner_result.h"

#include <algorithm>

#include "board/board_procedures.h"
#include "core/double_strip.h"
#include "core/status_store.h"
#include "core/tournament_link.h"
#include "engine/status_files.h"
#include "pool/pool_progress.h"
#include "pool/pool_sheet.h"

namespace kaq::pool {

bool TakeUpFirstOpenBout(PoolSheet& sheet) {
    const OrderTable& order = Order();
    // A bout a partner took away on a link lost since may come back fenced: it comes last.
    const std::vector<int> away = DoubleStripLink().BoutsAway();
    int next = BoutTotal();
    for (const bool passAway : {true, false})
        for (int i = 0; i < BoutTotal() && next == BoutTotal(); ++i)
            if (order[i][0] > 0 && order[i][1] > 0 &&
                !(passAway && std::find(away.begin(), away.end(), i + 1) != away.end()))
                next = i;
    competition::Counts().CurrentPoolBout = next + 1;
    if (next == BoutTotal()) return false;
    board::ShowFencers(order[next][0], order[next][1]);
    sheet.SelectInLists(order[next][0], order[next][1]);
    return true;
}

PartnerResultOutcome RecordPartnerResult(PoolSheet& sheet, const sheets::PartnerBoutResult& r, bool masterWaiting) {
    PartnerResultOutcome outcome;
    OrderTable& order = Order();
    const int row = r.Bout - 1;
    if (row < 0 || row >= BoutTotal() || order[row][0] != r.Right || order[row][1] != r.Left) return outcome;
    if (r.Right < 1 || r.Right > kMaxPoolSize || r.Left < 1 || r.Left > kMaxPoolSize) return outcome;

    outcome.Recorded = true;
    PoolSheetModel& m = sheet.Model();
    const QString entry = EntryText(r.Right, r.Left);
    const auto end = m.ToGo.Entries.begin() + std::min<int>(m.ToGo.Count(), std::max(PoolBoutsToGo(), 0));
    if (const auto it = std::find(m.ToGo.Entries.begin(), end, entry); it != end) {
        const int at = static_cast<int>(it - m.ToGo.Entries.begin());
        m.ToGo.Entries.erase(it);
        if (m.ToGo.Selected > at) --m.ToGo.Selected;
        // The list position of this strip's bout moves up with it, or the sheet would next choose
        // the entry after it: perhaps the partner's new bout.
        if (competition::Counts().BoutListIndex > at) --competition::Counts().BoutListIndex;
        m.ToGo.Selected = std::min(m.ToGo.Selected, m.ToGo.Count() - 1);
    } else if (const auto skipped = std::find(m.Skipped.Entries.begin(), m.Skipped.Entries.end(), entry);
               skipped != m.Skipped.Entries.end()) {
        // A bout skipped here and fenced there is done: it must not come back with the skipped.
        m.Skipped.Entries.erase(skipped);
        m.Skipped.Selected = -1;
        Progress().SkippedListIndex = 0;
        sheet.MarkBoutList(entry);
    }

    // The record first: writing the cells then finds the scores already in and only recounts.
    PoolBoutRecord& result = CompetitionData().Pool.BoutResults[static_cast<std::size_t>(r.Bout)];
    result.BoutNumber = static_cast<std::int16_t>(r.Bout);
    result.LeftFencer = static_cast<std::int16_t>(r.Left);
    result.RightFencer = static_cast<std::int16_t>(r.Right);
    result.LeftScore = static_cast<std::int16_t>(r.LeftScore);
    result.RightScore = static_cast<std::int16_t>(r.RightScore);
    result.LeftWon = r.LeftWon ? -1 : 0;
    result.RightWon = r.RightWon ? -1 : 0;
    const bool editable = !Link().On();
    for (const auto& [a, b, score] :
         {std::tuple{r.Right, r.Left, r.RightScore}, std::tuple{r.Left, r.Right, r.LeftScore}}) {
        if (a > sheet.Rows() || b > sheet.Rows()) continue;
        if (editable) sheet.Model().Cells[a - 1][b - 1].Locked = false;
        sheet.SetCellText(a, b, QString::number(score));
    }
    sheet.ChangePoolScore(0, 0);
    order[row][0] = order[row][1] = -1;
    m.NumBouts = QString::number(PoolBoutsToGo());

    if (masterWaiting || competition::Counts().CurrentPoolBout == r.Bout)
        outcome.MasterResumed = TakeUpFirstOpenBout(sheet);
    if (PoolBoutsToGo() == 0) {
        m.DoneEnabled = true;
        m.FinalizeEnabled = true;
        sheet.Show();
        outcome.PoolComplete = true;
    }
    sheet.ShowNextBouts();
    engine::SaveStatus(QStringLiteral("status"));
    return outcome;
}

}  // namespace kaq::pool
