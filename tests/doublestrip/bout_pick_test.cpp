/*
 * Checks which bout a master strip may hand to its partner in a pool or a tableau, which bout is
 * the master's own, and what format the partner takes for a bout type. The pool tests lay out a
 * sheet row by row, while the tableau tests build one set of facts and change it between checks,
 * so their steps depend on their order. Rows and bouts count from 1, with 0 for no bout on the
 * master, and an empty pick means nothing can go out.
 */
#include <gtest/gtest.h>

#include "doublestrip/bout_pick.h"
#include "doublestrip/partner_setup.h"

namespace kaq::doublestrip {
namespace {

// Rows not given stay 0-0, which the pickers pass over just as they do a fenced row of -1, -1.
PoolOrder Order(std::initializer_list<std::pair<int, int>> rows) {
    PoolOrder order{};
    int r = 0;
    for (auto [right, left] : rows) {
        order[r][0] = static_cast<std::int16_t>(right);
        order[r][1] = static_cast<std::int16_t>(left);
        ++r;
    }
    return order;
}

TEST(DoubleStripHandOut, PoolPicksTheFirstBoutFreeOfTheMastersFencers) {
    struct Case {
        const char* what;
        PoolOrder order;
        int total;
        int current;
        std::optional<Pick> expected;
    };
    // With the master on row 1, fencers 1 and 2 are busy: 3-4 can go out, but 2-3 and 1-3 each
    // need one of them. A current row of 0 blocks nobody, so row 1 itself is picked. A row naming
    // fencer 17 is passed over without ending the search, and row 3 is found.
    const Case cases[] = {
        {"row 2", Order({{1, 2}, {3, 4}, {5, 1}}), 3, 1, Pick{3, 4, 2}},
        {"all blocked", Order({{1, 2}, {2, 3}, {1, 3}}), 3, 1, std::nullopt},
        {"fenced and not here", Order({{1, 2}, {-1, -1}, {0, 0}}), 3, 1, std::nullopt},
        {"beyond the total", Order({{1, 2}, {3, 4}}), 1, 1, std::nullopt},
        {"master has no bout", Order({{1, 2}, {3, 4}}), 2, 0, Pick{1, 2, 1}},
        {"fencer out of range", Order({{1, 2}, {17, 4}, {3, 4}}), 3, 1, Pick{3, 4, 3}},
    };
    for (const Case& c : cases) EXPECT_EQ(PickPoolBout(c.order, c.total, c.current), c.expected) << c.what;
}

TEST(DoubleStripHandOut, TheMastersPoolBoutIsTheRowItsSheetPutUp) {
    struct Case {
        const char* what;
        PoolOrder order;
        int total;
        int current;
        std::optional<Pick> expected;
    };
    // The current row must lie within both the total and the table: a total of 500 does not make
    // row 122 readable.
    const Case cases[] = {
        {"row 2", Order({{1, 2}, {3, 4}, {5, 1}}), 3, 2, Pick{3, 4, 2}},
        {"past the last row: none chosen", Order({{1, 2}, {3, 4}}), 2, 3, std::nullopt},
        {"no row", Order({{1, 2}}), 1, 0, std::nullopt},
        {"row fenced", Order({{1, 2}, {-1, -1}}), 2, 2, std::nullopt},
        {"row not fenced here", Order({{1, 2}, {0, 0}}), 2, 2, std::nullopt},
        {"beyond the total", Order({{1, 2}, {3, 4}}), 1, 2, std::nullopt},
        {"beyond the table", Order({{1, 2}}), 500, 122, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(MasterPoolBout(c.order, c.total, c.current), c.expected) << c.what;
}

TEST(DoubleStripHandOut, PoolBoutLeftBesideTheMasters) {
    const PoolOrder order = Order({{1, 2}, {2, 3}, {-1, -1}, {3, 4}});
    // Beside 1-2, row 4 (3-4) is free; beside 2-3, rows 1 and 4 each share a fencer. A total of 3
    // leaves row 4 out.
    EXPECT_TRUE(PoolBoutLeftBeside(order, 4, 1, 2));
    EXPECT_FALSE(PoolBoutLeftBeside(order, 4, 2, 3));
    EXPECT_FALSE(PoolBoutLeftBeside(order, 3, 1, 2));
}

// Bout k fills slots 2k-2 and 2k-1, so bout 2 puts seeds 5 and 4 in slots 2 and 3. A seed above
// `fencers` becomes a bye.
TableauFacts SeededEight(int fencers) {
    TableauFacts f;
    f.TableSize = 8;
    f.MasterBout = 1;
    for (int k = 1; k <= 4; ++k) {
        static constexpr int seeds[4][2] = {{1, 8}, {5, 4}, {3, 6}, {7, 2}};
        for (int s = 0; s < 2; ++s) {
            const int seed = seeds[k - 1][s];
            f.QuarterSlots[2 * k - 2 + s] = seed <= fencers ? QString("F%1").arg(seed) : QString("- Bye");
        }
    }
    return f;
}

TEST(DoubleStripHandOut, TableauOfEight) {
    TableauFacts f = SeededEight(8);
    EXPECT_EQ(PickTableauBout(f).Bout, (Pick{5, 4, 2}));

    f = SeededEight(4);  // four fencers: every quarter-final has a bye
    EXPECT_FALSE(PickTableauBout(f).Bout);
    // With nothing to hand out, the skip number is 8, one past the final, bout 7.
    EXPECT_EQ(PickTableauBout(f).SkipNumber, 8);

    f = SeededEight(6);  // 7 and 8 byes: bout 2 is fenced
    f.MasterBout = 2;
    EXPECT_EQ(PickTableauBout(f).Bout, (Pick{3, 6, 3}));

    f = SeededEight(8);  // quarter-finals 1 and 2 decided, semi-final 5 filled
    f.Eight[1] = {1, 8, true, false};
    f.Eight[2] = {5, 4, false, true};
    // Quarter-finals 3 and 4 are marked decided too, so the search goes on to semi-final 5,
    // between the winners 1 and 4.
    f.Eight[3] = f.Eight[4] = {0, 0, true, false};
    f.SemiSlots = {"F1", "F4", "", ""};
    f.MasterBout = 3;
    EXPECT_EQ(PickTableauBout(f).Bout, (Pick{1, 4, 5}));

    f.Eight[5] = {1, 4, true, false};
    f.Eight[6] = {3, 2, true, false};
    f.SemiSlots = {"F1", "F4", "F3", "F2"};
    f.MasterBout = 7;
    const TableauPick finalOnly = PickTableauBout(f);
    EXPECT_FALSE(finalOnly.Bout);  // the final is never handed out
    EXPECT_EQ(finalOnly.SkipNumber, 8);
}

// The quarter slots still name F5 and F4, but the numbers must come from the round of sixteen: 12
// beat 5 in bout 3 and 13 beat 4 in bout 4, so bout 2 is 12-13.
TEST(DoubleStripHandOut, TableauOfEightFedFromSixteen) {
    TableauFacts f = SeededEight(8);
    f.FedFromSixteen = true;
    f.MasterBout = 1;
    f.Sixteen[3] = {5, 12, false, true};
    f.Sixteen[4] = {13, 4, true, false};
    EXPECT_EQ(PickTableauBout(f).Bout, (Pick{12, 13, 2}));
}

TEST(DoubleStripHandOut, TableauOfSixteenSkipsByesAndDecidedBouts) {
    TableauFacts f;
    f.TableSize = 16;
    f.MasterBout = 1;
    for (int n = 1; n <= 16; ++n) f.Present[n] = true;
    EXPECT_EQ(PickTableauBout(f).Bout, (Pick{9, 8, 2}));
    f.Present[9] = false;  // seed 9 a bye
    f.Sixteen[3] = {5, 12, true, false};
    // `SixteenWinners` counts from 0 while `Sixteen` goes by bout number, so index 3 is bout 4
    // here and bout 3 in the line above. With bout 2 a bye, bout 5 is the first left.
    f.SixteenWinners[3] = "F13";  // bout 4 already has its winner
    EXPECT_EQ(PickTableauBout(f).Bout, (Pick{3, 14, 5}));
    // Each first-round bout pairs seeds adding up to 17, so without 9 to 16 each has a bye; the
    // skip number is then 9, one past the eight bouts.
    for (int n = 9; n <= 16; ++n) f.Present[n] = false;
    const TableauPick none = PickTableauBout(f);
    EXPECT_FALSE(none.Bout);
    EXPECT_EQ(none.SkipNumber, 9);
    f.TableSize = 0;
    EXPECT_EQ(PickTableauBout(f).SkipNumber, 0);
}

TEST(DoubleStripHandOut, PartnerFormatForEveryBoutType) {
    using settings::FormatOption;
    using M = CompetitionMode;
    struct Case {
        int type;
        PartnerFormat expected;
    };
    // Types 0 and 9 lie just outside the known range and must give the default format.
    const Case cases[] = {
        {1, {M::SingleBout, {}, {}}},
        {2, {M::Pool, 1, {FormatOption::Pool}}},
        {3, {M::DirectElimination, 3, {FormatOption::DE, FormatOption::ThreePeriods}}},
        {4, {M::DirectElimination, 2, {FormatOption::DE, FormatOption::TwoPeriods}}},
        {5, {M::DirectElimination, 1, {FormatOption::DE, FormatOption::BestOf3}}},
        {6, {M::Pool, 1, {FormatOption::Pool}}},
        {7, {M::Pool, 1, {FormatOption::Pool}}},
        {8, {M::DirectElimination, 2, {FormatOption::DE, FormatOption::TwoPeriods, FormatOption::Youth10}}},
        {0, {}},
        {9, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatForBoutType(c.type), c.expected) << c.type;
}

}  // namespace
}  // namespace kaq::doublestrip
