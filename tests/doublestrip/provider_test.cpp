// The double strip as the sheets reach it, before its link is made.
#include <gtest/gtest.h>

#include "doublestrip/double_strip_provider.h"

namespace kaq::doublestrip {
namespace {

TEST(DoubleStripProviderTest, OnItsOwnAStripIsAnsweredAsAlone) {
    DoubleStripProvider provider;
    EXPECT_FALSE(provider.LinkActive());
    EXPECT_FALSE(provider.Serving());
    const HandOutAnswer answer = provider.BoutCompleted();
    EXPECT_FALSE(answer.Wait);
    EXPECT_FALSE(answer.HandOutEnded);
    EXPECT_EQ(provider.PartnerBout().Row, 0);
    provider.CompetitionFinished(false);
    EXPECT_FALSE(provider.LinkActive());
}

}  // namespace
}  // namespace kaq::doublestrip
