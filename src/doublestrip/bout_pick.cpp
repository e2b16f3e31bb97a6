/*
 * Finds the next bout for the partner strip by scanning a pool order or a tableau from its first
 * bout and taking the first that qualifies. The functions keep no state and change nothing: the
 * answer rests on the facts passed in, so the caller must gather those afresh for each question.
 * In a pool the master's own bout is found first, and its two fencers then tell whether another
 * bout can run beside it.
 */
#include "doublestrip/bout_pick.h"

#include <algorithm>

namespace kaq::doublestrip {
namespace {

bool Filled(const QString& slot) {
    return !slot.isEmpty() && slot != QLatin1String("- Bye");
}

// Also screens out the order's -1 and 0 marks and the 0 that Winner() gives for an undecided bout.
bool RealFencer(int n) {
    return n >= 1 && n <= 16;
}

// Bout k (1..6) of the tableau of 8: its fencers, right first.
Pick EightPair(const TableauFacts& f, int k) {
    static constexpr std::array<std::array<int, 2>, 4> kSeeds{{{1, 8}, {5, 4}, {3, 6}, {7, 2}}};
    if (k <= 4) {
        // Bout 3, for example, takes the winners of bouts 5 and 6 of the tableau of 16.
        if (f.FedFromSixteen) return {f.Sixteen[2 * k - 1].Winner(), f.Sixteen[2 * k].Winner(), k};
        return {kSeeds[k - 1][0], kSeeds[k - 1][1], k};
    }
    const int first = k == 5 ? 1 : 3;
    return {f.Eight[first].Winner(), f.Eight[first + 1].Winner(), k};
}

// Slots are counted from 0, two to a bout: bout 3 reads quarter-final slots 4 and 5, bout 6
// semi-final slots 2 and 3.
bool EightSlotsFilled(const TableauFacts& f, int k) {
    if (k <= 4) return Filled(f.QuarterSlots[2 * k - 2]) && Filled(f.QuarterSlots[2 * k - 1]);
    const int at = k == 5 ? 0 : 2;
    return Filled(f.SemiSlots[at]) && Filled(f.SemiSlots[at + 1]);
}

}  // namespace

std::optional<Pick> MasterPoolBout(const PoolOrder& order, int total, int currentBout) {
    // The clamp keeps a total that is negative or larger than the table from leading outside the
    // array.
    const int rows = std::clamp(total, 0, static_cast<int>(order.size()));
    if (currentBout < 1 || currentBout > rows) return std::nullopt;
    const int right = order[currentBout - 1][0];
    const int left = order[currentBout - 1][1];
    if (!RealFencer(right) || !RealFencer(left)) return std::nullopt;
    return Pick{right, left, currentBout};
}

std::optional<Pick> PickPoolBout(const PoolOrder& order, int total, int currentBout) {
    const int rows = std::clamp(total, 0, static_cast<int>(order.size()));
    // Zeros match no real fencer, so without a valid current row no bout is excluded.
    int mr = 0;
    int ml = 0;
    if (currentBout >= 1 && currentBout <= static_cast<int>(order.size())) {
        mr = order[currentBout - 1][0];
        ml = order[currentBout - 1][1];
    }
    const auto master = [&](int n) { return n == mr || n == ml; };
    for (int r = 0; r < rows; ++r) {
        const int right = order[r][0];
        const int left = order[r][1];
        if (!RealFencer(right) || !RealFencer(left) || master(right) || master(left)) continue;
        return Pick{right, left, r + 1};
    }
    return std::nullopt;
}

bool PoolBoutLeftBeside(const PoolOrder& order, int total, int right, int left) {
    const int rows = std::clamp(total, 0, static_cast<int>(order.size()));
    for (int r = 0; r < rows; ++r) {
        const int a = order[r][0];
        const int b = order[r][1];
        if (RealFencer(a) && RealFencer(b) && a != right && a != left && b != right && b != left) return true;
    }
    return false;
}

TableauPick PickTableauBout(const TableauFacts& f) {
    if (f.TableSize == 8) {
        for (int k = 1; k <= 6; ++k) {
            if (k == f.MasterBout || f.HeldBack[k] || f.Eight[k].Decided() || !EightSlotsFilled(f, k)) continue;
            const Pick p = EightPair(f, k);
            // Filled name slots do not prove that the feeding bouts have winners, so the numbers
            // are checked too.
            if (!RealFencer(p.Right) || !RealFencer(p.Left)) continue;
            return {p, k};
        }
        return {std::nullopt, 8};
    }
    if (f.TableSize == 16) {
        static constexpr std::array<std::array<int, 2>, 8> kSeeds{
            {{1, 16}, {9, 8}, {5, 12}, {13, 4}, {3, 14}, {11, 6}, {7, 10}, {15, 2}}};
        // A winner's name in the slot rules a bout out even when neither side is marked as having
        // won.
        for (int k = 1; k <= 8; ++k) {
            if (k == f.MasterBout || f.HeldBack[k] || f.Sixteen[k].Decided() || !f.SixteenWinners[k - 1].isEmpty())
                continue;
            const auto [right, left] = kSeeds[k - 1];
            // A seed without a fencer is a bye: there is nothing to fence.
            if (!f.Present[right] || !f.Present[left]) continue;
            return {Pick{right, left, k}, k};
        }
        return {std::nullopt, 9};
    }
    return {std::nullopt, 0};
}

}  // namespace kaq::doublestrip
