#pragma once
#include <QString>
#include <memory>
#include <string>

#include "input/remote_messages.h"
#include "platform/serial_ports.h"

// The remote receiver and the DLP-IO8 or DLP-IOR4 repeater board when the system shows them as
// USB serial ports (the FTDI scan could not open them): found by probing, then driven like
// their USB twins, one receiver and one board at most. A port's number is its position in the
// system's sorted list of ports, counted from 1.
namespace kaq::input {

inline constexpr std::int64_t kProbeAnswerMs = 100;

struct SerialRemoteState {
    std::unique_ptr<platform::SerialPort> RepeaterPort;
    int RepeaterComPort = 0;  // 0: none
    QString RepeaterComType;  // "IO8" or "IOR4"
    QString RepeaterPortName;
    std::unique_ptr<platform::SerialPort> RemotePort;
    int RemoteComPort = 0;  // 0: none
    QString RemotePortName;
    RemoteDebounce Debounce;  // its own, apart from the USB receivers'
};
SerialRemoteState& SerialRemotes();

// Probes the USB serial ports that nothing else uses: pass 1 looks for a DLP-IO8 (answers "Q"
// to "'" at 115200 baud) from the first port up, pass 2 for a DLP-IOR4 ("R" at 9600), pass 3
// from the last port down for the remote receiver (the first port that opens and does not
// answer "R"). Each probe waits 100 ms for its answer while the loop goes on; the remote is
// polled once its port is found. Asked again while it runs, it runs once more afterwards.
void ScanCommPorts();
bool CommScanRunning();

// The serial receiver's message, once a whole one waits.
void PollCommRemote();
// The lamps to the serial repeater board: the I/O part to a DLP-IO8, the relay part to a
// DLP-IOR4.
void WriteSerialRepeater(const std::string& lights);
// Closes both ports and stops a probe under way.
void CloseSerialDevices();

}  // namespace kaq::input
