// kaq-latency: how soon a touch leaves the program, measured on the program's own loop.
//
// A feeder thread delivers a two-sample report every millisecond to a scripted scoring box; an
// épée touch is held for 20 ms every 150 ms. Stamped: each report's arrival and the moment the
// loop takes it, the lamp byte written to the repeater's port, the video-replay datagram
// received on the loopback, and the lamp message received by the last of N connected network
// remotes. Every port is a free one the system hands out, so a running strip is no obstacle.
//
//   kaq-latency [--seconds S] [--runs R] [--remotes N[,N...]]
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/epoll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "board/remote_endpoint.h"
#include "core/kaq_state.h"
#include "core/main_loop.h"
#include "engine/bout_data.h"
#include "engine/box_transport.h"
#include "engine/engine_provider.h"
#include "engine/lamp_timers.h"
#include "engine/parallel_port.h"
#include "engine/repeater_output.h"
#include "engine/reset_all.h"
#include "input/input_provider.h"
#include "input/net_remote.h"
#include "input/replay_feed.h"
#include "input/reset_all.h"
#include "platform/lamp_port.h"
#include "platform/process_priority.h"
#include "support/scripted_box.h"

namespace {

using namespace kaq;
using test::SteadyNowNs;

constexpr int kPeriodMs = 150;  // one touch in every period
constexpr int kHitMs = 20;

// Every figure of one measurement, in microseconds.
struct Figures {
    std::vector<double> pickup, lamp, replay, remotes;
    void Append(const Figures& o) {
        pickup.insert(pickup.end(), o.pickup.begin(), o.pickup.end());
        lamp.insert(lamp.end(), o.lamp.begin(), o.lamp.end());
        replay.insert(replay.end(), o.replay.begin(), o.replay.end());
        remotes.insert(remotes.end(), o.remotes.begin(), o.remotes.end());
    }
};

// Shared between the loop and the receiving threads.
struct Touches {
    std::atomic<std::int64_t> arrivalNs{0};  // arrival of the report that lit the lamp
    std::atomic<int> id{0};                  // touches lit so far
    std::atomic<std::int64_t> lastTakenArrivalNs{0};
};

// The repeater's parallel port: the first lit byte of a touch is stamped.
class StampingLampPort final : public platform::LampPort {
public:
    StampingLampPort(Touches& touches, Figures& figures) : touches_(touches), figures_(figures) {}
    void Write(std::uint16_t, std::uint8_t value) override {
        const bool lit = (value & 0xF0) != 0;
        if (lit && !lit_) {
            const std::int64_t arrival = touches_.lastTakenArrivalNs.load(std::memory_order_relaxed);
            figures_.lamp.push_back((SteadyNowNs() - arrival) / 1000.0);
            touches_.arrivalNs.store(arrival);
            touches_.id.fetch_add(1);
        }
        lit_ = lit;
    }
    std::vector<std::uint16_t> Addresses() override { return {}; }

private:
    Touches& touches_;
    Figures& figures_;
    bool lit_ = false;
};

// The program raises its loop's priority while a box is open (where it may); the probe's
// threads get the same, so that what is measured is the program, not the probe waiting for a
// core.
void AsUrgentAsTheLoop() {
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), platform::NiceForClass(platform::kPriorityHigh));
}

quint16 FreeTcpPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

int BoundUdpSocket(quint16& port) {
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&at), sizeof at);
    socklen_t len = sizeof at;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&at), &len);
    port = ntohs(at.sin_port);
    timeval wait{0, 100000};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    return fd;
}

// The replay feed's lamp record with the left touch lit: SOH DC4 'R' '1' ...
bool LitReplayLamps(const char* d, ssize_t n) {
    return n >= 4 && d[0] == 1 && d[1] == 20 && d[2] == 'R' && d[3] == '1';
}

// Network remotes: each stream is scanned for the lamp message (3, seq, bits, event, 0) with a
// touch lit.
struct RemoteStream {
    int fd = -1;
    int seenTouch = 0;
    std::string tail;
};

bool HasLitLampMessage(std::string& tail, const char* d, ssize_t n) {
    tail.append(d, static_cast<std::size_t>(n));
    bool found = false;
    for (std::size_t i = 0; i + 4 < tail.size(); ++i)
        if (tail[i] == 3 && (tail[i + 2] & 0x09) != 0 && tail[i + 4] == 0) found = true;
    if (tail.size() > 4) tail.erase(0, tail.size() - 4);
    return found;
}

