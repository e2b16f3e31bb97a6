// kaq-latency: how soon a touch leaves the program, measured on the program's own loop.
//
// A feeder thread writes a two-sample report every millisecond into a packet socket that stands
// for the box's device node; the program's own report reader thread takes the reports off it as
// it takes them off the real node. An épée touch is held for 20 ms every 150 ms. Stamped: each
// report's arrival on the device (by its sequence number), the moment the loop takes it, the
// lamp byte written to the repeater's port, the video-replay datagram's arrival at its receiver's
// socket on the loopback, and the lamp message's arrival at the first and the last of N connected
// network remotes (each stamped by the system as the bytes reach the socket, so that what the
// figures show is when the program's output reached its peer, not when this process's reader
// threads got a core to look); and
// the loop's CPU time per touch: the passes that decide a touch and send what it tells, less as
// many passes of a quiet millisecond. Every port is a free one the system hands out, so a
// running strip is no obstacle.
//
// Each figure: the median, p99 and max of every run together, and the median of the runs' own p99s.
//
// With --clock runs the clock is started again once the lamps are out and scoring is armed, so
// every touch halts a running clock, as in a bout: its pass also tells the remotes of the halt.
//
// With --flood, one more remote that reads nothing floods the strip (ff: 10 MB of requests for
// everything; noise: 10 deliveries of 80 KB of random bytes, then 10 MB of text) while another
// asks for everything every 50 ms: printed are how long its answers took and the longest wait
// between two passes of the loop, and their worst cases beside the same run without the flood
// (the asker alone, as --flood none runs it).
//
// With --first-sound N, the sound output is left to close N times (after a short idle time) and
// a sound asked for each time: printed is how long from the ask until the output is open again
// with the sound started.
//
//   kaq-latency [--seconds S] [--runs R] [--remotes N[,N...]] [--flood none|ff|noise]
//               [--clock halted|runs] [--first-sound N]
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "board/remote_endpoint.h"
#include "core/kaq_state.h"
#include "core/main_loop.h"
#include "engine/bout_clock.h"
#include "engine/bout_data.h"
#include "engine/box_transport.h"
#include "engine/engine_provider.h"
#include "engine/lamp_timers.h"
#include "engine/parallel_port.h"
#include "engine/repeater_output.h"
#include "engine/reset_all.h"
#include "engine/sounds.h"
#include "input/input_provider.h"
#include "input/net_remote.h"
#include "input/replay_feed.h"
#include "input/reset_all.h"
#include "platform/hid.h"
#include "platform/hid_report_reader.h"
#include "platform/lamp_port.h"
#include "platform/process_priority.h"
#include "platform/sound_player.h"

namespace {

using namespace kaq;

constexpr int kPeriodMs = 150;  // one touch in every period
constexpr int kHitMs = 20;
// The pass that decides a touch and the ones after it that may still send what it tells.
constexpr int kTouchPasses = 3;

std::int64_t NowNs() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000000000LL + t.tv_nsec;
}

// Receives like recv(), and gives the moment the system took the bytes in at the socket, on the
// clock of NowNs(); where the system gave no stamp, the moment of the reading.
ssize_t ReceiveStamped(int fd, char* d, std::size_t size, int flags, std::int64_t& atNs) {
    iovec io{d, size};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(timespec))];
    msghdr m{};
    m.msg_iov = &io;
    m.msg_iovlen = 1;
    m.msg_control = control;
    m.msg_controllen = sizeof control;
    const ssize_t n = ::recvmsg(fd, &m, flags);
    atNs = NowNs();
    for (cmsghdr* c = CMSG_FIRSTHDR(&m); n > 0 && c; c = CMSG_NXTHDR(&m, c)) {
        if (c->cmsg_level != SOL_SOCKET || c->cmsg_type != SCM_TIMESTAMPNS) continue;
        timespec stamp, realNow;
        std::memcpy(&stamp, CMSG_DATA(c), sizeof stamp);
        clock_gettime(CLOCK_REALTIME, &realNow);
        // The stamp is on the wall clock: moved onto the monotonic one by their distance now.
        const std::int64_t sinceStamp =
            (realNow.tv_sec - stamp.tv_sec) * 1000000000LL + (realNow.tv_nsec - stamp.tv_nsec);
        if (sinceStamp >= 0) atNs = NowNs() - sinceStamp;
    }
    return n;
}

