// The double strip as the sheets reach it, before its link is made.
#include <gtest/gtest.h>

#include "doublestrip/double_strip_provider.h"

namespace kaq::doublestrip {
namespace {

TEST(DoubleStripProviderTest, OnItsOwnAStripIsAnsweredAsAlone) {
    DoubleStripProvider provider;
    EXPECT_FALSE(provider.LinkActive());
    EXPECT_FALSE(provider.Serving());
    BoutDone done;
    done.OpenBouts = {{2, 3, 1}, {3, 4, 1}};
    const HandOutAnswer answer = provider.BoutCompleted(done);
    EXPECT_TRUE(answer.Notices.isEmpty());
    EXPECT_FALSE(answer.Wait);
    EXPECT_FALSE(answer.HandOutEnded);
    EXPECT_EQ(provider.PartnerBout().Row, 0);
    EXPECT_TRUE(provider.CompetitionFinished(false).Notices.isEmpty());
}

}  // namespace
}  // namespace kaq::doublestrip
