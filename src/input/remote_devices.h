#pragma once
#include <QString>

namespace kaq::platform {
class FtdiDevices;
class GameControllers;
class SerialPorts;
}  // namespace kaq::platform

// What the remotes arrive through: the USB receivers of the hand-held remotes and the lamp
// repeater boards (FTDI devices, or the same boards as serial ports).
namespace kaq::input {

// The devices the code below talks to: the machine's own unless others are given (tests, the
// kaq-devices tool); null gives the machine's back.
void UseFtdiDevices(platform::FtdiDevices* devices);
platform::FtdiDevices& FtdiDevicesInUse();
void UseSerialPorts(platform::SerialPorts* ports);
platform::SerialPorts& SerialPortsInUse();
void UseGameControllers(platform::GameControllers* controllers);
platform::GameControllers& GameControllersInUse();

// The scan for remote receivers and repeaters ("Re-scan", start-up and the hot-plug check):
// the FTDI devices, and when it finds none, the USB serial ports.
void ScanDevices();
// The receivers open: the USB ones, or 1 for the serial one.
int RemoteReceiverCount();
// Lets the receivers deliver their pending message (every poll, while there are any).
void PollRemoteReceivers();

// What the scans found, as the remote and sound settings windows show it.
struct DeviceCaptions {
    QString RemoteInfo = QStringLiteral("Remotes Found:");
    QString RemoteFound;
    QString RepeaterInfo = QStringLiteral("Found:");
    QString RepeaterFound = QStringLiteral("--");
};
DeviceCaptions& Captions();
// The FTDI scan's counts: receivers, and USB repeaters with the scoring box's HID relay boards.
void ShowFtdiCounts();
void ShowSerialRemote(const QString& portName);
void ShowSerialRepeater(const QString& portName);

}  // namespace kaq::input
