// The remote receivers' poll, which runs on every pass of the loop, and a lamp change reaching
// every kind of repeater board (the FTDI boards, two HID relay boards and a serial board), on
// the tests' fake buses: the time until the last write is queued for the device thread.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <memory>

#include "core/kaq_state.h"
#include "core/soft_timer.h"
#include "engine/bout_data.h"
#include "engine/box_transport.h"
#include "engine/repeater_output.h"
#include "engine/sounds.h"
#include "engine/touch_decision.h"
#include "input/device_thread.h"
#include "input/ftdi_remotes.h"
#include "input/input_provider.h"
#include "input/remote_devices.h"
#include "input/reset_all.h"
#include "input/serial_remotes.h"
#include "support/fake_ftdi_devices.h"
#include "support/fake_hid.h"
#include "support/fake_ms_clock.h"
#include "support/fake_serial_ports.h"

namespace {

using namespace kaq;

// The remote window the scan shows its counts on needs an application.
void EnsureApplication() {
    static int argc = 1;
    static char name[] = "kaq-bench";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance()) return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Kept to the end of the process: the benchmark's main owns no event loop to tear down.
    new QApplication(argc, argv);
}

// The devices plugged in, scanned as the program scans them.
struct Strip {
    test::FakeMsClock clock{1'000'000};
    test::FakeFtdiDevices ftdi;
    test::FakeSerialPorts serial;
    test::FakeHidBus hid;
    std::vector<std::shared_ptr<test::FakeFtdiDeviceState>> boards;
    std::vector<std::shared_ptr<test::FakeHidDeviceState>> relays;

    Strip(int receivers, bool repeaters) {
        EnsureApplication();
        input::ResetAll();
        input::InstallInputProvider();
        input::UseFtdiDevices(&ftdi);
        input::UseSerialPorts(&serial);
        engine::SetHidBus(&hid);
        for (int i = 0; i < receivers; ++i) ftdi.Plug(input::kReceiverDescription);
        if (repeaters) {
            for (const char* kind : {input::kIor4Description, input::kIo8Description, input::kFt245rDescription})
                boards.push_back(ftdi.Plug(kind));
            for (int i = 0; i < 2; ++i) relays.push_back(hid.Plug(engine::kRelayVendorId, engine::kRelayProductId));
            engine::OpenScoringDevice();
        }
        input::ScanDevices();
        input::FinishDeviceScan();
        if (repeaters) {
            // A DLP-IO8 on a serial port as well.
            serial.Plug("ttyUSB0")->replies[115200] = "Q";
            input::ScanCommPorts();
            for (int i = 0; i < 20 && input::CommScanRunning(); ++i) {
                clock.Advance(input::kProbeAnswerMs);
                SoftTimer::ServeDue();
            }
        }
    }
    ~Strip() {
        input::ResetAll();
        engine::ResetBoxLink();
        engine::SetHidBus(nullptr);
        input::UseFtdiDevices(nullptr);
        input::UseSerialPorts(nullptr);
    }
};

void BM_IdleReceiverPoll(benchmark::State& state) {
    Strip strip(static_cast<int>(state.range(0)), false);
    for (auto _ : state) input::PollRemoteReceivers();
    benchmark::DoNotOptimize(input::RemoteReceiverCount());
}
BENCHMARK(BM_IdleReceiverPoll)->Arg(1)->Arg(2);

void BM_LampChangeToEveryRepeater(benchmark::State& state) {
    Strip strip(0, true);
    if (input::UsbRepeaterCount() != 3 || engine::BoxLink().RelayBoardCount() != 2 ||
        input::SerialRemotes().RepeaterComPort == 0) {
        state.SkipWithError("not every board was found");
        return;
    }
    engine::LampState& lamps = engine::Lamps();
    bool lit = false;
    for (auto _ : state) {
        lit = !lit;
        lamps.LampLeftValid = lit;
        lamps.LampRightOffTarget = !lit;
        engine::UpdateRepeaterLights();  // the engine's call after every lamp change
        state.PauseTiming();
        input::WaitForDeviceThread();
        for (auto& b : strip.boards) b->writes.clear();
        for (auto& r : strip.relays) r->features.clear();
        strip.serial.ports[0]->log.clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LampChangeToEveryRepeater);

}  // namespace
