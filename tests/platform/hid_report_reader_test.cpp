// The reader thread of a HID node, on a packet socket that keeps each report whole as a hidraw
// node does.
#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <vector>

#include "platform/hid_report_reader.h"
#include "support/wait_for.h"

namespace kaq::platform {
namespace {

class HidReportReaderTest : public ::testing::Test {
protected:
    int node = -1;  // the reader's end
    int box = -1;   // the device's end
    void SetUp() override {
        int fds[2];
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, fds), 0);
        node = fds[0];
        box = fds[1];
    }
    void TearDown() override {
        if (box >= 0) ::close(box);
        ::close(node);
    }
    void Send(std::uint8_t seq, std::size_t length) {
        std::vector<std::uint8_t> report(length, 0xA5);
        report[0] = seq;
        ASSERT_EQ(::send(box, report.data(), report.size(), 0), static_cast<ssize_t>(length));
    }
    static bool Ready(const HidReportReader& reader, int waitMs) {
        pollfd p{reader.ReadyFd(), POLLIN, 0};
        return ::poll(&p, 1, waitMs) == 1;
    }
};

// Reports come out whole and in order, and the descriptor is readable exactly while one waits.
TEST_F(HidReportReaderTest, ReportsComeOutWholeInOrderAndWakeTheirReader) {
    HidReportReader reader(node);
    EXPECT_FALSE(Ready(reader, 0));
    const std::size_t lengths[] = {65, 3, 200, 65};
    for (std::size_t i = 0; i < std::size(lengths); ++i) Send(static_cast<std::uint8_t>(i), lengths[i]);
    std::array<std::uint8_t, HidReportReader::kReportBytes> buffer{};
    for (std::size_t i = 0; i < std::size(lengths); ++i) {
        ASSERT_TRUE(Ready(reader, kaq::test::kPatienceMs)) << "report " << i << " never woke the reader";
        int n = 0;
        while ((n = reader.Take(buffer.data(), buffer.size())) == 0) Ready(reader, 100);
        EXPECT_EQ(n, static_cast<int>(lengths[i]));
        EXPECT_EQ(buffer[0], i);
        EXPECT_EQ(buffer[n - 1], lengths[i] == 1 ? i : 0xA5);
    }
    EXPECT_EQ(reader.Take(buffer.data(), buffer.size()), 0);
    EXPECT_FALSE(Ready(reader, 0));
}

// A full queue drops the newest reports and keeps the others in order; once the device goes,
// what was queued still comes out before the failure does. The reader goes on draining the
// device while the queue empties, so a drop may show as a gap anywhere after the first full queue.
TEST_F(HidReportReaderTest, AFullQueueDropsTheNewestAndAFailureComesAfterTheQueuedReports) {
    HidReportReader reader(node);
    const int sent = static_cast<int>(HidReportReader::kReports) + 40;
    for (int i = 0; i < sent; ++i) {
        std::vector<std::uint8_t> report(8, 0xA5);
        report[0] = static_cast<std::uint8_t>(i >> 8);  // two bytes: more reports than one byte counts
        report[1] = static_cast<std::uint8_t>(i);
        ASSERT_EQ(::send(box, report.data(), report.size(), 0), 8);
    }
    ::close(box);
    box = -1;
    std::array<std::uint8_t, 64> buffer{};
    int taken = 0;
    int last = -1;
    for (;;) {
        ASSERT_TRUE(Ready(reader, kaq::test::kPatienceMs));
        const int n = reader.Take(buffer.data(), buffer.size());
        if (n < 0) break;
        if (n == 0) continue;
        const int seq = buffer[0] << 8 | buffer[1];
        EXPECT_GT(seq, last) << "out of order after " << last;
        // Only what came after the queue first filled can be missing.
        if (seq != last + 1) {
            EXPECT_GE(last + 1, static_cast<int>(HidReportReader::kReports)) << "gap at " << last;
        }
        last = seq;
        ++taken;
    }
    EXPECT_GE(taken, static_cast<int>(HidReportReader::kReports));
    EXPECT_EQ(taken + reader.Dropped(), sent);
    EXPECT_EQ(reader.Take(buffer.data(), buffer.size()), -1);
}

}  // namespace
}  // namespace kaq::platform
