// The per-sample path runs 2,000 times a second beside the user interface: it must not touch
// the heap. Every operator new of this test program is counted.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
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
#include "engine/touch_decision.h"
#include "engine/weapon_timings.h"
#include "platform/lamp_port.h"
#include "platform/ms_clock.h"

namespace {
std::atomic<long> gAllocations{0};
}

void* operator new(std::size_t size) {
    ++gAllocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace kaq::engine {
namespace {

class StepClock final : public platform::MsClock {
public:
    std::int64_t now = 0;
    std::int64_t nowMs() const override { return now; }
};

class CountingLampPort final : public platform::LampPort {
public:
    int writes = 0;
    void Write(std::uint16_t, std::uint8_t) override { ++writes; }
    std::vector<std::uint16_t> Addresses() override { return {}; }
};

struct Stream {
    Weapon weapon;
    std::vector<std::uint8_t> a, b;
    Stream& Add(std::uint8_t pa, std::uint8_t pb, int n) {
        a.insert(a.end(), n, pa);
        b.insert(b.end(), n, pb);
        return *this;
    }
};

TEST(SamplePath, TouchesLampResetsAndWeaponCodesAllocateNothing) {
    std::vector<Stream> streams(3);
    streams[0].weapon = Weapon::Foil;
    streams[0]
        .Add(0x04, 0x10, 100)
        .Add(0x08, 0x10, 40)
        .Add(0x04, 0x10, 300)
        .Add(0x04, 0x00, 40)
        .Add(0x06, 0x10, 150)
        .Add(0x04, 0x10, 6500);
    streams[1].weapon = Weapon::Epee;
    streams[1].Add(0x00, 0x00, 100).Add(0x02, 0x08, 12).Add(0x12, 0x00, 50).Add(0x00, 0x00, 6500);
    streams[2].weapon = Weapon::Sabre;
    streams[2].Add(0x04, 0x10, 100).Add(0x14, 0x14, 20).Add(0x14, 0x16, 30).Add(0x00, 0x10, 8).Add(0x04, 0x10, 6500);
    // The épée code on bit B5, oldest bit first.
    for (int k = 31; k >= 0; --k) streams[2].Add(0x04, ((0x88882200u >> k) & 1) ? 0x30 : 0x10, 1);

    engine::ResetAll();
    BoxLink().ScoringBoxOpen = true;
    CountingLampPort port;
    SetLampPort(&port);
    RepeaterPorts().UseLptRepeater = true;
    StepClock clock;
    SetMsTimerSource(&clock);
    // Warm up once, so the repeater text holds its first value.
    UpdateRepeaterLights();

    std::int64_t samples = 0;
    long allocations = 0;
    int weaponChanges = 0;
    for (const Stream& s : streams) {
        Bout().Weapon = s.weapon;
        for (std::size_t i = 0; i < s.a.size(); i += 31) {
            const int n = static_cast<int>(std::min<std::size_t>(31, s.a.size() - i));
            const Weapon weapon = Bout().Weapon;
            const long before = gAllocations.load();
            ProcessSamples(s.a.data() + i, s.b.data() + i, n);
            samples += n;
            clock.now = samples / 2;
            CheckAutoReset();
            // A weapon code changes the weapon as the operator's weapon key does, and that keeps
            // the bout in the crash-recovery file: the one report that may write to disk.
            if (Bout().Weapon != weapon) {
                ++weaponChanges;
                continue;
            }
            allocations += gAllocations.load() - before;
        }
    }
    SetMsTimerSource(nullptr);

    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(weaponChanges, 1);
    EXPECT_EQ(Bout().Weapon, Weapon::Epee);  // the code was seen
    EXPECT_GT(port.writes, 8 * 4);           // lamps lit and went out in every weapon
    SetLampPort(nullptr);
    RepeaterPorts() = RepeaterPortSettings{};
    engine::ResetAll();
}

}  // namespace
}  // namespace kaq::engine
