#include <algorithm>
#include <optional>
#include <vector>

#include "core/kaq_state.h"
#include "core/status_store.h"
#include "engine/time_defaults.h"
#include "pool/pool_sheet.h"

// A changed score cell into the bout's result, and the recount of touches, indicators,
// victories and places.
namespace kaq::pool {
namespace {

// A score as a cell may hold it: a whole number from 0 to the pool's touch limit, blanks
// around it allowed. Anything else (empty, a sign, a fraction, over the limit) is no score.
std::optional<int> Score(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty() || t.size() > 3) return std::nullopt;
    for (const QChar ch : t)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9')) return std::nullopt;
    const int value = t.toInt();
    if (value > engine::Parameters().PoolMaxScore) return std::nullopt;
    return value;
}

struct Standing {
    int Row = 0;
    bool Named = false;
    int V = 0;
    int Ind = 0;
    int TS = 0;
};

// Victories, then indicator, then touches scored; a row without a fencer after every fencer.
bool Above(const Standing& a, const Standing& b) {
    if (a.Named != b.Named) return a.Named;
    if (a.V != b.V) return a.V > b.V;
    if (a.Ind != b.Ind) return a.Ind > b.Ind;
    return a.TS > b.TS;
}

bool SamePlace(const Standing& a, const Standing& b) {
    return !Above(a, b) && !Above(b, a);
}

}  // namespace

bool PoolSheet::CellAcceptable(int row, int column) const {
    if (row < 1 || row > rows_ || column < 1 || column > rows_) return true;
    const ScoreCell& cell = Cell(row, column);
    // A cell the operator cannot reach holds nothing to refuse.
    return cell.Locked || !cell.Enabled || Score(cell.Text).has_value();
}

void PoolSheet::LeaveCell(int row, int column) {
    if (CellAcceptable(row, column)) return;
    Ask(QStringLiteral("Please insert a number less than or equal to %1.").arg(engine::Parameters().PoolMaxScore),
        QString(), QStringLiteral(" "), QStringLiteral("Bout Score"));
    Focus(SheetControl::Cell, row, column);
}

void PoolSheet::EditCell(int row, int column, const QString& text) {
    editing_ = true;
    SetCellText(row, column, text);
    editing_ = false;
}

void PoolSheet::ChangePoolScore(int num1, int num2) {
    if (num1 != 0 && num2 != 0) {
        auto& results = CompetitionData().Pool.BoutResults;
        int found = -1;
        for (int i = 0; i <= BoutTotal() && found < 0; ++i) {
            const PoolBoutRecord& b = results[i];
            if ((b.LeftFencer == num1 && b.RightFencer == num2) || (b.LeftFencer == num2 && b.RightFencer == num1))
                found = i;
        }
        if (found < 0) return;
        const PoolBoutRecord before = results[found];
        const auto text = [this](int row, int column) {
            return row >= 1 && row <= rows_ && column >= 1 && column <= rows_ ? Cell(row, column).Text : QString();
        };
        const std::optional<int> left = Score(text(before.LeftFencer, before.RightFencer));
        const std::optional<int> right = Score(text(before.RightFencer, before.LeftFencer));
        if (!left || !right) return;
        if (*left == before.LeftScore && *right == before.RightScore) return;

        std::int16_t leftWon = before.LeftWon;
        std::int16_t rightWon = before.RightWon;
        if (*left > *right) {
            leftWon = -1;
            rightWon = 0;
        } else if (*right > *left) {
            leftWon = 0;
            rightWon = -1;
        } else {
            const int earlier = before.LeftWon ? before.LeftFencer : before.RightWon ? before.RightFencer : 0;
            const auto name = [this](int n) {
                return n >= 1 && n <= kMaxPoolSize ? model_.Rows[n - 1].Name : QString();
            };
            const QString question = QStringLiteral("Tied Score. Is ") + name(earlier) +
                                     QStringLiteral(" still the winner") + QStringLiteral(" between ") +
                                     name(before.LeftFencer) + QStringLiteral(" and ") + name(before.RightFencer) +
                                     QStringLiteral("?");
            if (Ask(question, QStringLiteral("Yes"), QStringLiteral("No"), QStringLiteral("Who Won?")) == 2)
                std::swap(leftWon, rightWon);
            // The answer is for the tie that raised it: a cell changed meanwhile was recorded
            // by its own change.
            if (Score(text(before.LeftFencer, before.RightFencer)) != left ||
                Score(text(before.RightFencer, before.LeftFencer)) != right) {
                Recount();
                return;
            }
        }
        PoolBoutRecord& bout = results[found];
        bout.LeftWon = leftWon;
        bout.RightWon = rightWon;
        bout.LeftScore = static_cast<std::int16_t>(*left);
        bout.RightScore = static_cast<std::int16_t>(*right);
    }
    Recount();
}

