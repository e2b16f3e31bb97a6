#include <QCoreApplication>
#include <algorithm>

#include "board/board_procedures.h"
#include "core/double_strip.h"
#include "core/kaq_state.h"
#include "core/status_store.h"
#include "core/tournament_link.h"
#include "pool/pool_sheet.h"
#include "sheets/scoreboard_calls.h"

// Setting a pool up: its bout order, the bouts of missing fencers dropped, the lists, the names
// and the first bout on the board.
namespace kaq::pool {
namespace {

bool OutOfPool(const FencerRecord& fencer) {
    return fencer.DisplayName.isEmpty() || fencer.Withdrawn != 0;
}

}  // namespace

void PoolSheet::SetUpPoolBouts() {
    competition::Counts().PoolSize = std::clamp(competition::Counts().PoolSize, 0, kMaxPoolSize);
    competition::Counts().PoolBoutTotal = std::clamp(competition::Counts().PoolBoutTotal, 0, kOrderRows - 1);

    ClearPoolSheet();
    for (int row = competition::Counts().PoolSize; row < rows_; ++row) ClearPoolRow(row);
    if (MainModule().RestoringStatus)
        FillPoolSheetFromBouts();
    else
        BuildOrder();
    DropMissingFencers();
    FillLists();

    auto& fencers = Competition().Fencers;
    for (int i = 0; i < competition::Counts().PoolSize; ++i) model_.Rows[i].Name = fencers[i].DisplayName;
    for (int i = 0; i < competition::Counts().PoolSize; ++i) {
        if (fencers[i].Withdrawn == 0) continue;
        model_.Rows[i].Name.clear();
        ClearPoolRow(i);
    }

    // The first bout: on a restore the bout that was current, when it is still to fence;
    // otherwise the first open row from the list position on. CurrentPoolBout is always the
    // bout's row + 1.
    const OrderTable& order = Order();
    const int total = competition::Counts().PoolBoutTotal;
    const int restored = competition::Counts().CurrentPoolBout;
    int first = -1;
    if (MainModule().RestoringStatus && restored >= 1 && restored <= total && IsOpen(order[restored - 1]))
        first = restored - 1;
    for (int row = std::clamp(competition::Counts().BoutListIndex, 0, total); first < 0 && row < total; ++row)
        if (IsOpen(order[row])) first = row;
    competition::Counts().CurrentPoolBout = first >= 0 ? first + 1 : total + 1;

    if (first >= 0 && Link().On()) {
        model_.RefName = Link().PutMatchOnStrip(first);
        Link().SyncToMatch(first);
    }
    // A bout a partner strip serves for its master, fenced before a restart, waits for its Make
    // Final as it did: the pool stays, and its sheet comes up with Make Final.
    const bool servedBoutFenced =
        first < 0 && MainModule().RestoringStatus && DoubleStripLink().Serving() && total >= 1;
    // Under the Cyrano protocol the pool is the bout the server showed. Fenced before a restart, it
    // stays on the strip as its end left it, its sheet up, until the server shows the next one:
    // the link reports it, and answers the server with its result.
    const bool linkBoutFenced = first < 0 && MainModule().RestoringStatus && Link().ProtocolOn() && total >= 1;
    if (first >= 0) {
        board::ShowFencers(order[first][kRight], order[first][kLeft]);
        sheets::ShowResetCaption(QStringLiteral("Next"));
        Competition().CompetitionMode = CompetitionMode::Pool;
    } else if (servedBoutFenced || linkBoutFenced) {
        board::ShowFencers(0, 0);
        if (linkBoutFenced) sheets::ShowResetCaption(QStringLiteral("Next"));
        Competition().CompetitionMode = CompetitionMode::Pool;
    } else {
        board::ShowFencers(0, 0);
        sheets::ShowResetCaption(QStringLiteral("Reset"));
        Competition().CompetitionMode = CompetitionMode::SingleBout;
    }
    sheets::LockToPool();
    Mirror();
    if (servedBoutFenced || linkBoutFenced ||
        (!DoubleStripLink().Serving() && Competition().FencerCount > 2 && !Link().ProtocolOn()))
        Show();
}

void PoolSheet::BuildOrder() {
    PoolProgress& p = Progress();
    OrderTable& order = Order();
    // Rows not filled below must not keep an earlier pool's bouts.
    order = {};
    const int total = competition::Counts().PoolBoutTotal;
    if (competition::Counts().FencerListSource != QLatin1String("KAQ")) {
        int decided = 0;
        int refused = 0;
        for (int i = 0; i < total; ++i) {
            if (Link().On() && !Link().TakeUpMatch(i)) {
                order[i][kRight] = order[i][kLeft] = -1;
                ++decided;
                continue;
            }
            const int k = i - decided;
            const std::optional<BoutPair> pair =
                k < p.ImportedOrder.size() ? ParseEntry(p.ImportedOrder[k]) : std::nullopt;
            if (!pair || pair->Right > competition::Counts().PoolSize || pair->Left > competition::Counts().PoolSize) {
                ++refused;
                continue;
            }
            order[i][kRight] = static_cast<std::int16_t>(pair->Right);
            order[i][kLeft] = static_cast<std::int16_t>(pair->Left);
        }
        if (refused > 0)
            prompter_.Tell(QStringLiteral("%1 of the bouts received are not bouts of this pool of %2 and are left out.")
                               .arg(refused)
                               .arg(competition::Counts().PoolSize),
                           QStringLiteral("Pool Bout Order"));
        return;
    }
    const QString name = BoutOrderFileName(competition::Counts().PoolSize);
    const BoutOrderRead read =
        ReadBoutOrderFile(orderFolder_ + QLatin1Char('/') + name, competition::Counts().PoolSize);
    if (!read.Error.isEmpty()) {
        prompter_.Tell(QStringLiteral("The bout order of a pool of %1 could not be read from %2: %3. No bout is put "
                                      "on the board.")
                           .arg(competition::Counts().PoolSize)
                           .arg(name, read.Error),
                       QStringLiteral("Pool Bout Order"));
        return;
    }
    const int rows = std::min<int>(total, static_cast<int>(read.Pairs.size()));
    for (int i = 0; i < rows; ++i) {
        order[i][kRight] = static_cast<std::int16_t>(read.Pairs[i].Right);
        order[i][kLeft] = static_cast<std::int16_t>(read.Pairs[i].Left);
    }
}

void PoolSheet::DropMissingFencers() {
    OrderTable& order = Order();
    auto& results = CompetitionData().Pool.BoutResults;
    const auto& fencers = Competition().Fencers;
    for (int i = 0; i < competition::Counts().PoolSize; ++i) {
        if (!OutOfPool(fencers[i])) continue;
        const int n = i + 1;
        for (int row = 0; row < competition::Counts().PoolBoutTotal; ++row)
            if (order[row][kRight] == n || order[row][kLeft] == n)
                order[row][kRight] = order[row][kLeft] = order[row][kList] = 0;
        // A fencer out of the pool wins nothing and gives nobody a victory.
        for (PoolBoutRecord& bout : results)
            if (bout.LeftFencer == n || bout.RightFencer == n) bout.LeftWon = bout.RightWon = 0;
    }
}

void PoolSheet::FillLists() {
    model_.ToGo = {};
    model_.Skipped = {};
    const OrderTable& order = Order();
    for (int row = 0; row < competition::Counts().PoolBoutTotal; ++row) {
        if (!IsOpen(order[row])) continue;
        const QString entry = EntryText(order[row][kRight], order[row][kLeft]);
        if (order[row][kList] == kInBoutList) model_.ToGo.Entries.push_back(entry);
        if (order[row][kList] == kInSkippedList) model_.Skipped.Entries.push_back(entry);
    }
    Mirror();
}

}  // namespace kaq::pool
