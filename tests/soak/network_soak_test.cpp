// Every replay script runs through the program's own loop (events, input poll, box poll) while
// 51 network remotes, one in each slot, send random bytes and read what they are sent: every
// lamp, score and clock change must come as its .expected file says. The time each pass of the
// loop takes is printed (a figure, not a limit: the machine running the tests varies).
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <random>
#include <sstream>
#include <thread>
#include <vector>

#include "board/remote_endpoint.h"
#include "core/bout_engine.h"
#include "core/kaq_state.h"
#include "core/main_loop.h"
#include "core/operator_input.h"
#include "engine/bout_data.h"
#include "engine/engine_provider.h"
#include "input/input_provider.h"
#include "input/net_remote.h"
#include "input/remote_window.h"
#include "input/reset_all.h"
#include "support/port_probe.h"
#include "support/wait_for.h"
#include "tools/replay/replay_runner.h"

namespace kaq {
namespace {

// A strip far from the usual ones, so a program running beside the tests does not meet it. Its
// port lies above the system's range for outgoing connections, which another socket of the run
// could hold.
constexpr int kStrip = 2001;
constexpr quint16 kRemotePort = 65537 - 2 * kStrip;

// The remotes: their own thread writes random bytes from each in turn and reads whatever comes
// back, until stopped.
class GarbageRemotes {
public:
    bool Connect(int count) {
        for (int i = 0; i < count; ++i) {
            const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in to{};
            to.sin_family = AF_INET;
            to.sin_port = htons(kRemotePort);
            to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) return false;
            fds_.push_back(fd);
            // The program takes each into its slot before the next comes.
            if (!test::WaitFor([i] { return input::NetRemoteEndpoint().Connected(i); }, test::kPatienceMs, 0))
                return false;
        }
        return true;
    }
    void Start() {
        thread_ = std::thread([this] { Run(); });
    }
    void Stop() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
    }
    ~GarbageRemotes() {
        Stop();
        for (int fd : fds_) ::close(fd);
    }
    long long sent = 0;
    long long received = 0;

private:
    void Run() {
        std::mt19937 random(13);
        std::vector<unsigned char> bytes(32);
        char sink[65536];
        // Every millisecond one remote, in turn, sends 32 random bytes: about one request for
        // everything in 256 bytes, so the program answers some 125 of them a second to all 51.
        for (std::size_t turn = 0; !stop_; ++turn) {
            const int fd = fds_[turn % fds_.size()];
            for (auto& b : bytes) b = static_cast<unsigned char>(random());
            const ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
            if (n > 0) sent += n;
            for (int other : fds_)
                for (ssize_t got; (got = ::recv(other, sink, sizeof sink, MSG_DONTWAIT)) > 0;) received += got;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    std::vector<int> fds_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
};

std::string ReadText(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
}

TEST(NetworkSoak, EveryTouchAsExpectedWhileFiftyOneRemotesSendGarbage) {
    ASSERT_TRUE(kaq::test::OutsideOutgoingPorts(kRemotePort))
        << "port " << kRemotePort << " is in the range of outgoing connections: move kStrip";
    engine::InstallEngineProvider();
    input::InstallInputProvider();
    input::NetRemote() = input::NetRemoteState{};
    input::StartNetRemotes();
    input::SetStripPorts(kStrip);
    ASSERT_TRUE(input::NetRemoteEndpoint().Listen());

    GarbageRemotes remotes;
    ASSERT_TRUE(remotes.Connect(board::RemoteEndpoint::kSlots));
    remotes.Start();

    std::vector<double> passUs;
    const auto pass = [&] {
        const auto start = std::chrono::steady_clock::now();
        PollOnce();
        passUs.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    };
    const QString folder = QStringLiteral(KAQ_REPLAY_FIXTURES);
    const QStringList scripts = QDir(folder).entryList({"*.replay"}, QDir::Files, QDir::Name);
    ASSERT_GE(scripts.size(), 20);
    for (const QString& name : scripts) {
        SCOPED_TRACE(name.toStdString());
        std::istringstream script(ReadText(folder + "/" + name));
        std::ostringstream out, err;
        EXPECT_EQ(tools::RunReplay(script, out, err, pass), 0) << err.str();
        EXPECT_EQ(out.str(), ReadText(folder + "/" + name.chopped(6) + "expected"));
    }
    remotes.Stop();
    for (int slot = 0; slot < board::RemoteEndpoint::kSlots; ++slot)
        EXPECT_TRUE(input::NetRemoteEndpoint().Connected(slot)) << "garbage costs no remote its connection";
    EXPECT_GT(remotes.received, 0) << "the garbage's requests for everything were answered";

    std::sort(passUs.begin(), passUs.end());
    double total = 0;
    for (double us : passUs) total += us;
    std::printf(
        "soak: %zu passes of the loop; mean %.1f us, median %.1f us, 99th %.1f us, max %.1f us; "
        "remotes sent %lld bytes and got %lld\n",
        passUs.size(), total / passUs.size(), passUs[passUs.size() / 2], passUs[passUs.size() * 99 / 100],
        passUs.back(), remotes.sent, remotes.received);

    input::CloseNetRemotes();
    Provider<OperatorInput>::Install(nullptr);
    Provider<BoutEngine>::Install(nullptr);
    input::ResetAll();
}

}  // namespace
}  // namespace kaq
