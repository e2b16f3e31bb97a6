/*
 * Keeps the expected result of each bout of a competition in a map and compares it with the bouts
 * read out of a saved status. A bout gets its score from Plan, counts as fenced once Fenced or
 * Before names where, and is then matched by Unfenced and NotRecordedOnce against the list that
 * Records builds. Fencers are matched by display name and in order, right first, so the same two
 * with sides swapped are another bout. The remaining functions read the status alone, to tell
 * which bout is up and whether a table or a competition is over.
 */
#include "schedule_model.h"

namespace kaq::doublestrip::schedule {

namespace {

QString Score(int right, int left) {
    return QStringLiteral("%1-%2").arg(right).arg(left);
}

QString Named(const RecordedBout& r) {
    return r.Right + QStringLiteral(" against ") + r.Left;
}

// The winners of the bouts of `table` that feed a bout, right then left; 0 where undecided.
std::pair<int, int> Winners(const DEBoutRecord& right, const DEBoutRecord& left) {
    return {elimination::WinnerOf(right), elimination::WinnerOf(left)};
}

}  // namespace

// Draws are taken only for a bout not yet in the map, so asking again neither changes the score
// nor shifts the later choices of the seed. The loser's score is drawn before the side that wins;
// swapping the two would change what every seed plays.
PlannedBout& Competition::Plan(const QString& right, const QString& left, ScheduleDraws& draws) {
    const auto key = std::pair{right, left};
    if (const auto it = bouts_.find(key); it != bouts_.end()) return it->second;
    PlannedBout bout;
    // With a limit of 15 the bound is 5, so the loser gets 0 to 4; with a limit of 4 it gets 0 to
    // 3, which keeps it below the winner.
    const int loser = draws.Below(limit_ > 5 ? 5 : limit_);
    if (draws.Percent(50)) {
        bout.RightScore = limit_;
        bout.LeftScore = loser;
    } else {
        bout.RightScore = loser;
        bout.LeftScore = limit_;
    }
    // The reference points into the map, and std::map leaves its elements in place when others are
    // added, so a caller can hold it while more bouts are planned.
    return bouts_[key] = bout;
}

const PlannedBout* Competition::Find(const QString& right, const QString& left) const {
    const auto it = bouts_.find(std::pair{right, left});
    return it == bouts_.end() ? nullptr : &it->second;
}

PlannedBout* Competition::Find(const QString& right, const QString& left) {
    const auto it = bouts_.find(std::pair{right, left});
    return it == bouts_.end() ? nullptr : &it->second;
}

// Replaces whatever was planned for the pair. The "before" mark is not empty, so the checks below
// treat the bout as fenced.
void Competition::Before(const QString& right, const QString& left, int rightScore, int leftScore) {
    bouts_[std::pair{right, left}] = {rightScore, leftScore, QStringLiteral("before"), false};
}

// Does nothing for a bout that was not planned.
void Competition::Fenced(const QString& right, const QString& left, const QString& strip) {
    if (PlannedBout* bout = Find(right, left)) bout->FencedOn = strip;
}

QStringList Competition::Unfenced(const std::vector<RecordedBout>& records) const {
    QStringList faults;
    std::map<std::pair<QString, QString>, int> times;
    for (const RecordedBout& r : records) {
        // The names and scores go in through a single arg call, so a percent sign followed by a
        // digit inside a name is not taken for a placeholder.
        const QString recorded = QStringLiteral("competition %1 records %2 as %3 (%4)")
                                     .arg(number_)
                                     .arg(Named(r), Score(r.RightScore, r.LeftScore), r.Where);
        // Equality with 2 reports a repeated bout once, even if it is recorded three times.
        if (++times[{r.Right, r.Left}] == 2) faults << recorded + QStringLiteral(": a second time");
        const PlannedBout* bout = Find(r.Right, r.Left);
        // A planned bout has a score before anyone fences it, so being in the map is not enough: a
        // strip must be named too.
        if (!bout || bout->FencedOn.isEmpty())
            faults << recorded + QStringLiteral(": nobody fenced it");
        else if (bout->RightScore != r.RightScore || bout->LeftScore != r.LeftScore)
            faults << recorded + QStringLiteral(": it was fenced to %1 on the %2")
                                     .arg(Score(bout->RightScore, bout->LeftScore), bout->FencedOn);
    }
    return faults;
}

// Repeats are already reported by Unfenced, so only bouts with no record at all are added here.
// Bouts planned but not fenced are passed over.
QStringList Competition::NotRecordedOnce(const std::vector<RecordedBout>& records) const {
    QStringList faults = Unfenced(records);
    for (const auto& [fencers, bout] : bouts_) {
        if (bout.FencedOn.isEmpty()) continue;
        int times = 0;
        for (const RecordedBout& r : records) times += r.Right == fencers.first && r.Left == fencers.second;
        if (times == 0)
            faults << QStringLiteral("competition %1 does not record %2 against %3, fenced to %4 on the %5")
                          .arg(number_)
                          .arg(fencers.first, fencers.second, Score(bout.RightScore, bout.LeftScore), bout.FencedOn);
    }
    return faults;
}

// Fencer numbers start at 1 and the array at 0, so number 1 reads element 0. Numbers such as 0 or
// -1, which mark no fencer, give an empty string.
QString NameOf(const StatusFileContent& status, int number) {
    if (number < 1 || number > static_cast<int>(status.Fencers.size())) return {};
    return status.Fencers[static_cast<std::size_t>(number - 1)].DisplayName;
}

std::vector<RecordedBout> Records(const StatusFileContent& s) {
    std::vector<RecordedBout> records;
    const StatusRecord& r = s.Record;
    if (r.CompetitionMode == CompetitionMode::Pool) {
        // The order is indexed from 0 and the results from 1: row 4 is PoolBoutOrder[3] and
        // BoutResults[4].
        for (int row = 1; row <= r.PoolBoutTotal && row < static_cast<int>(s.Pool.PoolBoutOrder.size()); ++row) {
            // A fenced row has -1 in place of its fencers, so who fenced has to come from the
            // result record.
            if (s.Pool.PoolBoutOrder[static_cast<std::size_t>(row - 1)][0] != -1) continue;
            const PoolBoutRecord& b = s.Pool.BoutResults[static_cast<std::size_t>(row)];
            records.push_back({NameOf(s, b.RightFencer), NameOf(s, b.LeftFencer), b.RightScore, b.LeftScore,
                               QStringLiteral("row %1").arg(row)});
        }
        return records;
    }
    if (r.CompetitionMode != CompetitionMode::DirectElimination) return records;
    using namespace elimination;
    const auto tableau = [&](const auto& bouts, int count, int size) {
        for (int k = 1; k <= count; ++k) {
            const DEBoutRecord& b = bouts[static_cast<std::size_t>(k)];
            const int right = Get(b, RightFencer);
            const int left = Get(b, LeftFencer);
            // A side numbered above the fencer count is a bye: with 10 fencers, a bout against
            // number 16 is left out even if it is decided.
            if (!Decided(b) || right < 1 || left < 1 || right > r.DEFencerCount || left > r.DEFencerCount) continue;
            records.push_back({NameOf(s, right), NameOf(s, left), Get(b, RightScore), Get(b, LeftScore),
                               QStringLiteral("bout %1 of %2").arg(k).arg(size)});
        }
    };
    // This asks for the number of fencers, not the current table size, so the bouts of the table
    // of 16 are still listed after the tableau has moved on to its table of 8.
    if (r.DEFencerCount > 8) tableau(s.DE.DE16Bouts, 8, 16);
    if (r.DETableSize == 8) tableau(s.DE.DE8Bouts, 7, 8);
    return records;
}

std::optional<std::pair<int, int>> BoutOnTheBoard(const StatusFileContent& s) {
    using namespace elimination;
    const StatusRecord& r = s.Record;
    std::pair<int, int> bout;
    if (r.CompetitionMode == CompetitionMode::Pool) {
        const int row = r.CurrentPoolBout;
        // A current bout past the total means the pool is over: with 15 bouts, 16 gives nothing.
        if (row < 1 || row > r.PoolBoutTotal) return std::nullopt;
        const auto& order = s.Pool.PoolBoutOrder[static_cast<std::size_t>(row - 1)];
        bout = {order[0], order[1]};
    } else if (r.CompetitionMode == CompetitionMode::DirectElimination && r.DETableSize == 16) {
        const int k = r.DE16BoutNumber;
        if (!Table16().IsBout(k) || Decided(s.DE.DE16Bouts[static_cast<std::size_t>(k)])) return std::nullopt;
        bout = {Table16().Bout(k).Seeds[0], Table16().Bout(k).Seeds[1]};
    } else if (r.CompetitionMode == CompetitionMode::DirectElimination && r.DETableSize == 8) {
        const int k = r.DE8BoutNumber;
        if (!Table8().IsBout(k) || Decided(s.DE.DE8Bouts[static_cast<std::size_t>(k)])) return std::nullopt;
        // A feeder of 0 marks a bout that no earlier bout of this table leads to. Its fencers are
        // then the winners of the table of 16, where bout 3 takes those of bouts 5 and 6, or the
        // seeds if there was no such table.
        const auto& feeders = Table8().Bout(k).Feeders;
        if (feeders[0] != 0)
            bout = Winners(s.DE.DE8Bouts[static_cast<std::size_t>(feeders[0])],
                           s.DE.DE8Bouts[static_cast<std::size_t>(feeders[1])]);
        else if (r.DEFencerCount > 8)
            // After a table of 16, its winners in its order.
            bout = Winners(s.DE.DE16Bouts[static_cast<std::size_t>(2 * k - 1)],
                           s.DE.DE16Bouts[static_cast<std::size_t>(2 * k)]);
        else
            bout = {Table8().Bout(k).Seeds[0], Table8().Bout(k).Seeds[1]};
    } else {
        return std::nullopt;
    }
    const int count = r.CompetitionMode == CompetitionMode::Pool ? r.PoolSize : r.DEFencerCount;
    // One check covers several cases: a pool row already fenced (-1), a feeding bout still
    // undecided (0) and a bye, such as seed 7 among six fencers.
    if (bout.first < 1 || bout.second < 1 || bout.first > count || bout.second > count) return std::nullopt;
    return bout;
}

bool AllRecorded(const StatusFileContent& s) {
    const StatusRecord& r = s.Record;
    if (r.CompetitionMode == CompetitionMode::Pool) {
        // Without this, a pool with no bouts would pass the loop below and count as finished.
        if (r.PoolBoutTotal < 1) return false;
        for (int row = 0; row < r.PoolBoutTotal; ++row)
            if (s.Pool.PoolBoutOrder[static_cast<std::size_t>(row)][0] != -1) return false;
        return true;
    }
    // For a tableau only bout 7, the last of the table of 8, is looked at. A table of 16 gives
    // false here even when complete; TableOfSixteenDone answers for that.
    return r.CompetitionMode == CompetitionMode::DirectElimination && r.DETableSize == 8 &&
           elimination::Decided(s.DE.DE8Bouts[7]);
}

// True only between the last result of the table of 16 and the change of table size to 8. Byes are
// not skipped, so they must be decided as well.
bool TableOfSixteenDone(const StatusFileContent& s) {
    const StatusRecord& r = s.Record;
    if (r.CompetitionMode != CompetitionMode::DirectElimination || r.DETableSize != 16) return false;
    for (int k = 1; k <= 8; ++k)
        if (!elimination::Decided(s.DE.DE16Bouts[static_cast<std::size_t>(k)])) return false;
    return true;
}

}  // namespace kaq::doublestrip::schedule