void StampArrivals(int fd) {
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_TIMESTAMPNS, &on, sizeof on);
}

std::int64_t ThreadCpuNs() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1000000000LL + t.tv_nsec;
}

// Every figure of one measurement, in microseconds.
struct Figures {
    std::vector<double> pickup, lamp, replay, firstRemote, lastRemote, cpu, answer, passGap, passCpu;
    void Append(const Figures& o) {
        for (auto [to, from] :
             {std::pair{&pickup, &o.pickup}, std::pair{&lamp, &o.lamp}, std::pair{&replay, &o.replay},
              std::pair{&firstRemote, &o.firstRemote}, std::pair{&lastRemote, &o.lastRemote}, std::pair{&cpu, &o.cpu},
              std::pair{&answer, &o.answer}, std::pair{&passGap, &o.passGap}, std::pair{&passCpu, &o.passCpu}})
            to->insert(to->end(), from->begin(), from->end());
    }
};

// When each report reached the device, by its sequence number (a report is taken long before
// its number comes round again).
using ArrivalStamps = std::array<std::atomic<std::int64_t>, 256>;

// Shared between the loop and the receiving threads.
struct Touches {
    std::atomic<std::int64_t> arrivalNs{0};  // arrival of the report that lit the lamp
    std::atomic<int> id{0};                  // touches lit so far
    bool litThisPass = false;                // the loop's own
};

// The box's device node: a packet socket gives one report per read, as the node does, and the
// program's reader thread takes them off it.
class SocketBoxDevice final : public platform::HidDevice {
public:
    SocketBoxDevice(int fd, ArrivalStamps& stamps, Figures& figures) : fd_(fd), stamps_(stamps), figures_(figures) {}
    int ReadReport(std::uint8_t* buffer, std::size_t size, int) override {
        const int n = Reader().Take(buffer, size);
        if (n >= 2) figures_.pickup.push_back((NowNs() - stamps_[buffer[1]].load()) / 1000.0);
        return n;
    }
    bool SetFeature(const std::uint8_t*, std::size_t) override { return true; }
    void Flush() override { Reader().Clear(); }
    int ReadyFd() const override { return Reader().ReadyFd(); }

private:
    platform::HidReportReader& Reader() const {
        if (!reader_) reader_ = std::make_unique<platform::HidReportReader>(fd_);
        return *reader_;
    }
    int fd_;
    ArrivalStamps& stamps_;
    Figures& figures_;
    mutable std::unique_ptr<platform::HidReportReader> reader_;
};

class SocketBoxBus final : public platform::HidBus {
public:
    SocketBoxBus(int fd, ArrivalStamps& stamps, Figures& figures) : fd_(fd), stamps_(stamps), figures_(figures) {}
    std::vector<platform::HidDeviceInfo> Enumerate(std::uint16_t, std::uint16_t) override {
        return {{"/dev/hidraw-latency", engine::kBoxVendorId, engine::kBoxProductId}};
    }
    std::unique_ptr<platform::HidDevice> Open(const std::string&) override {
        return std::make_unique<SocketBoxDevice>(fd_, stamps_, figures_);
    }

private:
    int fd_;
    ArrivalStamps& stamps_;
    Figures& figures_;
};

