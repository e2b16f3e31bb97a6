/*
 * Checks that the double strip defaults are written as four quoted lines in a fixed order and read
 * back the same, and that reading keeps the items before the first bad or missing one and leaves
 * the rest empty.
 */
#include <gtest/gtest.h>

#include "doublestrip/ds_defaults.h"

namespace kaq::doublestrip {
namespace {

TEST(DoubleStripDefaults, WritesFourQuotedLinesAndReadsThemBack) {
    const DSDefaults master{true, "50110", true, true};
    EXPECT_EQ(WriteDSDefaults(master), "\"True\"\r\n\"50110\"\r\n\"1\"\r\n\"True\"\r\n");
    const DSDefaults manual{true, "50113", true, false};
    const DSDefaultsRead back = ParseDSDefaults(WriteDSDefaults(manual));
    EXPECT_EQ(back.MasterOnly, true);
    EXPECT_EQ(back.Port, "50113");
    EXPECT_EQ(back.UseDoubleStrip, true);
    EXPECT_EQ(back.AutoChoice, false);
}

TEST(DoubleStripDefaults, ReadingStopsAtTheFirstBadItem) {
    struct Case {
        QByteArray bytes;
        int itemsRead;
    };
    // A 7 is no truth value, so the third item fails and two remain. The last case shows what is
    // accepted: lower case, bare line feeds, 0 and -1 as truth values, and a port that is not a
    // number.
    const Case cases[] = {
        {"", 0},
        {"\"maybe\"\r\n\"50110\"\r\n\"1\"\r\n\"True\"\r\n", 0},
        {"\"False\"\r\n", 1},
        {"\"False\"\r\n\"50110\"\r\n\"7\"\r\n\"True\"\r\n", 2},
        {"\"False\"\r\n\"50110\"\r\n\"0\"\r\n", 3},
        {"\"false\"\n\"x\"\n\"0\"\n\"-1\"\n", 4},
    };
    for (const Case& c : cases) {
        const DSDefaultsRead r = ParseDSDefaults(c.bytes);
        const int read = (r.MasterOnly ? 1 : 0) + (r.Port ? 1 : 0) + (r.UseDoubleStrip ? 1 : 0) + (r.AutoChoice ? 1 : 0);
        EXPECT_EQ(read, c.itemsRead) << c.bytes.toStdString();
        // Read in order: no later item without every earlier one.
        EXPECT_EQ(r.MasterOnly.has_value(), read >= 1);
        EXPECT_EQ(r.Port.has_value(), read >= 2);
        // `AutoChoice` needs no check of its own: the count and these three settle whether it was
        // read.
        EXPECT_EQ(r.UseDoubleStrip.has_value(), read >= 3);
    }
}

}  // namespace
}  // namespace kaq::doublestrip
