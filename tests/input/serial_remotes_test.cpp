/*
 * Checks the search for a lamp repeater and a remote receiver on the serial ports, first with fake
 * ports and a fake clock, then through Qt Serial Port on pseudo-terminals. The search follows a
 * USB scan that found no board and runs in passes: upwards at 115200 for an IO8, then at 9600 for
 * an IOR4, and last downwards at 9600 for the remote, the first port that opens and stays silent.
 * What it finds is kept in SerialRemotes(), where ports count from 1, and steers the later polls
 * and lamp writes.
 */
#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QLabel>
#include <QThread>

#include "input/devices_fixture.h"
#include "input/repeater_boards.h"
#include "input/serial_remotes.h"
#include "platform/serial_ports.h"
#include "support/wait_for.h"

namespace kaq::input::test {
namespace {

using kaq::test::CallLog;
using kaq::test::FakeSerialPortState;

class SerialTest : public DevicesTest {
protected:
    // Lets every probe of the scan answer, 100 ms a port.
    void FinishScan() {
        // A probe waits for its answer on the fake clock, so the search moves only when that is
        // advanced and the due timers are served. The 400 rounds are a bound: a search that never
        // ends fails below instead of hanging.
        for (int i = 0; i < 400 && CommScanRunning(); ++i) {
            ms.Advance(kProbeAnswerMs);
            SoftTimer::ServeDue();
        }
        ASSERT_FALSE(CommScanRunning());
    }
    // The FTDI scan finds nothing, so the serial ports are probed.
    void ScanAll() {
        Scan();
        FinishScan();
    }
    std::vector<std::shared_ptr<FakeSerialPortState>> PlugPorts(int n) {
        std::vector<std::shared_ptr<FakeSerialPortState>> out;
        // ports[i] is ttyUSBi and has number i + 1 in the search: ports[2] is ttyUSB2, port 3.
        for (int i = 0; i < n; ++i) out.push_back(serial.Plug(QString("ttyUSB%1").arg(i)));
        return out;
    }
    static int Probes(const FakeSerialPortState& port, int baud) {
        return static_cast<int>(std::count(port.log.begin(), port.log.end(), "open " + std::to_string(baud)));
    }
};

TEST_F(SerialTest, AnIo8IsFoundInThePassAtItsSpeedAndTheRemoteFromTheTop) {
    auto ports = PlugPorts(4);
    ports[2]->replies[115200] = "Q";  // a DLP-IO8 on port 3
    ScanAll();
    const SerialRemoteState& s = SerialRemotes();
    EXPECT_EQ(s.RepeaterComPort, 3);
    EXPECT_EQ(s.RepeaterComType, "IO8");
    EXPECT_EQ(Probes(*ports[0], 9600) + Probes(*ports[1], 9600), 0) << "pass 2 did not run";
    EXPECT_EQ(Probes(*ports[2], 9600), 0) << "pass 3 passes the repeater's port";
    EXPECT_EQ(s.RemoteComPort, 4) << "pass 3 runs downwards: the first silent port";
    EXPECT_EQ(RemoteReceiverCount(), 1);
    EXPECT_EQ(Captions().RepeaterInfo, "On Comm:");
    EXPECT_EQ(Captions().RepeaterFound, "ttyUSB2");
    EXPECT_EQ(RemoteSettingsWindow()->findChild<QLabel*>("lblRemoteInfo")->text(), "Remote Port:");
    EXPECT_EQ(RemoteSettingsWindow()->findChild<QLabel*>("lblNumRemotes")->text(), "ttyUSB3");
    // The probe: the receive state cleared, then the apostrophe.
    EXPECT_EQ(std::vector<std::string>(ports[2]->log.begin(), ports[2]->log.begin() + 3),
              std::vector<std::string>({"open 115200", "clear", "write '"}));
}

TEST_F(SerialTest, AnIor4AnsweringInThePassForTheIo8EndsItAndIsFoundInTheNext) {
    auto ports = PlugPorts(3);
    // This board answers at both speeds. At 115200 its R ends pass 1 before port 3 is tried, and
    // pass 2 at 9600 then takes port 2 as an IOR4.
    ports[1]->replies[115200] = "R";
    ports[1]->replies[9600] = "R";
    ScanAll();
    EXPECT_EQ(Probes(*ports[2], 115200), 0) << "pass 1 stopped at port 2";
    EXPECT_EQ(SerialRemotes().RepeaterComPort, 2);
    EXPECT_EQ(SerialRemotes().RepeaterComType, "IOR4");
    EXPECT_EQ(SerialRemotes().RemoteComPort, 3);
}

TEST_F(SerialTest, TheLastSilentPortIsTheRemoteAndPortsThatAnswerRAreNot) {
    auto ports = PlugPorts(5);
    // Ports 2 to 4 cannot be opened, which leaves 1 and 5 silent; from the top down, 5 comes
    // first.
    for (int i : {1, 2, 3}) ports[static_cast<std::size_t>(i)]->openable = false;
    ScanAll();
    EXPECT_EQ(SerialRemotes().RemoteComPort, 5);
    EXPECT_EQ(SerialRemotes().RepeaterComPort, 0);
    EXPECT_EQ(ports[0]->liveHandles, 0);

    ports[4]->replies[9600] = "R";  // now a board stands there
    // Port 4 opens now and stays silent, while 5 answers, so the way down ends at 4.
    ports[3]->openable = true;
    ScanAll();
    EXPECT_EQ(SerialRemotes().RemoteComPort, 4);
}

TEST_F(SerialTest, OnlyUsbAdaptersAreProbedAndNothingFoundLeavesTheCaptions) {
    auto builtIn = serial.Plug("ttyS0", false);
    RemoteSettingsWindow()->ShowRemoteReceivers("Remotes Found:", "0");
    ScanAll();
    EXPECT_TRUE(builtIn->log.empty()) << "a port of the machine is never written to";
    EXPECT_EQ(RemoteReceiverCount(), 0);
    EXPECT_EQ(RemoteSettingsWindow()->findChild<QLabel*>("lblNumRemotes")->text(), "0");
}

TEST_F(SerialTest, TheSerialPortsAreTriedOnlyWhenTheUsbDriverFindsNoBoard) {
    auto port = serial.Plug("ttyUSB0");
    ftdi.Plug(kIor4Description);
    Scan();
    EXPECT_FALSE(CommScanRunning());
    EXPECT_TRUE(port->log.empty());
}

TEST_F(SerialTest, TheSerialRemoteActsLikeTheUsbOneButNeverAsKeyPad) {
    auto port = serial.Plug("ttyUSB0");
    ScanAll();
    ASSERT_EQ(SerialRemotes().RemoteComPort, 1);
    link.keyPadVisible = link.keyPadButtonEnabled = true;
    ms.Advance(1000);
    // A line break may stand before the message; its last digits are the key, 12.
    port->received = "\r\nN6E0012";
    PollRemoteReceivers();
    EXPECT_EQ(KeysSent(), CallLog()) << "key 12 is an assignable key without an action";
    // Gives key 12 its action, so the same message now sends a key.
    Assign(3, 4);
    ms.Advance(1000);
    port->received = "N6E0012";
    PollRemoteReceivers();
    EXPECT_EQ(KeysSent(), CallLog({"SendKey 67"}));
    ms.Advance(100);
    port->received = "N6E00";  // not a whole message yet
    PollRemoteReceivers();
    // The part must stay in the buffer, so that the rest can complete it at a later poll.
    EXPECT_EQ(port->received, "N6E00");

    // Unplugged: the poll lets it go.
    port->failed = true;
    PollRemoteReceivers();
    EXPECT_EQ(RemoteReceiverCount(), 0);
}

TEST_F(SerialTest, TheSerialRepeaterGetsItsPart) {
    auto ports = PlugPorts(2);
    ports[0]->replies[9600] = "R";
    ScanAll();
    ports[0]->log.clear();
    WriteRelayRepeaters("4E2QI7Y5RE2");
    EXPECT_EQ(ports[0]->log, std::vector<std::string>({"write 4E2Q"}));

    // The same port now answers as an IO8, so after the new search it gets the last seven
    // characters instead of the first four.
    ports[0]->replies = {{115200, "Q"}};
    ScanAll();
    ports[0]->log.clear();
    WriteRelayRepeaters("4E2QI7Y5RE2");
    EXPECT_EQ(ports[0]->log, std::vector<std::string>({"write I7Y5RE2"}));
}

TEST_F(SerialTest, AScanAskedForWhileProbingRunsAgainAfterwards) {
    auto ports = PlugPorts(1);
    Scan();
    ASSERT_TRUE(CommScanRunning());
    ScanCommPorts();
    FinishScan();
    // One probe for the run under way and one for the run asked for meanwhile.
    EXPECT_EQ(Probes(*ports[0], 115200), 2);
    EXPECT_EQ(SerialRemotes().RemoteComPort, 1);
}

// The serial path through the real Qt Serial Port, on a pseudo-terminal: the test holds the
// master side and plays the board or the receiver.
class PseudoTerminal {
public:
    // If openpty fails the path stays empty, which the tests check first. The slave end is kept
    // open beside the port under test, because on Linux reads from the master fail while no one
    // has the slave open.
    PseudoTerminal() {
        char name[128] = {};
        if (openpty(&master_, &slave_, name, nullptr, nullptr) != 0) return;
        fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
        path_ = QString::fromLocal8Bit(name);
    }
    ~PseudoTerminal() {
        if (master_ >= 0) ::close(master_);
        if (slave_ >= 0) ::close(slave_);
    }
    QString Path() const { return path_; }
    std::string Read() {
        std::string got;
        char buffer[256];
        for (ssize_t n; (n = ::read(master_, buffer, sizeof buffer)) > 0;)
            got.append(buffer, static_cast<std::size_t>(n));
        return got;
    }
    // The ! uses the result: GCC can warn about an ignored write() even under a cast to void.
    void Write(const std::string& bytes) { (void)!::write(master_, bytes.data(), bytes.size()); }

private:
    int master_ = -1;
    int slave_ = -1;
    QString path_;
};

// Lists the pseudo-terminal as a USB adapter and opens it with the machine's own serial ports.
class PtyPorts final : public platform::SerialPorts {
public:
    explicit PtyPorts(const QString& path) : path_(path) {}
    // The last value marks a USB adapter; without it the search would pass the port over.
    std::vector<platform::SerialPortInfo> List() override { return {{"pty", path_, "pseudo-terminal", true}}; }
    std::unique_ptr<platform::SerialPort> Open(const QString& location, int baud) override {
        return platform::SystemSerialPorts().Open(location, baud);
    }

private:
    QString path_;
};

class PtySerialTest : public SerialTest {
protected:
    // Real time here: the port's data arrives through the event loop.
    void SetUp() override {
        SerialTest::SetUp();
        // Takes the soft timers off the fake clock, after the base set-up so that this has the
        // last word.
        SetMsTimerSource(nullptr);
    }
    // Runs the loop until `done`, answering each probe with `reply`; false when it never holds.
    bool RunUntil(PseudoTerminal& pty, const std::string& reply, const std::function<bool()>& done) {
        // An empty reply plays a silent device such as the receiver: the probe, known by its
        // apostrophe, is read and dropped. The timers are served in each round because the search
        // moves on by them.
        return kaq::test::WaitFor(
            [&] {
                if (done()) return true;
                if (pty.Read().find('\'') != std::string::npos && !reply.empty()) pty.Write(reply);
                SoftTimer::ServeDue();
                return false;
            },
            kaq::test::kPatienceMs, 2);
    }
};

TEST_F(PtySerialTest, ARemoteReceiverOnARealPortIsFoundAndItsKeysAct) {
    PseudoTerminal pty;
    ASSERT_FALSE(pty.Path().isEmpty());
    PtyPorts ports(pty.Path());
    UseSerialPorts(&ports);
    ScanCommPorts();
    ASSERT_TRUE(RunUntil(pty, "", [] { return !CommScanRunning(); }));
    ASSERT_EQ(SerialRemotes().RemoteComPort, 1);

    pty.Write("\r\nN6E0006");
    ASSERT_TRUE(RunUntil(pty, "", [this] {
        // Polled in each round, since the bytes come in through the event loop and may take
        // several.
        PollRemoteReceivers();
        return std::find(sent.begin(), sent.end(), "SendKey 37") != sent.end();
    }));
    // `ports` ends with this test, so the fixture's ports are put back first.
    UseSerialPorts(&serial);
}

TEST_F(PtySerialTest, AnIo8OnARealPortAnswersItsProbeAndFollowsTheLamps) {
    PseudoTerminal pty;
    ASSERT_FALSE(pty.Path().isEmpty());
    PtyPorts ports(pty.Path());
    UseSerialPorts(&ports);
    ScanCommPorts();
    ASSERT_TRUE(RunUntil(pty, "Q", [] { return !CommScanRunning(); }));
    EXPECT_EQ(SerialRemotes().RepeaterComType, "IO8");
    EXPECT_EQ(SerialRemotes().RemoteComPort, 0) << "its only port is the board's";

    WriteRelayRepeaters("4E2QI7Y5RE2");
    std::string got;
    ASSERT_TRUE(RunUntil(pty, "", [&] {
        got += pty.Read();
        // Seven is the length of the IO part: eleven characters less the four of the relay part.
        return got.size() >= 7;
    }));
    EXPECT_EQ(got, "I7Y5RE2");
    UseSerialPorts(&serial);
}

}  // namespace
}  // namespace kaq::input::test
