// The network remotes and the video replay: building each message, cutting what remotes send
// into requests, and one clock message to 51 remotes on the loopback.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <vector>

#include "board/board_procedures.h"
#include "board/remote_endpoint.h"
#include "core/data_folder.h"
#include "core/kaq_state.h"
#include "engine/bout_data.h"
#include "engine/touch_decision.h"
#include "input/net_remote.h"
#include "input/remote_window.h"
#include "input/replay_feed.h"
#include "input/reset_all.h"

namespace {

using namespace kaq;

// A bout in progress with two fencers and their pictures on the board.
void ABoutInProgress() {
    input::ResetAll();
    auto& d = board::FencerDisplay();
    d.NetRemoteLeft = {"DUPONT M",     "\\\\REF-PC\\home\\ref\\Documents\\REZIRader\\graphics\\pix\\DUPONTMarie.jpg",
                       "FRA",          "\\\\REF-PC\\home\\ref\\Documents\\REZIRader\\graphics\\flags\\FRA.png",
                       "Lyon Escrime", "\\\\REF-PC\\home\\ref\\Documents\\REZIRader\\graphics\\pix\\LYON.png"};
    d.NetRemoteRight = {
        "VAN DER BERG A", "", "NED", "\\\\REF-PC\\home\\ref\\Documents\\REZIRader\\graphics\\flags\\NED.png",
        "Haarlem",        ""};
    input::NetRemote().NetRemoteLogoPath = "\\\\REF-PC\\home\\ref\\Documents\\REZIRader\\graphics\\pix\\logo.png";
    Paths().DataPath = "/home/ref/Documents/REZIRader/";
    engine::Bout().ScoreLeft = 7;
    engine::Bout().ScoreRight = 11;
    engine::Bout().CardLeft = 1;
    engine::Clock().TimeLeftMs = 83450;
    engine::Clock().ClockMins = 1;
    engine::Clock().ClockSecs = 23;
    engine::Lamps().LampLeftValid = true;
}

void BM_NetRemoteMessage(benchmark::State& state) {
    ABoutInProgress();
    const auto kind = static_cast<NetRemoteMessage>(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(input::NetRemoteMessageBytes(kind, 75));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NetRemoteMessage)->DenseRange(1, 8)->ArgName("type");

void BM_ReplayMessage(benchmark::State& state) {
    ABoutInProgress();
    const auto kind = static_cast<ReplayMessage>(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(input::ReplayMessageBytes(kind));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReplayMessage)->DenseRange(1, 7)->ArgName("type");

// Random bytes as a noisy remote sends them (flood 0), or requests for everything without end
// (flood 1), in deliveries of 4 KiB.
void BM_RemoteStreamReader(benchmark::State& state) {
    QByteArray noise(1 << 20, '\xFF');
    if (state.range(0) == 0)
        QRandomGenerator(7).fillRange(reinterpret_cast<quint32*>(noise.data()), noise.size() / 4);
    constexpr qsizetype kDelivery = 4096;
    std::size_t requests = 0;
    for (auto _ : state) {
        board::RemoteStreamReader reader;
        for (qsizetype at = 0; at < noise.size(); at += kDelivery) {
            reader.Feed(noise.constData() + at, kDelivery);
            while (reader.HasRequest()) {
                benchmark::DoNotOptimize(reader.NextRequest());
                ++requests;
            }
        }
    }
    state.SetBytesProcessed(state.iterations() * noise.size());
    state.counters["requests"] = benchmark::Counter(static_cast<double>(requests), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RemoteStreamReader)->DenseRange(0, 1)->ArgName("flood");

// 51 remotes on the loopback, each in its slot; their sockets, read every 64 rounds.
class FiftyOneRemotes {
public:
    bool Connect() {
        static int argc = 1;
        static char name[] = "kaq-bench";
        static char* argv[] = {name, nullptr};
        // The application outlives every object of the program that hangs on it.
        static const QApplication* app = new QApplication(argc, argv);
        (void)app;
        ABoutInProgress();
        input::SetStripPorts(1);
        board::RemoteEndpoint& endpoint = input::NetRemoteEndpoint();
        if (!endpoint.Listen()) return false;
        for (int i = 0; i < board::RemoteEndpoint::kSlots; ++i) {
            const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in to{};
            to.sin_family = AF_INET;
            to.sin_port = htons(65535);
            to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            ::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to);
            fds_.push_back(fd);
            QElapsedTimer waited;
            waited.start();
            while (!endpoint.Connected(i) && waited.elapsed() < 2000) QCoreApplication::processEvents();
        }
        return endpoint.FreeSlot() == -1;
    }
    void Drain() {
        char sink[65536];
        for (int fd : fds_)
            while (::recv(fd, sink, sizeof sink, MSG_DONTWAIT) > 0) {}
    }
    ~FiftyOneRemotes() {
        input::CloseNetRemotes();
        for (int fd : fds_) ::close(fd);
        QCoreApplication::processEvents();
    }

private:
    std::vector<int> fds_;
};

// `messages` to all 51 remotes, then the loop's event step that writes them out: the call alone,
// and the call with its writes.
void ToFiftyOneRemotes(benchmark::State& state, const std::vector<NetRemoteMessage>& messages, bool withWrites) {
    FiftyOneRemotes remotes;
    if (!remotes.Connect()) {
        state.SkipWithError("the strip's port (65535) is taken, or not every remote was taken");
        return;
    }
    std::int64_t rounds = 0;
    for (auto _ : state) {
        for (NetRemoteMessage kind : messages) input::SendNetRemote(kind);
        if (!withWrites) state.PauseTiming();
        QCoreApplication::processEvents();
        if (++rounds % 64 == 0) {
            if (withWrites) state.PauseTiming();
            remotes.Drain();
            if (withWrites) state.ResumeTiming();
        }
        if (!withWrites) state.ResumeTiming();
    }
}

// Type 4, the clock, goes at every tenth of a second below ten seconds.
void BM_ClockToFiftyOneRemotes(benchmark::State& state) {
    ToFiftyOneRemotes(state, {NetRemoteMessage::Clock}, false);
}
void BM_ClockToFiftyOneRemotesWritten(benchmark::State& state) {
    ToFiftyOneRemotes(state, {NetRemoteMessage::Clock}, true);
}
// A touch: lamps, scores, clock and P-cards, written together.
void BM_TouchToFiftyOneRemotesWritten(benchmark::State& state) {
    ToFiftyOneRemotes(
        state, {NetRemoteMessage::Lamps, NetRemoteMessage::Clock, NetRemoteMessage::PCards, NetRemoteMessage::Scores},
        true);
}
BENCHMARK(BM_ClockToFiftyOneRemotes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ClockToFiftyOneRemotesWritten)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TouchToFiftyOneRemotesWritten)->Unit(benchmark::kMicrosecond);

}  // namespace
