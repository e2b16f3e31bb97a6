// The box's reports and the loop together, while every network remote slot is taken by a remote
// that floods the strip with requests: every sample is decided, in the order the box sent it,
// none lost. The box's queue is as deep as the device reader's; the box waits for room in it, so
// how far the loop fell behind (a second of reports fills it) is printed, not checked: a busy
// machine sets it, and kaq-latency measures it with a flood.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "board/remote_endpoint.h"
#include "core/main_loop.h"
#include "engine/bout_data.h"
#include "engine/box_transport.h"
#include "engine/engine_provider.h"
#include "engine/reset_all.h"
#include "input/input_provider.h"
#include "input/net_remote.h"
#include "input/reset_all.h"
#include "platform/hid_report_reader.h"
#include "support/scripted_box.h"
#include "support/wait_for.h"

namespace kaq::input::test {
namespace {

constexpr int kReports = 10000;  // 10 s of two-sample reports, one a millisecond

// 51 connections that each send a command text every 5 ms (over 10,000 a second in all) and an
// ask for everything once a second, and read whatever comes back.
class Flood {
public:
    explicit Flood(quint16 port) {
        for (int i = 0; i < board::RemoteEndpoint::kSlots; ++i) {
            const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_in to{};
            to.sin_family = AF_INET;
            to.sin_port = htons(port);
            to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            ::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to);
            ::fcntl(fd, F_SETFL, O_NONBLOCK);
            fds_.push_back(fd);
        }
    }
    ~Flood() {
        Stop();
        for (int fd : fds_) ::close(fd);
    }
    void Start() {
        thread_ = std::thread([this] { Run(); });
    }
    void Stop() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
    }
    long Sent() const { return sent_; }

private:
    void Run() {
        const std::string commands(
            "\x01"
            "SCORE 1\xFF",
            9);
        const std::string everything = commands + '\xFF';
        char sink[65536];
        for (int round = 0; !stop_; ++round) {
            const std::string& burst = round % 200 == 0 ? everything : commands;
            for (int fd : fds_) {
                while (::recv(fd, sink, sizeof sink, MSG_DONTWAIT) > 0) {}
                if (::send(fd, burst.data(), burst.size(), MSG_DONTWAIT) > 0) ++sent_;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    std::vector<int> fds_;
    std::atomic<bool> stop_{false};
    std::atomic<long> sent_{0};
    std::thread thread_;
};

quint16 FreePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

TEST(BoxUnderFlood, EverySampleIsDecidedInOrderWhileFiftyOneRemotesFlood) {
    engine::ResetAll();
    ResetAll();
    engine::InstallEngineProvider();
    InstallInputProvider();
    kaq::test::ScriptedBoxBus bus(platform::HidReportReader::kReports);
    engine::SetHidBus(&bus);
    engine::Bout().Weapon = Weapon::Epee;
    engine::LampTimers().LampReset.IntervalMs = 40;
    engine::LampTimers().Rearm.IntervalMs = 40;
    int taken = 0;
    bus.box->onTaken = [&](std::int64_t) { ++taken; };

    board::RemoteEndpoint& endpoint = NetRemoteEndpoint();
    endpoint.SetPort(FreePort());
    ASSERT_TRUE(endpoint.Listen());
    Flood flood(endpoint.Port());
    kaq::test::WaitFor([&] { return endpoint.FreeSlot() == -1; }, kaq::test::kPatienceMs, 0);
    ASSERT_EQ(endpoint.FreeSlot(), -1) << "not every remote got a slot";

    // The box opens at the first poll, which nothing else wakes once the remotes' connections
    // have all been taken.
    PollSoon();
    PollOnce();
    ASSERT_TRUE(engine::BoxLink().ScoringBoxOpen);
    ASSERT_TRUE(engine::BoxWakesLoop());
    const std::int64_t clockAtStart = engine::Clock().SampleClock;

    flood.Start();
    std::atomic<bool> fed{false};
    std::size_t deepest = 0;  // the most reports waiting at once
    std::thread feeder([&] {
        timespec next;
        clock_gettime(CLOCK_MONOTONIC, &next);
        for (int i = 0; i < kReports; ++i) {
            next.tv_nsec += 1000000;
            if (next.tv_nsec >= 1000000000) {
                next.tv_nsec -= 1000000000;
                ++next.tv_sec;
            }
            clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
            // Épée: the left point lands for 20 ms in every 150, so lamps light and go out.
            const std::uint8_t a = i % 150 < 20 ? 0x02 : 0x00;
            const std::uint8_t report[] = {0, static_cast<std::uint8_t>(i & 0xFF), 0, a, 0, a, 0};
            while (bus.box->Waiting() == bus.box->Capacity()) std::this_thread::sleep_for(std::chrono::microseconds(100));
            deepest = std::max(deepest, bus.box->Waiting() + 1);
            bus.box->Deliver(report, sizeof report);
        }
        fed = true;
    });
    // Bounded only so a broken loop ends the test instead of hanging it.
    QElapsedTimer ran;
    ran.start();
    while ((!fed || taken < kReports) && ran.elapsed() < kaq::test::kPatienceMs && engine::BoxLink().ScoringBoxOpen)
        PollOnce();
    feeder.join();
    flood.Stop();

    std::printf("box under flood: at most %zu of %zu reports waited\n", deepest, bus.box->Capacity());
    EXPECT_GT(flood.Sent(), 10000);
    EXPECT_EQ(taken, kReports);
    EXPECT_TRUE(engine::BoxLink().ScoringBoxOpen);
    EXPECT_EQ(engine::BoxLink().MalformedReports, 0);
    // A lost or reordered report is a gap in the sequence, which moves the sample clock on by
    // the samples it stands for: only every sample once, in order, leaves it here.
    EXPECT_EQ(engine::Clock().SampleClock - clockAtStart, 2 * kReports);

    CloseNetRemotes();
    engine::SetHidBus(nullptr);
    engine::ResetBoxLink();
    QCoreApplication::processEvents();
}

}  // namespace
}  // namespace kaq::input::test