class Receivers {
public:
    Receivers(Touches& touches, int replayFd, std::vector<int> remoteFds) : touches_(touches), replayFd_(replayFd) {
        for (int fd : remoteFds) remotes_.push_back({fd});
        replayThread_ = std::thread([this] {
            AsUrgentAsTheLoop();
            ReadReplay();
        });
        if (!remotes_.empty())
            remoteThread_ = std::thread([this] {
                AsUrgentAsTheLoop();
                ReadRemotes();
            });
    }
    Figures Stop() {
        stop_ = true;
        replayThread_.join();
        if (remoteThread_.joinable()) remoteThread_.join();
        return figures_;
    }

private:
    void ReadReplay() {
        char d[512];
        int seen = 0;
        while (!stop_) {
            const ssize_t n = ::recv(replayFd_, d, sizeof d, 0);
            const std::int64_t now = SteadyNowNs();
            if (n <= 0 || !LitReplayLamps(d, n)) continue;
            const int id = touches_.id.load();
            if (id == seen) continue;
            seen = id;
            figures_.replay.push_back((now - touches_.arrivalNs.load()) / 1000.0);
        }
    }
    void ReadRemotes() {
        const int ep = ::epoll_create1(EPOLL_CLOEXEC);
        for (std::size_t i = 0; i < remotes_.size(); ++i) {
            epoll_event e{};
            e.events = EPOLLIN;
            e.data.u64 = i;
            ::epoll_ctl(ep, EPOLL_CTL_ADD, remotes_[i].fd, &e);
        }
        std::vector<epoll_event> events(remotes_.size());
        char d[65536];
        int countedTouch = 0, reached = 0;
        while (!stop_) {
            const int k = ::epoll_wait(ep, events.data(), static_cast<int>(events.size()), 100);
            const std::int64_t now = SteadyNowNs();
            for (int j = 0; j < k; ++j) {
                RemoteStream& r = remotes_[events[j].data.u64];
                const ssize_t n = ::recv(r.fd, d, sizeof d, MSG_DONTWAIT);
                if (n <= 0 || !HasLitLampMessage(r.tail, d, n)) continue;
                const int id = touches_.id.load();
                if (r.seenTouch == id) continue;
                r.seenTouch = id;
                if (countedTouch != id) {
                    countedTouch = id;
                    reached = 0;
                }
                if (++reached == static_cast<int>(remotes_.size()))
                    figures_.remotes.push_back((now - touches_.arrivalNs.load()) / 1000.0);
            }
        }
        ::close(ep);
    }

    Touches& touches_;
    int replayFd_;
    std::vector<RemoteStream> remotes_;
    std::atomic<bool> stop_{false};
    std::thread replayThread_, remoteThread_;
    Figures figures_;
};

// Two samples a millisecond, on the millisecond, from its own thread.
class Feeder {
public:
    explicit Feeder(test::ScriptedBoxState& box) : box_(box), thread_([this] { Run(); }) {}
    ~Feeder() {
        stop_ = true;
        thread_.join();
    }

private:
    void Run() {
        AsUrgentAsTheLoop();
        timespec next;
        clock_gettime(CLOCK_MONOTONIC, &next);
        for (int ms = 0; !stop_; ++ms) {
            next.tv_nsec += 1000000;
            if (next.tv_nsec >= 1000000000) {
                next.tv_nsec -= 1000000000;
                ++next.tv_sec;
            }
            clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
            const std::uint8_t a = ms % kPeriodMs < kHitMs ? 0x02 : 0x00;  // épée: left point on target
            const std::uint8_t report[] = {0, static_cast<std::uint8_t>(ms & 0xFF), 0, a, 0, a, 0};
            box_.Deliver(report, sizeof report);
        }
    }
    test::ScriptedBoxState& box_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

std::vector<int> ConnectRemotes(int count, quint16 port) {
    std::vector<int> fds;
    for (int i = 0; i < count; ++i) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(port);
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to);
        fds.push_back(fd);
    }
    return fds;
}

