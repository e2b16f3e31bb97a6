// Sample processing over recorded-like line streams of each weapon: mostly idle lines with
// presses, off-target touches, blade contact and broken circuits, fed as the box sends them
// (reports of 31 samples) with the lamp timers served after each report.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/kaq_state.h"
#include "core/ms_timer.h"
#include "engine/bout_data.h"
#include "engine/box_transport.h"
#include "engine/lamp_timers.h"
#include "engine/parallel_port.h"
#include "engine/repeater_output.h"
#include "engine/reset_all.h"
#include "engine/sample_processing.h"
#include "engine/weapon_timings.h"
#include "platform/lamp_port.h"
#include "platform/ms_clock.h"

namespace {

using namespace kaq::engine;

constexpr int kReportSamples = 31;
// Long enough at rest for the lamps to go out (3 s) before the next action.
constexpr int kRest = 6400;

struct Stream {
    std::vector<std::uint8_t> a, b;
    Stream& Add(std::uint8_t pa, std::uint8_t pb, int n) {
        a.insert(a.end(), n, pa);
        b.insert(b.end(), n, pb);
        return *this;
    }
};

Stream FoilStream() {
    Stream s;
    for (int round = 0; round < 4; ++round) {
        s.Add(0x04, 0x10, kRest).Add(0x08, 0x10, 40);                      // left on the lamé
        s.Add(0x04, 0x10, 300).Add(0x04, 0x02, 35);                        // right answers within the lockout
        s.Add(0x04, 0x10, kRest).Add(0x04, 0x00, 35);                      // right off target
        s.Add(0x04, 0x10, kRest).Add(0x00, 0x10, 20).Add(0x08, 0x10, 20);  // slides onto the lamé
        s.Add(0x04, 0x10, 400).Add(0x06, 0x10, 150);                       // left blocking
        s.Add(0x05, 0x10, 30);                                             // point on the strip
    }
    return s;
}

Stream EpeeStream() {
    Stream s;
    for (int round = 0; round < 4; ++round) {
        s.Add(0x00, 0x00, kRest).Add(0x02, 0x00, 15);  // left hit
        s.Add(0x00, 0x00, kRest).Add(0x02, 0x08, 14);  // double
        s.Add(0x00, 0x00, kRest).Add(0x12, 0x00, 60);  // point on the guard
        s.Add(0x03, 0x00, 40).Add(0x00, 0x08, 8);      // on the strip; a short right contact
    }
    return s;
}

Stream SabreStream() {
    Stream s;
    for (int round = 0; round < 4; ++round) {
        s.Add(0x04, 0x10, kRest).Add(0x14, 0x14, 20).Add(0x14, 0x16, 20);  // blade contact, whip-over
        s.Add(0x04, 0x12, 10);                                             // right hit after the window
        s.Add(0x04, 0x10, kRest).Add(0x0C, 0x10, 4);                       // left hit
        s.Add(0x04, 0x10, 200).Add(0x00, 0x10, 8);                         // left circuit broken
        s.Add(0x04, 0x10, kRest);
    }
    return s;
}

class BenchClock final : public kaq::platform::MsClock {
public:
    std::int64_t now = 0;
    std::int64_t nowMs() const override { return now; }
};

// The repeater's parallel port, kept so the lamp byte is really written.
class BenchLampPort final : public kaq::platform::LampPort {
public:
    volatile std::uint8_t value = 0;
    void Write(std::uint16_t, std::uint8_t v) override { value = v; }
    std::vector<std::uint16_t> Addresses() override { return {}; }
};

void Prepare(kaq::Weapon weapon) {
    kaq::engine::ResetAll();
    kaq::engine::Bout().Weapon = weapon;
    BoxLink().ScoringBoxOpen = true;
    static BenchLampPort port;
    SetLampPort(&port);
    RepeaterPorts().UseLptRepeater = true;
}

void RunStream(benchmark::State& state, kaq::Weapon weapon, const Stream& s) {
    Prepare(weapon);
    BenchClock clock;
    kaq::SetMsTimerSource(&clock);
    const int total = static_cast<int>(s.a.size());
    std::int64_t halfMs = 0;
    for (auto _ : state) {
        for (int i = 0; i < total; i += kReportSamples) {
            const int n = std::min(kReportSamples, total - i);
            ProcessSamples(s.a.data() + i, s.b.data() + i, n);
            halfMs += n;
            clock.now = halfMs / 2;
            CheckAutoReset();
        }
        benchmark::DoNotOptimize(kaq::engine::Clock().SampleClock);
    }
    kaq::SetMsTimerSource(nullptr);
    state.SetItemsProcessed(state.iterations() * total);
}

void BM_FoilSamples(benchmark::State& state) {
    RunStream(state, kaq::Weapon::Foil, FoilStream());
}
void BM_EpeeSamples(benchmark::State& state) {
    RunStream(state, kaq::Weapon::Epee, EpeeStream());
}
void BM_SabreSamples(benchmark::State& state) {
    RunStream(state, kaq::Weapon::Sabre, SabreStream());
}

BENCHMARK(BM_FoilSamples);
BENCHMARK(BM_EpeeSamples);
BENCHMARK(BM_SabreSamples);

}  // namespace
