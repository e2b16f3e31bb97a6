#include "input/ftdi_remotes.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <mutex>
#include <optional>

#include "core/reset_all.h"
#include "engine/repeater_output.h"
#include "input/device_thread.h"
#include "input/remote_devices.h"
#include "input/serial_remotes.h"
#include "platform/ftdi_devices.h"

namespace kaq::input {
namespace {

constexpr int kReadChunk = 256;
constexpr std::uint8_t kEventCharacter = 0x7E;

struct ScanResult {
    std::vector<std::shared_ptr<platform::FtdiDevice>> Receivers;
    std::vector<std::shared_ptr<platform::FtdiDevice>> Repeaters;
    std::vector<std::string> Kinds;
};

std::mutex gResultMutex;
std::optional<ScanResult> gResult;  // handed from the device thread to the loop

// Opens one listed device for its role; nullptr when it is not ours or refused its speed.
std::unique_ptr<platform::FtdiDevice> OpenForRole(platform::FtdiDevices& bus, int position,
                                                  const std::string& description) {
    int baud = 0;
    if (description == kReceiverDescription || description == kIor4Description || description == kFt245rDescription)
        baud = 9600;
    else if (description == kIo8Description)
        baud = 115200;
    else
        return nullptr;  // someone else's FTDI device: left alone
    auto device = bus.Open(position);
    if (!device) return nullptr;
    bool taken = device->SetBaudRate(baud);
    // The FT245R drives its lines in bit mode; whether that was taken decides.
    if (description == kFt245rDescription) taken = device->SetBitMode(0xFF, 0xFF);
    if (!taken) return nullptr;
    device->SetLine8N1();
    device->SetNoFlowControl();
    device->SetEventCharacter(kEventCharacter, true);
    device->SetErrorCharacter(0, false);
    return device;
}

// On the device thread: every listed device in bus order.
ScanResult Scan(platform::FtdiDevices& bus) {
    ScanResult result;
    const auto listed = bus.List();
    if (!listed) return result;  // no USB layer: no devices
    for (int position = 0; position < static_cast<int>(listed->size()); ++position) {
        const std::optional<std::string>& description = (*listed)[static_cast<std::size_t>(position)];
        if (!description) continue;
        std::shared_ptr<platform::FtdiDevice> device = OpenForRole(bus, position, *description);
        if (!device) continue;
        if (*description == kReceiverDescription) {
            result.Receivers.push_back(std::move(device));
        } else {
            result.Repeaters.push_back(std::move(device));
            result.Kinds.push_back(*description);
        }
    }
    return result;
}

void TakeScanResult() {
    std::optional<ScanResult> result;
    {
        std::lock_guard lock(gResultMutex);
        result.swap(gResult);
    }
    if (!result) return;
    FtdiState& s = Ftdi();
    s.RemoteReceiverHandles = std::move(result->Receivers);
    s.UsbRepeaterHandles = std::move(result->Repeaters);
    s.UsbRepeaterKinds = std::move(result->Kinds);
    s.Scanning = false;
    ShowFtdiCounts();
    // New boards follow the lamps from the next change on.
    engine::UpdateRepeaterLights();
    if (std::exchange(s.ScanAgain, false)) {
        ScanFTDIDevices();
        return;
    }
    // Boards the system shows as serial ports instead (the USB driver could not have them).
    if (s.RemoteReceiverHandles.empty() && s.UsbRepeaterHandles.empty()) ScanCommPorts();
}

// Hands the open devices to the device thread, which closes them there after the writes queued
// before them.
// Untraced, as CloseFTDIDevices: every reset closes the devices, and a fuzz case opens none.
KAQ_UNTRACED void CloseOnDeviceThread(FtdiState& s) {
    // Nothing open, as at most resets: nothing to hand over.
    if (s.RemoteReceiverHandles.empty() && s.UsbRepeaterHandles.empty() && s.UsbRepeaterKinds.empty()) return;
    auto receivers = std::move(s.RemoteReceiverHandles);
    auto repeaters = std::move(s.UsbRepeaterHandles);
    s.RemoteReceiverHandles.clear();
    s.UsbRepeaterHandles.clear();
    s.UsbRepeaterKinds.clear();
    if (receivers.empty() && repeaters.empty()) return;
    RunOnDeviceThread([receivers = std::move(receivers), repeaters = std::move(repeaters)]() mutable {
        receivers.clear();
        repeaters.clear();
    });
}

}  // namespace

FtdiState& Ftdi() {
    static FtdiState state;
    return state;
}

int UsbRepeaterCount() {
    return static_cast<int>(Ftdi().UsbRepeaterHandles.size());
}

void ScanFTDIDevices() {
    FtdiState& s = Ftdi();
    if (s.Scanning) {
        s.ScanAgain = true;
        return;
    }
    s.Scanning = true;
    CloseOnDeviceThread(s);
    platform::FtdiDevices* bus = &FtdiDevicesInUse();
    RunOnDeviceThread([bus] {
        ScanResult result = Scan(*bus);
        {
            std::lock_guard lock(gResultMutex);
            gResult = std::move(result);
        }
        if (QCoreApplication* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(
                app, [] { TakeScanResult(); }, Qt::QueuedConnection);
    });
}

void FinishDeviceScan() {
    while (Ftdi().Scanning) {
        WaitForDeviceThread();
        TakeScanResult();
    }
}

void PollFTDIRemotes() {
    FtdiState& s = Ftdi();
    QByteArray buffer;
    bool dropped = false;
    for (std::size_t i = 0; i < s.RemoteReceiverHandles.size();) {
        platform::FtdiDevice& receiver = *s.RemoteReceiverHandles[i];
        int queued = receiver.QueuedBytes();
        if (queued < 0) {
            // Unplugged: gone from the list (closed on the device thread); the hot-plug check
            // brings it back.
            std::shared_ptr<platform::FtdiDevice> gone = std::move(s.RemoteReceiverHandles[i]);
            s.RemoteReceiverHandles.erase(s.RemoteReceiverHandles.begin() + static_cast<std::ptrdiff_t>(i));
            RunOnDeviceThread([gone = std::move(gone)] {});
            dropped = true;
            continue;
        }
        // Fewer than a message's bytes wait for the rest.
        if (queued >= kRemoteMessageLength) {
            char chunk[kReadChunk];
            while (queued > 0) {
                const int n = receiver.Read(reinterpret_cast<std::uint8_t*>(chunk), kReadChunk);
                if (n <= 0) break;
                buffer.append(chunk, n);
                queued = receiver.QueuedBytes();
            }
        }
        ++i;
    }
    if (dropped) ShowFtdiCounts();
    if (buffer.isEmpty()) return;
    ActOnRemoteBytes(buffer, s.Debounce, true);
}

KAQ_UNTRACED void CloseFTDIDevices() {
    CloseOnDeviceThread(Ftdi());
    WaitForDeviceThread();
}

// Untraced: a reset (see core/reset_all.h).
KAQ_UNTRACED void ForgetFtdiDevices() {
    WaitForDeviceThread();
    {
        std::lock_guard lock(gResultMutex);
        gResult.reset();
    }
    CloseFTDIDevices();
    MakeFresh(Ftdi());
}

}  // namespace kaq::input
