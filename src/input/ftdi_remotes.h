#pragma once
#include <memory>
#include <string>
#include <vector>

#include "input/remote_messages.h"

namespace kaq::platform {
class FtdiDevice;
}

// The FTDI USB devices: receivers of the hand-held remotes, whose messages become key presses,
// and lamp repeater boards, which follow the scoreboard's lamps. A device is known by the
// description it reports.
namespace kaq::input {

inline constexpr const char* kReceiverDescription = "FT232R USB UART";
inline constexpr const char* kIor4Description = "DLP-IOR4";
inline constexpr const char* kIo8Description = "DLP-IO8";
inline constexpr const char* kFt245rDescription = "FT245R USB FIFO";

struct FtdiState {
    // The open devices, in the order of the bus. Rebuilt by every scan.
    std::vector<std::shared_ptr<platform::FtdiDevice>> RemoteReceiverHandles;
    std::vector<std::shared_ptr<platform::FtdiDevice>> UsbRepeaterHandles;
    std::vector<std::string> UsbRepeaterKinds;  // the description of each repeater board
    // Lives for the whole run; a scan does not reset it.
    RemoteDebounce Debounce;
    bool Scanning = false;   // a scan runs on the device thread
    bool ScanAgain = false;  // another scan was asked for meanwhile
};
FtdiState& Ftdi();

int UsbRepeaterCount();

// Closes the FTDI devices and opens every receiver and repeater board anew. Opening takes
// several milliseconds a device, so it runs on the device thread: until its result is taken in
// (the loop does that by itself; FinishDeviceScan at once) there are no FTDI devices. Then the
// counts are shown, the repeaters get the lamps, and when it found none the serial ports are
// tried. Asked again while it runs, it runs once more afterwards.
void ScanFTDIDevices();
// Waits for a scan under way and takes its result in (tests, tools).
void FinishDeviceScan();

// One message of the receivers, if a whole one has arrived: every receiver is asked how much
// it holds (nothing else happens when none holds a message); those with one are read empty into
// one buffer, whose first message acts. A receiver that has gone is dropped.
void PollFTDIRemotes();

// Closes every FTDI device after the writes queued before (the shutdown).
void CloseFTDIDevices();
// Back to no devices and no scan, a scan under way dropped unseen (tests, tools).
void ForgetFtdiDevices();

}  // namespace kaq::input