void PoolSheet::Recount() {
    const int size = PoolSize();
    std::vector<int> ts(size, 0);
    std::vector<int> tr(size, 0);
    const auto named = [this](int row) { return !model_.Rows[row].Name.isEmpty(); };
    const auto score = [this](int r, int c) { return Score(Cell(r, c).Text).value_or(0); };
    // A fencer without a name (an empty slot, or taken out) counts for nobody: neither what he
    // scored nor what he received is in anyone's touches.
    for (int k = 0; k < size; ++k) {
        for (int m = 1; m <= size; ++m) {
            if (m == k + 1 || !named(m - 1) || !named(k)) continue;
            ts[m - 1] += score(m, k + 1);
            tr[k] += score(m, k + 1);
        }
    }
    for (int i = 0; i < size; ++i) {
        SheetRow& row = model_.Rows[i];
        if (named(i)) {
            row.TS = QString::number(ts[i]);
            row.TR = QString::number(tr[i]);
            row.Ind = QString::number(ts[i] - tr[i]);
        } else {
            row.TS.clear();
            row.TR.clear();
            row.Ind.clear();
        }
    }
    CalcPlaces();
}

std::array<int, kMaxPoolSize> PoolSheet::ShowVictories() {
    const auto& results = CompetitionData().Pool.BoutResults;
    std::array<int, kMaxPoolSize> victories{};
    for (int i = 1; i <= BoutTotal(); ++i) {
        const PoolBoutRecord& b = results[i];
        if (b.LeftWon && b.LeftFencer >= 1 && b.LeftFencer <= kMaxPoolSize) ++victories[b.LeftFencer - 1];
        if (b.RightWon && b.RightFencer >= 1 && b.RightFencer <= kMaxPoolSize) ++victories[b.RightFencer - 1];
    }
    for (int a = 0; a < rows_; ++a) {
        SheetRow& row = model_.Rows[a];
        row.Vs = row.Name.isEmpty() ? QString() : QString::number(victories[a]);
    }
    return victories;
}

void PoolSheet::CalcPlaces() {
    auto& competition = Competition();
    const std::array<int, kMaxPoolSize> victories = ShowVictories();

    const int size = PoolSize();
    std::vector<Standing> table;
    for (int i = 0; i < size; ++i) {
        const SheetRow& row = model_.Rows[i];
        table.push_back({i, !row.Name.isEmpty(), victories[i], row.Ind.toInt(), row.TS.toInt()});
    }
    std::stable_sort(table.begin(), table.end(), Above);
    int place = 1;
    for (int h = 0; h < size; ++h) {
        if (h > 0 && !SamePlace(table[h], table[h - 1])) place = h + 1;
        const int f = table[h].Row;
        if (competition.Fencers[f].Withdrawn == 0 && place <= competition.FencerCount + 1)
            model_.Rows[f].Pl = QString::number(place);
        competition.RankedFencers[h] = competition.Fencers[f];
    }
    // Past the pool the ranking holds empty slots, never a fencer of an earlier pool.
    for (int h = size; h < kMaxPoolSize; ++h) {
        competition.RankedFencers[h] = competition.Fencers[h];
        EmptyFencerSlot(competition.RankedFencers[h]);
    }

    const bool finished = PoolBoutsToGo() <= 0;
    model_.FinalizeEnabled = finished;
    model_.DoneEnabled = !finished;
    // The operator typing a score keeps the cell.
    if (!editing_) Focus(finished ? SheetControl::Finalize : SheetControl::Done);
    Mirror();
}

}  // namespace kaq::pool