// The repeater's parallel port: the first lit byte of a touch is stamped against the arrival of
// the report the loop is deciding.
class StampingLampPort final : public platform::LampPort {
public:
    StampingLampPort(Touches& touches, Figures& figures, ArrivalStamps& stamps)
        : touches_(touches), figures_(figures), stamps_(stamps) {}
    void Write(std::uint16_t, std::uint8_t value) override {
        const bool lit = (value & 0xF0) != 0;
        if (lit && !lit_) {
            const std::int64_t arrival = stamps_[engine::BoxLink().ReportSeq & 0xFF].load();
            figures_.lamp.push_back((NowNs() - arrival) / 1000.0);
            touches_.arrivalNs.store(arrival);
            touches_.id.fetch_add(1);
            touches_.litThisPass = true;
        }
        lit_ = lit;
    }
    std::vector<std::uint16_t> Addresses() override { return {}; }

private:
    Touches& touches_;
    Figures& figures_;
    ArrivalStamps& stamps_;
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
        StampArrivals(replayFd);
        for (int fd : remoteFds) {
            StampArrivals(fd);
            remotes_.push_back({fd});
        }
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
            std::int64_t now = 0;
            const ssize_t n = ReceiveStamped(replayFd_, d, sizeof d, 0, now);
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
            for (int j = 0; j < k; ++j) {
                RemoteStream& r = remotes_[events[j].data.u64];
                std::int64_t now = 0;
                const ssize_t n = ReceiveStamped(r.fd, d, sizeof d, MSG_DONTWAIT, now);
                if (n <= 0 || !HasLitLampMessage(r.tail, d, n)) continue;
                const int id = touches_.id.load();
                if (r.seenTouch == id) continue;
                r.seenTouch = id;
                if (countedTouch != id) {
                    countedTouch = id;
                    reached = 0;
                }
                const double us = (now - touches_.arrivalNs.load()) / 1000.0;
                if (++reached == 1) figures_.firstRemote.push_back(us);
                if (reached == static_cast<int>(remotes_.size())) figures_.lastRemote.push_back(us);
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

// Two samples a millisecond, on the millisecond, from its own thread, written to the device.
class Feeder {
public:
    Feeder(int deviceFd, ArrivalStamps& stamps) : fd_(deviceFd), stamps_(stamps), thread_([this] { Run(); }) {}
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
            const auto seq = static_cast<std::uint8_t>(ms & 0xFF);
            const std::uint8_t report[] = {0, seq, 0, a, 0, a, 0};
            stamps_[seq].store(NowNs());
            (void)!::send(fd_, report, sizeof report, MSG_NOSIGNAL);
        }
    }
    int fd_;
    ArrivalStamps& stamps_;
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

// Off: no asker either; Quiet: the asker alone.
enum class Flood { Off, Quiet, Everything, Noise };

int ConnectRemote(quint16 port) {
    return ConnectRemotes(1, port).front();
}

// A remote that reads nothing and sends its flood as fast as the strip takes it.
class Flooder {
public:
    Flooder(Flood kind, quint16 port) : fd_(ConnectRemote(port)), thread_([this, kind] { Run(kind); }) {}
    ~Flooder() {
        stop_ = true;
        thread_.join();
        ::close(fd_);
    }

private:
    void Send(const std::string& bytes) {
        for (std::size_t at = 0; at < bytes.size() && !stop_;) {
            const ssize_t n = ::send(fd_, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n > 0)
                at += static_cast<std::size_t>(n);
            else if (errno == EAGAIN || errno == EWOULDBLOCK)
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            else
                return;  // cut off
        }
    }
    void Run(Flood kind) {
        const int small = 4096;
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
        constexpr std::size_t kTenMegabytes = 10u << 20;
        if (kind == Flood::Everything) {
            Send(std::string(kTenMegabytes, '\xFF'));
            return;
        }
        std::string noise(80 * 1024, '\0');
        unsigned seed = 7;
        for (int i = 0; i < 10; ++i) {
            for (char& c : noise) c = static_cast<char>(rand_r(&seed));
            Send(noise);
        }
        std::string text;
        while (text.size() < kTenMegabytes) text += "\x01Left+\x01Right-\x01Go\x01Halt";
        Send(text);
    }
    int fd_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// A remote that asks for everything every 50 ms and times the first byte of each answer.
class Asker {
public:
    explicit Asker(quint16 port) : fd_(ConnectRemote(port)), thread_([this] { Run(); }) {}
    std::vector<double> Stop() {
        stop_ = true;
        thread_.join();
        ::close(fd_);
        return answers_;
    }

private:
    void Run() {
        AsUrgentAsTheLoop();
        char d[65536];
        while (!stop_) {
            while (::recv(fd_, d, sizeof d, MSG_DONTWAIT) > 0) {}
            const std::int64_t asked = NowNs();
            (void)!::send(fd_, "\xFF", 1, MSG_NOSIGNAL);
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 5000) == 1) answers_.push_back((NowNs() - asked) / 1000.0);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    int fd_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    std::vector<double> answers_;
};

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const auto at = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(at, v.size() - 1)];
}

