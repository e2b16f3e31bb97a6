#include <gtest/gtest.h>

#include <QThread>

#include "core/ms_timer.h"
#include "support/fake_ms_clock.h"

namespace kaq {
namespace {

TEST(MsTimer, FollowsTheInstalledSourceAndGoesBackToTheMachineClock) {
    {
        test::FakeMsClock fake(86'400'005);  // past the point where a 32-bit counter re-based
        EXPECT_EQ(GetMsTimer(), 86'400'005);
        fake.Advance(10);
        EXPECT_EQ(GetMsTimer(), 86'400'015);
        fake.Set(std::int64_t{1} << 40);  // beyond any 32-bit range
        EXPECT_EQ(GetMsTimer(), std::int64_t{1} << 40);
    }
    const std::int64_t before = GetMsTimer();
    EXPECT_LT(before, std::int64_t{1} << 40) << "still the fake's clock";
    QThread::msleep(15);
    const std::int64_t after = GetMsTimer();
    EXPECT_GE(after - before, 14);
}

}  // namespace
}  // namespace kaq