// One run of `seconds` with `remotes` connected.
Figures Run(int remotes, int seconds) {
    engine::ResetAll();
    input::ResetAll();
    Touches touches;
    Figures figures;
    test::ScriptedBoxBus bus;
    bus.box->onTaken = [&](std::int64_t arrivedNs) {
        const std::int64_t now = SteadyNowNs();
        touches.lastTakenArrivalNs.store(arrivedNs, std::memory_order_relaxed);
        figures.pickup.push_back((now - arrivedNs) / 1000.0);
    };
    engine::SetHidBus(&bus);
    StampingLampPort port(touches, figures);
    engine::SetLampPort(&port);
    engine::RepeaterPorts().UseLptRepeater = true;
    engine::Bout().Weapon = Weapon::Epee;
    engine::LampTimers().LampReset.IntervalMs = 40;
    engine::LampTimers().Rearm.IntervalMs = 40;

    quint16 replayPort = 0;
    const int replayFd = BoundUdpSocket(replayPort);
    input::Replay().On = true;
    input::Replay().UseSerial = false;
    input::Replay().UdpPort = replayPort;

    board::RemoteEndpoint& endpoint = input::NetRemoteEndpoint();
    endpoint.SetPort(FreeTcpPort());
    std::vector<int> remoteFds;
    if (remotes > 0) {
        if (!endpoint.Listen()) {
            std::fprintf(stderr, "kaq-latency: cannot listen for remotes on port %u\n", endpoint.Port());
            std::exit(1);
        }
        remoteFds = ConnectRemotes(remotes, endpoint.Port());
        QElapsedTimer waited;
        waited.start();
        auto connected = [&] {
            int n = 0;
            for (int i = 0; i < board::RemoteEndpoint::kSlots; ++i) n += endpoint.Connected(i) ? 1 : 0;
            return n;
        };
        while (connected() < remotes && waited.elapsed() < 5000) QCoreApplication::processEvents();
        if (connected() < remotes) {
            std::fprintf(stderr, "kaq-latency: only %d of %d remotes connected\n", connected(), remotes);
            std::exit(1);
        }
    }

    figures.pickup.reserve(static_cast<std::size_t>(seconds) * 1100);
    figures.lamp.reserve(1000);
    {
        Receivers receivers(touches, replayFd, remoteFds);
        {
            Feeder feeder(*bus.box);
            QElapsedTimer ran;
            ran.start();
            while (ran.elapsed() < seconds * 1000LL) PollOnce();
        }
        // What is still on its way arrives.
        QElapsedTimer settle;
        settle.start();
        while (settle.elapsed() < 200) PollOnce();
        const Figures received = receivers.Stop();
        figures.replay = received.replay;
        figures.remotes = received.remotes;
    }

    input::CloseNetRemotes();
    for (int fd : remoteFds) ::close(fd);
    ::close(replayFd);
    QCoreApplication::processEvents();
    engine::SetLampPort(nullptr);
    engine::SetHidBus(nullptr);
    engine::ResetBoxLink();
    return figures;
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const auto at = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(at, v.size() - 1)];
}

void Print(const char* what, const std::vector<double>& v) {
    if (v.empty()) {
        std::printf("  %-34s  (none)\n", what);
        return;
    }
    std::printf("  %-34s %8.1f %8.1f %8.1f   µs  (n=%zu)\n", what, Percentile(v, 0.5), Percentile(v, 0.99),
                *std::max_element(v.begin(), v.end()), v.size());
}

std::vector<int> ParseList(const char* text) {
    std::vector<int> out;
    for (const char* p = text; *p;) {
        out.push_back(std::atoi(p));
        p = std::strchr(p, ',');
        if (!p) break;
        ++p;
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    int seconds = 15, runs = 1;
    std::vector<int> remoteCounts = {0, 51};
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string opt = argv[i];
        if (opt == "--seconds")
            seconds = std::max(1, std::atoi(argv[i + 1]));
        else if (opt == "--runs")
            runs = std::max(1, std::atoi(argv[i + 1]));
        else if (opt == "--remotes")
            remoteCounts = ParseList(argv[i + 1]);
        else {
            std::fprintf(stderr, "usage: kaq-latency [--seconds S] [--runs R] [--remotes N[,N...]]\n");
            return 2;
        }
    }
    // Everything stays on this machine.
    qputenv("KAQ_BROADCAST_ADDRESS", "127.0.0.1");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    engine::InstallEngineProvider();
    input::InstallInputProvider();

    for (int remotes : remoteCounts) {
        if (remotes < 0 || remotes > board::RemoteEndpoint::kSlots) continue;
        Figures all;
        for (int r = 0; r < runs; ++r) all.Append(Run(remotes, seconds));
        std::printf("%d remote(s), %d run(s) of %d s                median      p99      max\n", remotes, runs,
                    seconds);
        Print("report arrival -> taken by the loop", all.pickup);
        Print("arrival -> lamp byte", all.lamp);
        Print("arrival -> replay datagram", all.replay);
        if (remotes > 0) Print("arrival -> last remote's lamps", all.remotes);
        std::fflush(stdout);
    }
    return 0;
}
