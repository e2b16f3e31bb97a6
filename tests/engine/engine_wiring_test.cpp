/*
 * Checks that the engine's parts are joined: sounds to their slots, lamp state to the parallel
 * port, and box reports through the main loop's poll to touches and lamp timers. SetUp hands in a
 * fake player, HID bus and lamp port and installs the engine provider; tests then act through
 * Engine() or the engine's free functions and read what the fakes recorded. Settings and lamps
 * live in shared state, so Reset runs before and after each test.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <vector>

#include "core/bout_engine.h"
#include "core/data_folder.h"
#include "core/kaq_state.h"
#include "engine/bout_data.h"
#include "engine/box_transport.h"
#include "engine/engine_provider.h"
#include "engine/engine_wiring.h"
#include "engine/parallel_port.h"
#include "engine/repeater_output.h"
#include "engine/reset_all.h"
#include "engine/sample_processing.h"
#include "engine/sounds.h"
#include "engine/time_defaults.h"
#include "engine/touch_decision.h"
#include "platform/lamp_port.h"
#include "support/fake_hid.h"
#include "support/fake_ms_clock.h"
#include "support/fake_sound_player.h"

namespace kaq::engine {
namespace {

// Keeps each write in order as an address and value pair, so tests can check which port was
// written first and last.
class RecordingLampPort final : public platform::LampPort {
public:
    std::vector<std::pair<std::uint16_t, std::uint8_t>> writes;
    void Write(std::uint16_t address, std::uint8_t value) override { writes.emplace_back(address, value); }
    std::vector<std::uint16_t> Addresses() override { return {}; }
};

class EngineWiringTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Reset replaces the sound module's state, so it has to come before WireEngineSounds fills
        // the slots.
        Reset();
        SetLampPort(&port);
        SetHidBus(&bus);
        WireEngineSounds(&player);
        InstallEngineProvider();
    }
    void TearDown() override {
        Provider<BoutEngine>::Install(nullptr);
        Reset();
        // The port and bus are members of the fixture and die with it, so the engine must let go
        // of both pointers here.
        SetLampPort(nullptr);
        SetHidBus(nullptr);
    }
    static void Reset() {
        engine::ResetAll();
        SoundModule() = SoundModuleState{};
        RepeaterPorts() = RepeaterPortSettings{};
    }

    test::FakeMsClock clock{5000};
    test::FakeSoundPlayer player;
    test::FakeHidBus bus;
    RecordingLampPort port;
};

TEST_F(EngineWiringTest, DefaultTonesAreWrittenAndLoadedIntoTheSlots) {
    const QString folder = SoundsFolderPath();
    EXPECT_TRUE(folder.startsWith(DataFolderPath()));
    for (const QString& name : DefaultSoundFiles()) EXPECT_TRUE(QFile::exists(folder + name)) << name.toStdString();
    for (int slot = 0; slot < 12; ++slot) {
        // A slot holds an index into Sounds, and a negative one means no sound. The assertion
        // stops the test before such an index is used.
        const int entry = SoundModule().SoundBuffers[slot];
        ASSERT_GE(entry, 0) << slot;
        EXPECT_EQ(SoundModule().Sounds[entry].FileName, folder + DefaultSoundFiles()[slot]);
    }

    player.calls.clear();
    PlaySlotSound(kHitSound);
    StopSlotSound(kHitSound);
    PlaySlotSound(kSoundSlotCount);  // no such slot: nothing
    PlaySlotSound(-1);
    PlaySlotSound(12);  // a slot without a sound: nothing
    // The player knows a sound by its buffer number, reached from slot to entry to Buffer. The
    // expected list has two calls, so the three invalid slots must leave no trace.
    const std::string hit = std::to_string(SoundModule().Sounds[SoundModule().SoundBuffers[kHitSound]].Buffer);
    EXPECT_EQ(player.calls, (std::vector<std::string>{"play " + hit + " once", "stop " + hit}));
}

TEST_F(EngineWiringTest, OperatorsOwnSoundFilesAreKept) {
    QFile own(SoundsFolderPath() + DefaultSoundFiles()[kHitSound]);
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.write(ToneWave(200, 10));
    own.close();
    const qint64 size = own.size();
    // Clearing the module and wiring again repeats the start-up with the operator's file already
    // in the folder; its length must stay the same.
    Reset();
    WireEngineSounds(&player);
    EXPECT_EQ(QFile(SoundsFolderPath() + DefaultSoundFiles()[kHitSound]).size(), size);
}

TEST_F(EngineWiringTest, ParallelPortFollowsTheLiveSetting) {
    Lamps().LampLeftValid = true;
    UpdateRepeaterLights();
    EXPECT_TRUE(port.writes.empty());

    // The setting is read at each update, so switching it on or changing the port needs no new
    // wiring. The first write goes to 888, which is 0x378, and the last to the new 0x278.
    RepeaterPorts().UseLptRepeater = true;
    UpdateRepeaterLights();
    RepeaterPorts().LptPort = 0x278;
    UpdateRepeaterLights();
    ASSERT_EQ(port.writes.size(), 8u);
    EXPECT_EQ(port.writes.front(), (std::pair<std::uint16_t, std::uint8_t>{888, 18}));
    EXPECT_EQ(port.writes.back(), (std::pair<std::uint16_t, std::uint8_t>{0x278, 18}));
}

// The main loop's poll reaches the box, the samples reach the touch pipeline and the lamp
// timers are served after them.
TEST_F(EngineWiringTest, MainLoopPollDrivesBoxSamplesAndLampTimers) {
    auto box = bus.Plug(kBoxVendorId, kBoxProductId);
    Engine().PollBoxAndClock();  // opens the box
    ASSERT_TRUE(BoxLink().ScoringBoxOpen);

    // Foil, left on the lamé for 31 samples: past the 28 needed.
    box->reports.push_back(test::BoxReport(0, 31, 0x08, 0x10));
    Engine().PollBoxAndClock();
    // The clock advances by the number of samples in the report, 31.
    EXPECT_EQ(Clock().SampleClock, 31);
    EXPECT_TRUE(Lamps().LampLeftValid);
    EXPECT_FALSE(Engine().BoxDataPending());

    // Four polls a second apart pass the 3 s lamp time, while each gap stays short enough to keep
    // the link open.
    for (int seq = 1; seq <= 4; ++seq) {
        clock.Advance(1000);  // within the link watchdog
        box->reports.push_back(test::BoxReport(seq, 31, 0x04, 0x10));
        Engine().PollBoxAndClock();
    }
    EXPECT_FALSE(Lamps().LampLeftValid);  // the lamp reset came 3 s after the touch

    // One report more than a single poll takes, so one is left and BoxDataPending turns true. The
    // mask keeps the sequence number within a byte.
    for (int seq = 5; seq < 5 + kMaxReportsPerPoll + 1; ++seq)
        box->reports.push_back(test::BoxReport(seq & 255, 31, 0x04, 0x10));
    Engine().PollBoxAndClock();
    EXPECT_TRUE(Engine().BoxDataPending());

    // A failing device must close the link at the next poll, even with a report still waiting.
    box->failed = true;
    Engine().PollBoxAndClock();
    EXPECT_FALSE(BoxLink().ScoringBoxOpen);
}

}  // namespace
}  // namespace kaq::engine

namespace kaq::engine {
namespace {

// The factory reset's engine steps: automatic épée scoring on, touch sounds auto-muted, and the
// parallel-port repeater on at 378 with its lamp byte written dark.
TEST_F(EngineWiringTest, TheFactoryResetTurnsAutoEpeeAndAutoMuteOnAndThePortTo378) {
    // Each value starts opposite to, or different from, the factory one, so a step that did
    // nothing would be noticed.
    TimeDefaults().AutoEpeeDefault = false;
    Parameters().AutoEpeeScoringOn = false;
    Lamps().AutoMuted = false;
    RepeaterPorts().UseLptRepeater = false;
    RepeaterPorts().LptPort = 0x3BC;

    Engine().FactoryScoringSettings();
    EXPECT_TRUE(TimeDefaults().AutoEpeeDefault);
    EXPECT_TRUE(Parameters().AutoEpeeScoringOn);
    EXPECT_TRUE(Lamps().AutoMuted);

    port.writes.clear();
    Engine().FactoryRepeaterSettings();
    EXPECT_TRUE(RepeaterPorts().UseLptRepeater);
    EXPECT_EQ(RepeaterPorts().LptPort, 0x378);
    ASSERT_FALSE(port.writes.empty());
    // The last write goes to 0x378, not 0x3BC, so the port must be changed before the dark byte is
    // sent.
    EXPECT_EQ(port.writes.back(), (std::pair<std::uint16_t, std::uint8_t>{0x378, 0}));

    // These settings outlive the test, so they are put back to their defaults for the next one.
    TimeDefaults() = TimeDefaultsSettings{};
    Parameters() = ProgramParameters{};
    Lamps() = LampState{};
}

}  // namespace
}  // namespace kaq::engine
