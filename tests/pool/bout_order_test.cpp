// The bout order as the installed files and the bout lists hold it.
#include <gtest/gtest.h>

#include "pool/bout_order.h"

namespace kaq::pool::test {
namespace {

// The name is the pool size followed by a two-digit variant, which is 00 when none is given. A
// pool of 10 therefore gives 1000, and variant 1 of a pool of 12 gives 1201.
TEST(BoutOrderTest, FileNamesFollowThePoolSizeAndVariant) {
    EXPECT_EQ(BoutOrderFileName(5), "poolorder500.kaq");
    EXPECT_EQ(BoutOrderFileName(10), "poolorder1000.kaq");
    EXPECT_EQ(BoutOrderFileName(12, 1), "poolorder1201.kaq");
}

// Both halves must be different whole numbers from 1 to 16. 3-1-2 is refused because what follows
// its first dash, 1-2, is not a number.
TEST(BoutOrderTest, EntriesSplitAtTheFirstDashIntoTwoFencers) {
    struct Case {
        const char* entry;
        std::optional<BoutPair> pair;
    };
    const Case cases[] = {
        {"12-3", BoutPair{12, 3}}, {"3-1", BoutPair{3, 1}}, {"16-15", BoutPair{16, 15}}, {"3-", std::nullopt},
        {"-3", std::nullopt},      {"a-b", std::nullopt},   {"3-3", std::nullopt},       {"17-1", std::nullopt},
        {"0-2", std::nullopt},     {"3-1-2", std::nullopt}, {"31", std::nullopt},        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseEntry(c.entry), c.pair) << c.entry;
    EXPECT_EQ(EntryText(12, 3), "12-3");
}

TEST(BoutOrderTest, AFileIsTakenWholeOrRefusedWithItsReason) {
    struct Case {
        const char* name;
        QByteArray text;
        int poolSize;
        std::vector<BoutPair> pairs;  // empty: refused
        const char* reason;           // part of the reason
    };
    // A pool of three has 3 * 2 / 2 = 3 bouts, so a whole file is these three pairs, each number
    // kept on the side where the file has it.
    const std::vector<BoutPair> three{{2, 3}, {1, 3}, {1, 2}};
    // In the odd count, the lone last 1 makes no pair, so 2 of the 3 bouts are reported. A pair
    // counts as met twice in either order: 3,2 repeats 2,3. The huge number does not fit a 32-bit
    // int and must be quoted back as it was read, not wrapped into some valid fencer.
    const Case cases[] = {
        {"commas and line ends", "2,3\r\n1,3\r\n1,2\r\n", 3, three, ""},
        {"blanks, tabs and bare LF", "2 3\t1 3\n 1   2", 3, three, ""},
        {"what follows the last bout is not read", "2,3,1,3,1,2,9,x", 3, three, ""},
        {"short", "2,3,1,3", 3, {}, "2 of the 3 bouts"},
        {"empty", "", 3, {}, "0 of the 3 bouts"},
        {"odd count", "2,3,1,3,1", 3, {}, "2 of the 3 bouts"},
        {"not a number", "2,3,1,x,1,2", 3, {}, "\"x\""},
        {"fencer outside the pool", "2,3,1,4,1,2", 3, {}, "bout 2 (1-4)"},
        {"fencer against himself", "2,2,1,3,1,2", 3, {}, "bout 1 (2-2)"},
        {"a pair met twice", "2,3,3,2,1,2", 3, {}, "bout 2 (3-2)"},
        {"a huge number", "2,3,1,99999999999,1,2", 3, {}, "\"99999999999\""},
        {"no pool of one", "1,1", 1, {}, "no bout order"},
    };
    for (const Case& c : cases) {
        const BoutOrderRead read = ParseBoutOrder(c.text, c.poolSize);
        EXPECT_EQ(read.Pairs, c.pairs) << c.name;
        // Pairs and reason exclude each other: a refused file hands over no pairs, not even the
        // good ones read before the fault.
        EXPECT_EQ(read.Error.isEmpty(), !c.pairs.empty()) << c.name << ": " << read.Error.toStdString();
        EXPECT_TRUE(read.Error.contains(QLatin1String(c.reason))) << c.name << ": " << read.Error.toStdString();
    }
}

TEST(BoutOrderTest, AMissingFileIsAReasonNotACrash) {
    const BoutOrderRead read = ReadBoutOrderFile("/nonexistent/poolorder500.kaq", 5);
    EXPECT_TRUE(read.Pairs.empty());
    EXPECT_FALSE(read.Error.isEmpty());
}

}  // namespace
}  // namespace kaq::pool::test
