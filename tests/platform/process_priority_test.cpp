/*
 * Checks the mapping between priority classes and nice values in both directions, and that the
 * process can set the class it already has.
 */
#include <gtest/gtest.h>

#include "platform/process_priority.h"

namespace kaq::platform {
namespace {

TEST(ProcessPriority, EveryClassHasANiceValueThatReadsBackAsTheSameClass) {
    const int classes[] = {kPriorityIdle,        kPriorityBelowNormal, kPriorityNormal,
                           kPriorityAboveNormal, kPriorityHigh,        kPriorityRealtime};
    // Nice values end at 19 and a lower one means more priority, so 20 lets the first class pass.
    int previousNice = 20;
    for (int c : classes) {
        const int nice = NiceForClass(c);
        EXPECT_LT(nice, previousNice) << "classes are ordered from lowest to highest";
        EXPECT_EQ(ClassForNice(nice), c);
        previousNice = nice;
    }
    EXPECT_EQ(NiceForClass(12345), 0) << "an unknown class is Normal";
}

TEST(ProcessPriority, AskingForTheClassInForceKeepsIt) {
    const int now = GetProcessPriority();
    ASSERT_NE(now, 0);
    EXPECT_EQ(SetProcessPriority(now), now);
}

}  // namespace
}  // namespace kaq::platform
