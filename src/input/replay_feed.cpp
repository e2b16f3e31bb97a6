/*
 * Builds framed records from the live lamp, clock, bout and board state and sends them to a serial
 * port or as UDP broadcasts. SendReplayData is the one way out: it checks the switches, has
 * ReplayMessageBytes build the record, stamps the kinds that carry a stamp, and writes. Two timers
 * call it as well, one for records whose stamp has grown old, the other for the slowly changing
 * rest. Outputs and timers sit in one static host as children of the application object, so that
 * object must exist before OpenReplayPort runs.
 */
#include "input/replay_feed.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSerialPort>
#include <QSerialPortInfo>
#include <QUdpSocket>
#include <algorithm>

#include "board/board_procedures.h"
#include "core/kaq_state.h"
#include "core/ms_timer.h"
#include "core/settings_files.h"
#include "core/soft_timer.h"
#include "core/tournament_link.h"
#include "engine/bout_data.h"
#include "engine/touch_decision.h"
#include "input/wire_bytes.h"
#include "platform/cp1252.h"
#include "platform/network.h"

namespace kaq::input {
namespace {

constexpr char SOH = 1;
constexpr char STX = 2;
constexpr char EOT = 4;
constexpr char DC3 = 19;
constexpr char DC4 = 20;

// Each QPointer turns null when its object is deleted, by this code or with the application, so a
// null test is enough to know whether to create it again.
struct ReplayHost {
    // The application's children: they go before the application does.
    QPointer<QUdpSocket> Socket;   // wskVideoReplay
    QPointer<QSerialPort> Serial;  // ReplaySComm
    QPointer<SoftTimer> Fresh;     // tmrReplayCom123
    QPointer<SoftTimer> Round;     // tmrReplayCom567
};

ReplayHost& Host() {
    static ReplayHost host;
    return host;
}

char Flag(bool on) {
    return on ? '1' : '0';
}

// Two digits of 0..99, a leading "0" below 10.
QByteArray TwoDigits(long long value) {
    const long long v = std::clamp(value, 0LL, 99LL);
    return QByteArray(1, static_cast<char>('0' + v / 10)) + static_cast<char>('0' + v % 10);
}

QByteArray Text(const QString& text) {
    return platform::ToCp1252(text);
}

QByteArray LampsRecord() {
    const engine::LampState& l = engine::Lamps();
    return WireBytes({SOH, DC4, 'R', Flag(l.LampLeftValid), 'G', Flag(l.LampRightValid), 'W',
                      Flag(l.LampRightOffTarget), 'w', Flag(l.LampLeftOffTarget), EOT});
}

// From 10 s up the time reads minutes and seconds, as in "2:59"; below that, seconds and
// hundredths: 9870 ms with ClockSecs 9 gives (9870 - 9000) / 10 = 87, so "9.87". Should the two
// clock values disagree, the clamp in TwoDigits still keeps the fraction at two digits.
QByteArray ClockRecord() {
    const auto& c = engine::Clock();
    QByteArray time;
    if (c.TimeLeftMs >= 10000)
        time = QByteArray::number(c.ClockMins).left(1) + ':' + TwoDigits(c.ClockSecs);
    else
        time = QByteArray::number(c.ClockSecs).left(1) + '.' + TwoDigits((c.TimeLeftMs - 1000LL * c.ClockSecs) / 10);
    return WireBytes({SOH, DC3, c.ClockHalted ? 'N' : 'R', STX, ' '}) + time + EOT;
}

// The score as the board's caption shows it, in two characters: a leading "0" for one digit,
// else the caption's first and last.
void AppendScore(QByteArray& out, int score) {
    const QByteArray caption = QByteArray::number(score);
    out.append(caption.size() == 1 ? '0' : caption.front());
    out.append(caption.back());
}

// Five characters for one fencer: card 1 gives "01000", card 2 gives "00010", and other values
// give "00000".
void AppendCards(QByteArray& out, int card) {
    out.append(WireBytes({'0', Flag(card == 1), '0', Flag(card == 2), '0'}));
}

// The priority minute comes before the competition mode. One character is returned in each case,
// which keeps the bout record at its fixed length.
char PeriodChar() {
    const auto& clock = engine::Clock();
    if (clock.PriorityMinute) return 'X';
    switch (Competition().CompetitionMode) {
    case CompetitionMode::Pool: return '1';
    case CompetitionMode::Team: return QByteArray::number(Competition().TeamBout).front();
    case CompetitionMode::SingleBout:
    case CompetitionMode::DirectElimination: break;
    }
    return QByteArray::number(clock.CurrentPeriod).front();
}

// The right fencer comes first in both scores and cards: right 5 and left 12 read "05:12". The
// fields add up to the 29 bytes reserved.
QByteArray BoutStateRecord() {
    const auto& bout = engine::Bout();
    const char priority = bout.Priority == Side::Right ? '1' : bout.Priority == Side::Left ? '2' : '0';
    QByteArray out;
    out.reserve(29);
    out.append(WireBytes({SOH, DC3, 'D', STX}));
    AppendScore(out, bout.ScoreRight);
    out.append(':');
    AppendScore(out, bout.ScoreLeft);
    out.append(STX);
    AppendCards(out, bout.CardRight);
    out.append(STX);
    AppendCards(out, bout.CardLeft);
    out.append(WireBytes({STX, priority, STX, PeriodChar(), STX, ' ', ' ', EOT}));
    return out;
}

QByteArray WeaponRecord() {
    static constexpr char kWeaponChars[] = {'3', '1', '2'};  // foil, épée, sabre
    // The clamp keeps the table index in range whatever value the enum holds.
    const int weapon = std::clamp(static_cast<int>(engine::Bout().Weapon), 0, 2);
    return WireBytes({SOH, DC3, 'I', STX, '0', STX, kWeaponChars[weapon], STX, '0', STX, '0', EOT});
}

// The name and country shown on one side of the board; together they get the record's room.
QByteArray NameRecord(Side shown) {
    const auto& display = board::FencerDisplay();
    // With the sides flipped, the left of the board shows the right fencer's record, and the other
    // way round.
    const bool left = (shown == Side::Left) != engine::Bout().SidesFlipped;
    const board::NetRemoteFencerRecord& f = left ? display.NetRemoteLeft : display.NetRemoteRight;
    const QString name = f.Name.left(kReplayNameRoom);
    // The name has already been cut to the room, so the remainder cannot go negative, which left()
    // would take as the whole string. A name of 30 characters leaves 2 for the country.
    const QString country = f.Country.left(kReplayNameRoom - name.size());
    return WireBytes({SOH, DC3, 'N', shown == Side::Left ? 'L' : 'R', STX, STX}) + Text(name) + STX + Text(country) +
           EOT;
}

QByteArray MatchRecord() {
    QByteArray out = WireBytes({SOH, DC3, 'M', 'C'});
    const AssignedMatch match = Link().On() ? Link().Match() : AssignedMatch{};
    // The room is used up in field order: a 15-character competition leaves 7 for the phase, and
    // if the phase fills them the last two fields are empty. Their STX separators are still sent,
    // so a reader can count on four fields.
    int room = kReplayMatchRoom;
    for (const QString* field : {&match.Competition, &match.Phase, &match.PoolTableau, &match.Match}) {
        const QString kept = field->left(room);
        room -= static_cast<int>(kept.size());
        out += STX + Text(kept);
    }
    return out + EOT;
}

QUdpSocket& UdpSocket() {
    ReplayHost& host = Host();
    if (!host.Socket) {
        host.Socket = new QUdpSocket(QCoreApplication::instance());
        // Port 0 lets the system choose the local port; the configured port is only the
        // destination.
        host.Socket->bind(QHostAddress::AnyIPv4, 0);
    }
    return *host.Socket;
}

void CloseSerial() {
    // Deleting the port also closes it, and deleting null does nothing, so this may be called at
    // any time.
    delete Host().Serial.data();
}

// The tick is connected only when the timer is made, so opening the feed again does not make it
// fire twice.
SoftTimer* Timer(QPointer<SoftTimer>& timer, void (*tick)()) {
    if (!timer) {
        timer = new SoftTimer(QCoreApplication::instance());
        QObject::connect(timer, &SoftTimer::timeout, tick);
    }
    return timer;
}

// A record goes again once its stamp is at least 1200 ms old at a tick. One sent 300 ms before a
// tick waits for the next, when it is about 1500 ms old. The pointers read the live stamps, which
// SendReplayData renews.
void FreshTick() {
    Host().Fresh->start(kReplayFreshMs);
    const ReplayStamps& sent = ReplaySent();
    const std::pair<ReplayMessage, const std::int64_t*> stale[] = {
        {ReplayMessage::Lamps, &sent.ReplayLightsSentMs},
        {ReplayMessage::Clock, &sent.ReplayClockSentMs},
        {ReplayMessage::BoutState, &sent.ReplayScoresSentMs}};
    for (const auto& [kind, stamp] : stale)
        if (GetMsTimer() - *stamp > kReplayFreshMs - 1) SendReplayData(kind);
}

void RoundTick() {
    Host().Round->start(kReplayRoundMs);
    for (ReplayMessage kind :
         {ReplayMessage::Weapon, ReplayMessage::LeftName, ReplayMessage::RightName, ReplayMessage::Match})
        SendReplayData(kind);
}

}  // namespace

ReplaySettings& Replay() {
    static ReplaySettings settings;
    return settings;
}

ReplayStamps& ReplaySent() {
    static ReplayStamps stamps;
    return stamps;
}

QByteArray ReplayMessageBytes(ReplayMessage kind) {
    switch (kind) {
    case ReplayMessage::Lamps: return LampsRecord();
    case ReplayMessage::Clock: return ClockRecord();
    case ReplayMessage::BoutState: return BoutStateRecord();
    case ReplayMessage::Weapon: return WeaponRecord();
    case ReplayMessage::LeftName: return NameRecord(Side::Left);
    case ReplayMessage::RightName: return NameRecord(Side::Right);
    case ReplayMessage::Match: return MatchRecord();
    }
    return {};
}

// The checks come before the stamps, so a record held back by a switch or a closed port still
// counts as stale and goes at the next tick after the output is usable. Once stamped, a record
// counts as sent even if the write fails.
void SendReplayData(ReplayMessage kind) {
    const ReplaySettings& settings = Replay();
    if (!settings.On) return;
    QSerialPort* serial = Host().Serial;
    if (settings.UseSerial && !(serial && serial->isOpen())) return;
    const QByteArray bytes = ReplayMessageBytes(kind);
    if (bytes.isEmpty()) return;
    ReplayStamps& sent = ReplaySent();
    switch (kind) {
    case ReplayMessage::Lamps: sent.ReplayLightsSentMs = GetMsTimer(); break;
    case ReplayMessage::Clock: sent.ReplayClockSentMs = GetMsTimer(); break;
    case ReplayMessage::BoutState: sent.ReplayScoresSentMs = GetMsTimer(); break;
    default: break;
    }
    if (settings.UseSerial) {
        serial->write(bytes);
        // QSerialPort buffers writes until the event loop runs; flushing pushes out what it can at
        // once, without waiting for that.
        serial->flush();
    } else {
        platform::SendBroadcast(UdpSocket(), bytes, settings.UdpPort);
    }
}

bool ReplayUdpPortAccepted(int port) {
    return port >= 49152 && port <= 65023 && port != 50100;
}

// An item the file lacks leaves the current setting alone. For the output, the serial item wins
// over the UDP item when both are given.
void ApplyReplaySettings(const SoundSettingsFile& file) {
    ReplaySettings& settings = Replay();
    if (file.ReplayOn) settings.On = *file.ReplayOn == 1;
    if (file.ReplayUseCommPort)
        settings.UseSerial = *file.ReplayUseCommPort;
    else if (file.ReplayUseUdp)
        settings.UseSerial = !*file.ReplayUseUdp;
    if (file.ReplayComPort) settings.ComPort = *file.ReplayComPort;
    // The accepted range also guarantees that the port fits the 16-bit cast.
    if (file.ReplayUdpPort && ReplayUdpPortAccepted(*file.ReplayUdpPort))
        settings.UdpPort = static_cast<quint16>(*file.ReplayUdpPort);
}

// COM numbers start at 1 and the device names at 0, so COM 3 tries ttyUSB2, ttyACM2, then ttyS2.
// An empty result means no such port.
QString ReplaySerialPortName(int comPort) {
    if (comPort < 1) return {};
    for (const char* family : {"ttyUSB", "ttyACM", "ttyS"}) {
        const QString name = QString::fromLatin1(family) + QString::number(comPort - 1);
        if (!QSerialPortInfo(name).isNull()) return name;
    }
    return {};
}

bool OpenReplaySerial(const QString& portName) {
    // The old port must go first: QSerialPort opens a device exclusively, so reopening the same
    // one would otherwise fail.
    CloseSerial();
    auto* serial = new QSerialPort(portName, QCoreApplication::instance());
    Host().Serial = serial;
    serial->setBaudRate(QSerialPort::Baud38400);
    serial->setDataBits(QSerialPort::Data8);
    serial->setParity(QSerialPort::NoParity);
    serial->setStopBits(QSerialPort::OneStop);
    serial->setFlowControl(QSerialPort::NoFlowControl);
    // After a failure the closed port object stays in the host, and SendReplayData tells it apart
    // by isOpen().
    return serial->open(QIODevice::WriteOnly);
}

// Both outputs are prepared whichever one is selected, so switching between them later needs no
// reopening. A missing serial port is passed over.
void OpenReplayPort() {
    CloseSerial();
    if (const QString name = ReplaySerialPortName(Replay().ComPort); !name.isEmpty()) OpenReplaySerial(name);
    UdpSocket();
    const std::int64_t now = GetMsTimer();
    ReplaySent() = {now, now, now};
    ReplayHost& host = Host();
    Timer(host.Fresh, FreshTick)->start(kReplayFreshMs);
    Timer(host.Round, RoundTick)->start(kReplayRoundMs);
}

// The timers are stopped but kept, and OpenReplayPort starts the same ones again. The socket is
// deleted, and UdpSocket makes a new one if it is asked for later.
void CloseReplay() {
    ReplayHost& host = Host();
    if (host.Fresh) host.Fresh->stop();
    if (host.Round) host.Round->stop();
    CloseSerial();
    delete host.Socket.data();
}

}  // namespace kaq::input
