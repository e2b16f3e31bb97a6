#include "input/remote_devices.h"

#include "engine/box_transport.h"
#include "input/ftdi_remotes.h"
#include "input/remote_window.h"
#include "input/serial_remotes.h"
#include "input/sound_window.h"
#include "platform/ftdi_devices.h"
#include "platform/game_controllers.h"
#include "platform/serial_ports.h"

namespace kaq::input {
namespace {

platform::FtdiDevices* gFtdi = nullptr;
platform::SerialPorts* gSerial = nullptr;
platform::GameControllers* gPads = nullptr;

void ShowCaptions() {
    const DeviceCaptions& c = Captions();
    RemoteSettingsWindow()->ShowRemoteReceivers(c.RemoteInfo, c.RemoteFound);
    ShowRepeaterCaptions();
}

}  // namespace

void UseFtdiDevices(platform::FtdiDevices* devices) {
    gFtdi = devices;
}

platform::FtdiDevices& FtdiDevicesInUse() {
    return gFtdi ? *gFtdi : platform::SystemFtdiDevices();
}

void UseSerialPorts(platform::SerialPorts* ports) {
    gSerial = ports;
}

platform::SerialPorts& SerialPortsInUse() {
    return gSerial ? *gSerial : platform::SystemSerialPorts();
}

void UseGameControllers(platform::GameControllers* controllers) {
    gPads = controllers;
}

platform::GameControllers& GameControllersInUse() {
    return gPads ? *gPads : platform::SystemGameControllers();
}

void ScanDevices() {
    // Boards found as serial ports before may be the USB driver's now: both are looked for anew.
    CloseSerialDevices();
    ScanFTDIDevices();
}

int RemoteReceiverCount() {
    return static_cast<int>(Ftdi().RemoteReceiverHandles.size()) + (SerialRemotes().RemotePort ? 1 : 0);
}

void PollRemoteReceivers() {
    if (!Ftdi().RemoteReceiverHandles.empty()) PollFTDIRemotes();
    if (SerialRemotes().RemotePort) PollCommRemote();
}

DeviceCaptions& Captions() {
    static DeviceCaptions captions;
    return captions;
}

void ShowFtdiCounts() {
    DeviceCaptions& c = Captions();
    c.RemoteInfo = QStringLiteral("Remotes Found:");
    c.RemoteFound = QString::number(Ftdi().RemoteReceiverHandles.size());
    c.RepeaterInfo = QStringLiteral("Found:");
    c.RepeaterFound = QString::number(UsbRepeaterCount() + engine::BoxLink().RelayBoardCount());
    ShowCaptions();
}

void ShowSerialRemote(const QString& portName) {
    Captions().RemoteInfo = QStringLiteral("Remote Port:");
    Captions().RemoteFound = portName;
    ShowCaptions();
}

void ShowSerialRepeater(const QString& portName) {
    Captions().RepeaterInfo = QStringLiteral("On Comm:");
    Captions().RepeaterFound = portName;
    ShowCaptions();
}

}  // namespace kaq::input