// The CPU of the passes that decide each touch and send what it tells, less as many quiet passes.
std::vector<double> CpuPerTouch(const std::vector<double>& passCpu, const std::vector<std::size_t>& touchPasses) {
    const double quiet = Percentile(passCpu, 0.5);
    std::vector<double> out;
    for (std::size_t at : touchPasses) {
        if (at + kTouchPasses > passCpu.size()) break;
        double sum = 0;
        for (int i = 0; i < kTouchPasses; ++i) sum += passCpu[at + i] - quiet;
        out.push_back(sum);
    }
    return out;
}

// One run of `seconds` with `remotes` connected.
Figures Run(int remotes, int seconds, Flood flood, bool clockRuns) {
    engine::ResetAll();
    input::ResetAll();
    Touches touches;
    Figures figures;
    ArrivalStamps stamps{};
    int device[2];
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, device) != 0) {
        std::perror("kaq-latency: socketpair");
        std::exit(1);
    }
    SocketBoxBus bus(device[1], stamps, figures);
    engine::SetHidBus(&bus);
    StampingLampPort port(touches, figures, stamps);
    engine::SetLampPort(&port);
    engine::RepeaterPorts().UseLptRepeater = true;
    engine::Bout().Weapon = Weapon::Epee;
    engine::LampTimers().LampReset.IntervalMs = 40;
    engine::LampTimers().Rearm.IntervalMs = 40;
    BoardFocus().BoardActive = clockRuns;  // the operator's start of the clock needs the board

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
    std::vector<double> passCpu;
    std::vector<std::size_t> touchPasses;
    passCpu.reserve(static_cast<std::size_t>(seconds) * 4000);
    {
        Receivers receivers(touches, replayFd, remoteFds);
        std::optional<Asker> asker;
        std::optional<Flooder> flooder;
        if (flood != Flood::Off && endpoint.Listen()) {
            asker.emplace(endpoint.Port());
            if (flood != Flood::Quiet) flooder.emplace(flood, endpoint.Port());
        }
        {
            // The first pass scans for the box: with every remote's connection taken, nothing
            // else may come to wake the loop.
            PollWithin(1);
            Feeder feeder(device[0], stamps);
            QElapsedTimer ran;
            ran.start();
            std::int64_t lastPass = NowNs();
            while (ran.elapsed() < seconds * 1000LL) {
                const std::int64_t before = ThreadCpuNs();
                PollOnce();
                const engine::LampState& lamps = engine::Lamps();
                if (clockRuns && engine::Clock().ClockHalted && lamps.LampMask == 0 && !lamps.ScoringDisarmed)
                    engine::StartStopClock();
                passCpu.push_back((ThreadCpuNs() - before) / 1000.0);
                if (std::exchange(touches.litThisPass, false)) touchPasses.push_back(passCpu.size() - 1);
                const std::int64_t now = NowNs();
                figures.passGap.push_back((now - lastPass) / 1000.0);
                lastPass = now;
            }
        }
        if (asker) figures.answer = asker->Stop();
        flooder.reset();
        // What is still on its way arrives.
        QElapsedTimer settle;
        settle.start();
        while (settle.elapsed() < 200) PollOnce();
        const Figures received = receivers.Stop();
        figures.replay = received.replay;
        figures.firstRemote = received.firstRemote;
        figures.lastRemote = received.lastRemote;
    }
    figures.cpu = CpuPerTouch(passCpu, touchPasses);
    figures.passCpu = std::move(passCpu);

    input::CloseNetRemotes();
    for (int fd : remoteFds) ::close(fd);
    ::close(replayFd);
    QCoreApplication::processEvents();
    engine::SetLampPort(nullptr);
    engine::SetHidBus(nullptr);
    engine::ResetBoxLink();
    ::close(device[0]);
    ::close(device[1]);
    return figures;
}

