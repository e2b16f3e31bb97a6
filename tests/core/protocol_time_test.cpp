#include <gtest/gtest.h>

#include "core/protocol_time.h"

namespace kaq {
namespace {

// What a value of the setting asks for: a whole number of per cent from 5 to 100, anything else
// the full length.
TEST(ProtocolTime, TheSettingIsAWholePercentageFromFiveToAHundred) {
    const struct {
        const char* text;
        int percent;
    } cases[] = {
        {"20", 20},   {"5", 5},     {"100", 100}, {" 25 ", 25}, {"4", 100},   {"0", 100},   {"-20", 100},
        {"101", 100}, {"250", 100}, {"", 100},    {"2.5", 100}, {"20%", 100}, {"abc", 100}, {"0x14", 100},
    };
    for (const auto& c : cases) EXPECT_EQ(ProtocolPercentFrom(c.text), c.percent) << '"' << c.text << '"';
    EXPECT_EQ(ProtocolPercentFrom(QByteArray()), 100) << "unset";
}

// Every timer shrinks by the same factor, so that two timers keep their order; none reaches 0.
// The lengths are computed: no clock is read.
TEST(ProtocolTime, ATimerShrinksInProportionAndNeverToNothing) {
    const struct {
        std::int64_t ms;
        int percent;
        std::int64_t scaled;
    } cases[] = {
        {5000, 20, 1000}, {41000, 20, 8200}, {3000, 20, 600},   {3000, 5, 150}, {5000, 100, 5000},
        {5000, 4, 5000},  {5000, 101, 5000}, {5000, 0, 5000},   {10, 5, 1},     {1, 50, 1},
        {0, 50, 0},       {16000, 25, 4000}, {11000, 25, 2750},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScaledProtocolMs(c.ms, c.percent), c.scaled) << c.ms << " ms at " << c.percent << " %";
    for (const int percent : {5, 20, 33, 100})
        EXPECT_LT(ScaledProtocolMs(3000, percent), ScaledProtocolMs(5000, percent)) << percent << " %";
}

}  // namespace
}  // namespace kaq
