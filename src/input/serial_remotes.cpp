#include "input/serial_remotes.h"

#include <QCoreApplication>
#include <QPointer>
#include <vector>

#include "core/soft_timer.h"
#include "input/remote_devices.h"
#include "input/repeater_boards.h"
#include "input/sound_settings.h"
#include "platform/serial_ports.h"
#include "platform/untraced.h"

namespace kaq::input {
namespace {

constexpr int kIo8Baud = 115200;
constexpr int kBoardBaud = 9600;
const QByteArray kProbe = QByteArrayLiteral("'");

enum class Pass { Io8 = 1, Ior4 = 2, Remote = 3 };

// The probing under way: the ports listed when it began, the pass, the next position to try and
// the port whose answer it waits for.
struct CommScan {
    bool Running = false;
    bool Again = false;
    std::vector<platform::SerialPortInfo> Ports;
    Pass Stage = Pass::Io8;
    int Position = 0;  // 1-based; the port tried last
    std::unique_ptr<platform::SerialPort> Probe;
    QPointer<SoftTimer> Answer;
};

CommScan& Scan() {
    static CommScan scan;
    return scan;
}

// Only adapters on USB are boards of ours; the port the replay feed sends on is never written to.
bool Probeable(const platform::SerialPortInfo& port) {
    return port.Usb && !SerialPortInUse(port.Location);
}

void Finish();
void TryNext();
void TakeAnswer();

void EndPass() {
    CommScan& scan = Scan();
    SerialRemoteState& s = SerialRemotes();
    if (scan.Stage == Pass::Io8) {
        scan.Stage = s.RepeaterComPort > 0 ? Pass::Remote : Pass::Ior4;
    } else if (scan.Stage == Pass::Ior4) {
        scan.Stage = Pass::Remote;
    } else {
        Finish();
        return;
    }
    scan.Position = scan.Stage == Pass::Remote ? static_cast<int>(scan.Ports.size()) + 1 : 0;
    TryNext();
}

// Opens the next port of the pass and sends the probe; ports that do not open are passed over
// at once.
void TryNext() {
    CommScan& scan = Scan();
    const bool downwards = scan.Stage == Pass::Remote;
    const int baud = scan.Stage == Pass::Io8 ? kIo8Baud : kBoardBaud;
    for (;;) {
        scan.Position += downwards ? -1 : 1;
        if (scan.Position < 1 || scan.Position > static_cast<int>(scan.Ports.size())) {
            EndPass();
            return;
        }
        if (downwards && scan.Position == SerialRemotes().RepeaterComPort) continue;
        const platform::SerialPortInfo& port = scan.Ports[static_cast<std::size_t>(scan.Position - 1)];
        if (!Probeable(port)) continue;
        scan.Probe = SerialPortsInUse().Open(port.Location, baud);
        if (!scan.Probe) continue;
        scan.Probe->Clear();
        scan.Probe->Write(kProbe);
        if (!scan.Answer) {
            scan.Answer = new SoftTimer(QCoreApplication::instance());
            QObject::connect(scan.Answer, &SoftTimer::timeout, [] { TakeAnswer(); });
        }
        scan.Answer->start(kProbeAnswerMs);
        return;
    }
}

// The probed port's answer, 100 ms on: "Q" a DLP-IO8, "R" a DLP-IOR4, anything else (silence
// too) the remote's receiver, which never answers.
void TakeAnswer() {
    CommScan& scan = Scan();
    if (!scan.Running || !scan.Probe) return;
    const QByteArray answer = scan.Probe->ReadAll();
    const char reply = answer.isEmpty() ? '\0' : answer[0];
    SerialRemoteState& found = SerialRemotes();
    const platform::SerialPortInfo& port = scan.Ports[static_cast<std::size_t>(scan.Position - 1)];
    if (scan.Stage == Pass::Remote) {
        if (reply != 'R') {
            found.RemotePort = std::move(scan.Probe);
            found.RemoteComPort = scan.Position;
            found.RemotePortName = port.Name;
            ShowSerialRemote(port.Name);
            Finish();
            return;
        }
        scan.Probe.reset();
        TryNext();
        return;
    }
    const bool io8Pass = scan.Stage == Pass::Io8;
    if (reply == (io8Pass ? 'Q' : 'R')) {
        found.RepeaterPort = std::move(scan.Probe);
        found.RepeaterComPort = scan.Position;
        found.RepeaterComType = io8Pass ? QStringLiteral("IO8") : QStringLiteral("IOR4");
        found.RepeaterPortName = port.Name;
        ShowSerialRepeater(port.Name);
        EndPass();
        return;
    }
    scan.Probe.reset();
    // The other kind of board answered: this pass looks no further.
    if (reply == (io8Pass ? 'R' : 'Q'))
        EndPass();
    else
        TryNext();
}

void Finish() {
    CommScan& scan = Scan();
    scan.Running = false;
    scan.Probe.reset();
    scan.Ports.clear();
    if (std::exchange(scan.Again, false)) ScanCommPorts();
}

}  // namespace

SerialRemoteState& SerialRemotes() {
    static SerialRemoteState state;
    return state;
}

void ScanCommPorts() {
    CommScan& scan = Scan();
    if (scan.Running) {
        scan.Again = true;
        return;
    }
    SerialRemoteState& s = SerialRemotes();
    s.RepeaterPort.reset();
    s.RepeaterComPort = 0;
    s.RemotePort.reset();
    s.RemoteComPort = 0;
    scan.Running = true;
    scan.Ports = SerialPortsInUse().List();
    scan.Stage = Pass::Io8;
    scan.Position = 0;
    TryNext();
}

bool CommScanRunning() {
    return Scan().Running;
}

void PollCommRemote() {
    SerialRemoteState& s = SerialRemotes();
    if (!s.RemotePort) return;
    if (s.RemotePort->Failed()) {
        // Unplugged: the hot-plug check or a re-scan finds it again.
        s.RemotePort.reset();
        s.RemoteComPort = 0;
        return;
    }
    if (s.RemotePort->BytesAvailable() < kRemoteMessageLength) return;
    QByteArray buffer;
    while (s.RemotePort->BytesAvailable() > 0) buffer += s.RemotePort->ReadAll();
    ActOnRemoteBytes(buffer, s.Debounce, false);
}

void WriteSerialRepeater(const std::string& lights) {
    SerialRemoteState& s = SerialRemotes();
    if (!s.RepeaterPort) return;
    const std::string part = s.RepeaterComType == QLatin1String("IO8") ? IoPart(lights) : RelayPart(lights);
    s.RepeaterPort->Write(QByteArray::fromStdString(part));
}

// Untraced: every reset closes the ports, and a fuzz case opens none.
KAQ_UNTRACED void CloseSerialDevices() {
    CommScan& scan = Scan();
    if (scan.Answer) scan.Answer->stop();
    scan.Running = false;
    scan.Again = false;
    scan.Probe.reset();
    SerialRemoteState& s = SerialRemotes();
    s.RepeaterPort.reset();
    s.RepeaterComPort = 0;
    s.RemotePort.reset();
    s.RemoteComPort = 0;
}

}  // namespace kaq::input