// How long a sound asked for after an idle spell takes to start, `times` over.
std::vector<double> FirstSoundAfterIdle(int times) {
    platform::SoundPlayer& player = platform::SystemSoundPlayer();
    platform::SetSoundIdleClose(std::chrono::milliseconds(200));
    QTemporaryDir dir;
    engine::WriteDefaultSounds(dir.path());
    QFile wave(dir.filePath("Blip.wav"));
    const int sound = player.Open() && wave.open(QIODevice::ReadOnly) ? player.Load(wave.readAll()) : -1;
    std::vector<double> starts;
    if (sound < 0) {
        std::fprintf(stderr, "kaq-latency: no sound output\n");
        return starts;
    }
    for (int i = 0; i < times; ++i) {
        while (platform::SoundOutputRunning()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // The close itself takes up to a buffer's time: the ask comes once the output is long shut.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const std::int64_t asked = NowNs();
        player.Play(sound, false);
        // Looked at now and then, not in a spin that would keep the output's lock from its keeper.
        while (!platform::SoundOutputRunning()) std::this_thread::sleep_for(std::chrono::microseconds(50));
        starts.push_back((NowNs() - asked) / 1000.0);
    }
    player.Close();
    return starts;
}

// The runs together (median, p99, max), then, of more than one run, the median of the runs' own
// p99s: one run's bad seconds do not decide the figure.
void Print(const char* what, const std::vector<Figures>& runs, std::vector<double> Figures::*field) {
    std::vector<double> v;
    std::vector<double> runP99s;
    for (const Figures& run : runs) {
        const std::vector<double>& f = run.*field;
        v.insert(v.end(), f.begin(), f.end());
        if (!f.empty()) runP99s.push_back(Percentile(f, 0.99));
    }
    if (v.empty()) {
        std::printf("  %-34s  (none)\n", what);
        return;
    }
    std::printf("  %-34s %8.1f %8.1f %8.1f", what, Percentile(v, 0.5), Percentile(v, 0.99),
                *std::max_element(v.begin(), v.end()));
    if (runs.size() > 1) std::printf(" %9.1f", Percentile(runP99s, 0.5));
    std::printf("   µs  (n=%zu)\n", v.size());
}

// The worst case with the flood beside the same without it.
void PrintBeside(const char* what, const std::vector<double>& quiet, const std::vector<double>& flooded) {
    const auto worst = [](const std::vector<double>& v) {
        return v.empty() ? 0.0 : *std::max_element(v.begin(), v.end());
    };
    std::printf("  %-34s %8.1f %8.1f %8.1f %8.1f %9.1f   µs\n", what, Percentile(quiet, 0.99), worst(quiet),
                Percentile(flooded, 0.99), worst(flooded), worst(flooded) - worst(quiet));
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
    Flood flood = Flood::Off;
    bool clockRuns = false;
    int firstSounds = 0;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string opt = argv[i];
        const std::string value = argv[i + 1];
        if (opt == "--flood" && (value == "none" || value == "ff" || value == "noise")) {
            flood = value == "ff" ? Flood::Everything : value == "noise" ? Flood::Noise : Flood::Quiet;
        } else if (opt == "--clock" && (value == "halted" || value == "runs")) {
            clockRuns = value == "runs";
        } else if (opt == "--first-sound")
            firstSounds = std::max(1, std::atoi(argv[i + 1]));
        else if (opt == "--seconds")
            seconds = std::max(1, std::atoi(argv[i + 1]));
        else if (opt == "--runs")
            runs = std::max(1, std::atoi(argv[i + 1]));
        else if (opt == "--remotes")
            remoteCounts = ParseList(argv[i + 1]);
        else {
            std::fprintf(stderr,
                         "usage: kaq-latency [--seconds S] [--runs R] [--remotes N[,N...]] [--flood none|ff|noise] "
                         "[--clock halted|runs] [--first-sound N]\n");
            return 2;
        }
    }
    // Everything stays on this machine.
    qputenv("KAQ_BROADCAST_ADDRESS", "127.0.0.1");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    engine::InstallEngineProvider();
    input::InstallInputProvider();

    if (firstSounds > 0) {
        std::printf("sound asked for after an idle spell, %d times     median      p99      max\n", firstSounds);
        Figures sounds;
        sounds.lamp = FirstSoundAfterIdle(firstSounds);
        Print("ask -> output open, sound started", {sounds}, &Figures::lamp);
        return 0;
    }

    for (int remotes : remoteCounts) {
        if (remotes < 0 || remotes > board::RemoteEndpoint::kSlots) continue;
        if (flood != Flood::Off && remotes > board::RemoteEndpoint::kSlots - 2) {
            std::fprintf(stderr, "kaq-latency: %d remotes leave no slots for the asker and the flooder\n", remotes);
            continue;
        }
        // A flood is set beside the same run without it: the asker alone.
        const bool flooding = flood == Flood::Everything || flood == Flood::Noise;
        Figures quiet;
        if (flooding)
            for (int r = 0; r < runs; ++r) quiet.Append(Run(remotes, seconds, Flood::Quiet, clockRuns));
        std::vector<Figures> each;
        Figures all;
        for (int r = 0; r < runs; ++r) {
            each.push_back(Run(remotes, seconds, flood, clockRuns));
            all.Append(each.back());
        }
        char heading[96];
        std::snprintf(heading, sizeof heading, "%d remote(s), %d run(s) of %d s, clock %s", remotes, runs, seconds,
                      clockRuns ? "runs" : "halted");
        std::printf("%-37s%8s %8s %8s %9s\n", heading, "median", "p99", "max", runs > 1 ? "runs' p99" : "");
        Print("arrival -> taken by the loop", each, &Figures::pickup);
        Print("arrival -> lamp byte", each, &Figures::lamp);
        Print("arrival -> replay datagram", each, &Figures::replay);
        if (remotes > 0) {
            Print("arrival -> first remote's lamps", each, &Figures::firstRemote);
            Print("arrival -> last remote's lamps", each, &Figures::lastRemote);
        }
        Print("loop CPU per touch", each, &Figures::cpu);
        if (flood != Flood::Off) {
            Print("asker's request -> answer", each, &Figures::answer);
            Print("between two passes of the loop", each, &Figures::passGap);
            Print("CPU of one pass of the loop", each, &Figures::passCpu);
        }
        if (flooding) {
            std::printf("  %-34s %8s %8s %8s %8s %9s\n", "quiet, then flooded", "p99", "max", "p99", "max",
                        "max added");
            PrintBeside("asker's request -> answer", quiet.answer, all.answer);
            PrintBeside("between two passes of the loop", quiet.passGap, all.passGap);
            PrintBeside("CPU of one pass of the loop", quiet.passCpu, all.passCpu);
        }
        std::fflush(stdout);
    }
    return 0;
}
