/*
 * Keeps the two lists of open bouts, the order table and the board in step. A choice passes
 * through ChooseBout, which looks up the entry's row with FindRow, makes it the current pool bout,
 * shows its fencers, refills the next-bout panel and saves the status. Lists and captions live in
 * the sheet's model, while the current bout and the list indexes live in the shared counts and
 * progress, so both sides must change together. The partner strip's bout is asked for afresh
 * through PartnerOut each time, which keeps its fencers off this strip for as long as its row is
 * open.
 */
#include <algorithm>

#include "board/board_procedures.h"
#include "core/double_strip.h"
#include "core/kaq_state.h"
#include "core/status_store.h"
#include "core/tournament_link.h"
#include "engine/status_files.h"
#include "pool/pool_sheet.h"

// The two bout lists (to go, skipped), the bout on the strip that their selection makes, the
// skip command and the next-bout panel.
namespace kaq::pool {
namespace {

// Fencer numbers start at 1 and the table at 0, so fencer 3 is Fencers[2]; a 0 for "nobody" gives
// an empty name.
QString NameOf(int fencer) {
    return fencer >= 1 && fencer <= kMaxPoolSize ? Competition().Fencers[fencer - 1].DisplayName : QString();
}

// Compares parsed pairs, so an entry that does not parse matches nothing. Sides count: "3-1" does
// not match the pair 1, 3.
bool Holds(const BoutList& list, const BoutPair& pair) {
    return std::any_of(list.Entries.begin(), list.Entries.end(),
                       [&](const QString& entry) { return ParseEntry(entry) == pair; });
}

// The bout out on the partner strip; none once its row is no longer open: its result is in and
// its fencers are free here.
SheetBout PartnerOut() {
    const SheetBout partner = DoubleStripLink().PartnerBout();
    // Partner rows count from 1; the range test must come first because the row then indexes the
    // order table.
    const bool open = partner.Row >= 1 && partner.Row <= kOrderRows && IsOpen(Order()[partner.Row - 1]);
    return open ? partner : SheetBout{};
}

}  // namespace

// Sides count here too: a search for 3, 1 passes over a row holding 1, 3. The result is
// zero-based, one less than the bout number, and a decided row is no longer found because its
// fencers have been overwritten with -1.
int PoolSheet::FindRow(int right, int left) const {
    const OrderTable& order = Order();
    for (int i = 0; i < BoutTotal(); ++i)
        if (order[i][kRight] == right && order[i][kLeft] == left) return i;
    return -1;
}

bool PoolSheet::PartnerHasFencer(int a, int b) const {
    const SheetBout partner = PartnerOut();
    // Numbers below 1, as in a cancelled or decided row, are not busy, whatever the partner's
    // fields hold.
    const auto busy = [&](int n) { return n > 0 && (n == partner.Right || n == partner.Left); };
    return busy(a) || busy(b);
}

// Notes in the bout's order row which list now holds it, then returns the sheet to the to-go list
// if nothing is skipped. A bout in neither list keeps its old mark; that is the case when
// CompleteBout calls this after taking the entry out, and then only the second half has an effect.
void PoolSheet::MarkBoutList(const QString& bout) {
    if (const std::optional<BoutPair> pair = ParseEntry(bout)) {
        OrderTable& order = Order();
        for (OrderRow& row : order) {
            if (row[kRight] != pair->Right || row[kLeft] != pair->Left) continue;
            if (Holds(model_.ToGo, *pair)) row[kList] = kInBoutList;
            if (Holds(model_.Skipped, *pair)) row[kList] = kInSkippedList;
            break;
        }
    }
    if (model_.Skipped.Empty()) {
        model_.SkippedInFront = false;
        model_.ListCaption = QStringLiteral("Bouts to Go");
        model_.SkippedCaption = QStringLiteral("Show Skipped");
        model_.SkippedEnabled = false;
        // SkipBout and ShowNextBouts pick their list by this flag, so leaving it set would have
        // them work on the empty skipped list.
        Progress().SkippedListShown = false;
        if (model_.ToGo.Count() > 1) {
            model_.SkipBoutEnabled = true;
        } else if (model_.ToGo.Empty()) {
            // With one bout left the board keeps it: the callers put it up.
            board::ShowFencers(0, 0);
        }
    }
    Mirror();
}

// Fills three pairs of name boxes, from the order table while the double strip is linked and
// otherwise from the list in front. The boxes are cleared first, so a place without a bout goes
// blank instead of keeping old names.
void PoolSheet::ShowNextBouts() {
    PoolSheetModel& m = model_;
    for (QString* box : {&m.NowRt, &m.NowLt, &m.NextRt, &m.NextLt, &m.HoleRt, &m.HoleLt}) box->clear();
    const OrderTable& order = Order();
    const int current = competition::Counts().CurrentPoolBout;
    // The current bout can be 0 or one past the last bout when none is chosen, so it is checked
    // before current - 1 is used as an index.
    const bool currentInOrder = current >= 1 && current <= kOrderRows;

    if (DoubleStripLink().LinkActive()) {
        m.OnCaption = QStringLiteral("This Strip:");
        m.NextCaption = QStringLiteral("Double Strip:");
        m.HoleCaption = QStringLiteral("Next Up:");
        const SheetBout partner = PartnerOut();
        if (partner.Row > 0) {
            m.NextRt = NameOf(order[partner.Row - 1][kRight]);
            m.NextLt = NameOf(order[partner.Row - 1][kLeft]);
        }
        const auto freeOf = [](const OrderRow& row, std::initializer_list<int> busy) {
            const auto taken = [&](int n) { return std::find(busy.begin(), busy.end(), n) != busy.end(); };
            return IsOpen(row) && !taken(row[kRight]) && !taken(row[kLeft]);
        };
        const auto firstFreeOf = [&](std::initializer_list<int> busy) {
            for (int k = 0; k < BoutTotal(); ++k)
                if (freeOf(order[k], busy)) return k;
            return -1;
        };
        // This strip's bout: the current one, unless the partner fences it or one of its fencers;
        // then the first this strip may fence.
        int own = -1;
        // If the partner fences 3-1 and the current bout is 1-4, fencer 1 is taken and the first
        // open bout without 3 and 1 is shown instead, say 4-2. Only the panel changes;
        // CurrentPoolBout stays as it is.
        if (currentInOrder && IsOpen(order[current - 1]))
            own = freeOf(order[current - 1], {partner.Right, partner.Left})
                      ? current - 1
                      : firstFreeOf({partner.Right, partner.Left});
        const int ownRight = own >= 0 ? order[own][kRight] : 0;
        const int ownLeft = own >= 0 ? order[own][kLeft] : 0;
        m.NowRt = NameOf(ownRight);
        m.NowLt = NameOf(ownLeft);
        // Fencers of both strips are ruled out. With four different fencers busy, a pool of five
        // has only one left and these boxes stay blank; it takes six to fill them.
        if (const int hole = firstFreeOf({partner.Right, partner.Left, ownRight, ownLeft}); hole >= 0) {
            m.HoleRt = NameOf(order[hole][kRight]);
            m.HoleLt = NameOf(order[hole][kLeft]);
        }
        Mirror();
        return;
    }

    m.OnCaption = QStringLiteral("On Strip Now:");
    m.NextCaption = QStringLiteral("Next:");
    m.HoleCaption = QStringLiteral("Followed By:");
    const BoutList& list = Progress().SkippedListShown ? m.Skipped : m.ToGo;
    if (!list.Empty()) {
        // The selection may be -1 or past the end after entries were removed; the first entry then
        // counts as the one on the strip.
        const int s = list.Selected >= 0 && list.Selected < list.Count() ? list.Selected : 0;
        // Finds the first two entries other than the selected one, counted from the top and not
        // from the selection: with four entries and s = 2, x becomes 0 and y becomes 1.
        int x = -1;
        int y = -1;
        for (int i = 0; i < list.Count(); ++i) {
            if (i == s) continue;
            if (x < 0) {
                x = i;
            } else if (y < 0) {
                y = i;
                break;
            }
        }
        const auto fill = [&](int index, QString& right, QString& left) {
            // An index still at -1 means the list is too short for this place, and its boxes stay
            // cleared.
            if (index < 0) return;
            if (const auto pair = ParseEntry(list.Entries[index])) {
                right = NameOf(pair->Right);
                left = NameOf(pair->Left);
            }
        };
        fill(s, m.NowRt, m.NowLt);
        fill(x, m.NextRt, m.NextLt);
        fill(y, m.HoleRt, m.HoleLt);
    }
    Mirror();
}

// Makes a list entry the bout on the strip. An index outside the list changes nothing, so callers
// may pass a stored index without checking it first.
void PoolSheet::ChooseBout(bool skippedList, int index) {
    BoutList& list = skippedList ? model_.Skipped : model_.ToGo;
    if (index < 0 || index >= list.Count()) return;
    const std::optional<BoutPair> pair = ParseEntry(list.Entries[index]);
    // A bout with a fencer out on the partner strip is not this strip's: choosing it changes
    // nothing, so the board's bout stays the current one and its result goes into its own row.
    if (pair && !MainModule().RestoringStatus && PartnerHasFencer(pair->Right, pair->Left)) {
        Mirror();
        return;
    }
    list.Selected = index;
    Mirror();
    // While a status is being restored only the selection is set; going on would overwrite the
    // restored bout and indexes and save the status in the middle of the restore.
    if (MainModule().RestoringStatus) return;
    PoolProgress& progress = Progress();
    (skippedList ? progress.SkippedListIndex : competition::Counts().BoutListIndex) = index;
    const int row = pair ? FindRow(pair->Right, pair->Left) : -1;
    if (row >= 0) board::ShowFencers(pair->Right, pair->Left);
    // An entry without a row puts the current bout past the end, 16 in a pool of six with its 15
    // bouts, and CompleteBout then records nothing.
    competition::Counts().CurrentPoolBout = row >= 0 ? row + 1 : BoutTotal() + 1;
    model_.BoutNumber = QString::number(competition::Counts().CurrentPoolBout);
    ShowNextBouts();
    engine::SaveStatus(QStringLiteral("status"));
    // Sends the zero-based row, so bout 5 goes out as 4.
    if (Link().On() && !Link().SteppingTheServer() && row >= 0) Link().SyncToMatch(row);
}

// Moves the selection and the stored index to a bout without choosing it: board, current bout and
// saved status stay untouched. The to-go list is searched first, and a bout found in neither list
// leaves both selections alone.
void PoolSheet::SelectInLists(int right, int left) {
    const QString entry = EntryText(right, left);
    PoolProgress& progress = Progress();
    for (BoutList* list : {&model_.ToGo, &model_.Skipped}) {
        const auto at = std::find(list->Entries.begin(), list->Entries.end(), entry);
        if (at == list->Entries.end()) continue;
        const bool skippedList = list == &model_.Skipped;
        list->Selected = static_cast<int>(at - list->Entries.begin());
        (skippedList ? progress.SkippedListIndex : competition::Counts().BoutListIndex) = list->Selected;
        progress.SkippedListShown = skippedList;
        break;
    }
    Mirror();
}

// Steps to the next entry of the list in front; the skipped-over bout stays in its list. False
// means only that this list was empty.
bool PoolSheet::SkipBout() {
    BoutList& list = Progress().SkippedListShown ? model_.Skipped : model_.ToGo;
    if (list.Empty()) {
        list.Selected = -1;
        Mirror();
        return false;
    }
    // Wraps at the end: with three entries, selection 2 goes to 0. No selection (-1) also leads to
    // 0.
    const int next = list.Selected < list.Count() - 1 ? list.Selected + 1 : 0;
    ChooseBout(&list == &model_.Skipped, next);
    return true;
}

}  // namespace kaq::pool
