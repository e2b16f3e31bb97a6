/*
 * Builds the byte messages that keep network remotes in step with the bout, and decides which one
 * remote may command it. The builders read the current engine, competition and settings state on
 * demand, so a message shows the moment it is built; SendNetRemote builds it once and hands the
 * same bytes to every connected slot. Incoming traffic takes the other way: the endpoint calls the
 * listener, which passes command texts to DoNetRemoteCommand. Both directions share
 * NetRemoteSocket, the slot in control or -1, and ControlGranted, which is cleared whenever
 * control is released or passes to another slot by a command. The endpoint is created on first
 * use, while the periodic refresh needs StartNetRemotes.
 */
#include "input/net_remote.h"

#include <QCoreApplication>
#include <QPointer>
#include <algorithm>

#include "board/board_procedures.h"
#include "board/remote_endpoint.h"
#include "board/strip_announcement.h"
#include "core/competition_sheets.h"
#include "core/data_folder.h"
#include "core/kaq_state.h"
#include "core/protocol_time.h"
#include "core/settings_windows.h"
#include "core/soft_timer.h"
#include "engine/bout_data.h"
#include "engine/box_transport.h"
#include "engine/sounds.h"
#include "engine/time_defaults.h"
#include "engine/touch_decision.h"
#include "input/net_commands.h"
#include "input/remote_window.h"
#include "input/wire_bytes.h"
#include "platform/cp1252.h"
#include "platform/system_info.h"

namespace kaq::input {
namespace {

// A value that is no byte (negative, above 255) is sent as 0; the rest of the message still goes.
char Byte(long long value) {
    return value >= 0 && value <= 255 ? static_cast<char>(value) : '\0';
}

// A text: its length as a 32-bit little-endian number, then its bytes; empty goes as one space.
void AppendText(QByteArray& out, const QString& text) {
    const qsizetype at = out.size();
    // Four bytes are held open because the length is known only once the text has been converted;
    // it counts the bytes written, not the characters of the QString. An empty text therefore goes
    // as length 1 and a space.
    out.append(4, '\0');
    if (text.isEmpty())
        out.append(' ');
    else
        platform::AppendCp1252(out, text);
    const auto length = static_cast<quint32>(out.size() - at - 4);
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<char>((length >> (8 * i)) & 0xFF);
}

int ReportSeq() {
    return engine::BoxLink().ReportSeq;
}

QByteArray NamesMessage() {
    const auto& display = board::FencerDisplay();
    QByteArray out;
    out.reserve(512);
    // The clamp comes before Byte on purpose: Byte would turn 300 bouts to go into 0, while the
    // clamp sends 255.
    out.append(WireBytes({'\x01', Byte(ReportSeq()), Byte(static_cast<int>(Competition().BoutType)),
                          Byte(std::clamp(Sheets().BoutsToGo(), 0, 255)), '\0'}));
    AppendText(out, NetRemote().NetRemoteLogoPath);
    // The texts carry no tags, so their order is the format: the logo path, then six texts for the
    // left fencer and the same six for the right. A changed order would put texts in the wrong
    // fields without any error.
    for (const board::NetRemoteFencerRecord* f : {&display.NetRemoteLeft, &display.NetRemoteRight})
        for (const QString* text : {&f->Name, &f->Country, &f->Club, &f->Photo, &f->Flag, &f->ClubLogo})
            AppendText(out, *text);
    return out;
}

QByteArray ScoresMessage(int event) {
    const auto& bout = engine::Bout();
    const auto& clock = engine::Clock();
    // One bit per fact, so the sum cannot pass 255 and Byte never zeroes it. A halted clock with
    // sound off, left priority and right card 2 gives 1 + 4 + 128 = 133. A card value other than 1
    // or 2 sets no bit.
    int flags = 0;
    if (clock.ClockHalted) flags |= 1;
    if (engine::SoundModule().SoundOn) flags |= 2;
    if (bout.Priority == Side::Left) flags |= 4;
    if (bout.Priority == Side::Right) flags |= 8;
    if (bout.CardLeft == 1) flags |= 16;
    if (bout.CardLeft == 2) flags |= 32;
    if (bout.CardRight == 1) flags |= 64;
    if (bout.CardRight == 2) flags |= 128;
    // Packed by addition, not by masking: the period count has the two lowest bits to itself, so a
    // count above 3 would run into the team bit. Three periods in a team bout with the sides
    // flipped give 3 + 4 + 64 = 71.
    const long long periods = clock.PeriodCount + 4LL * Competition().TeamBout + (bout.SidesFlipped ? 64 : 0) +
                              (clock.PriorityMinute ? 128 : 0);
    return WireBytes({'\x02', Byte(ReportSeq()), Byte(flags), Byte(periods), Byte(bout.ScoreLeft),
                      Byte(bout.ScoreRight), Byte(bout.MatchLeft), Byte(bout.MatchRight),
                      Byte(static_cast<int>(bout.Weapon)), Byte(event), '\0'});
}

QByteArray LampsMessage(int event) {
    return WireBytes(
        {'\x03', Byte(ReportSeq()), static_cast<char>(engine::NetRemoteLampBits(engine::Lamps())), Byte(event), '\0'});
}

QByteArray ClockMessage() {
    const auto& clock = engine::Clock();
    // Hundredths while halted, tenths while running, as the board shows them below 10 s.
    const long long within = clock.TimeLeftMs - 60000LL * clock.ClockMins - 1000LL * clock.ClockSecs;
    // With 65430 ms left, shown as 1 minute and 5 seconds, 430 ms remain within the second: 43
    // while halted, 4 while running. A negative rest ends up as 0 through Byte.
    const long long fraction = (within / (clock.ClockHalted ? 10 : 100)) % 100;
    // In a best-of-3 direct elimination the number of the match takes the place of the period.
    int period = clock.CurrentPeriod;
    if (Competition().CompetitionMode == CompetitionMode::DirectElimination &&
        Settings().Format().De == DeFormat::BestOf3)
        period = engine::Bout().BestOf3Match;
    // Only the last digit of the minutes is sent, so 12 minutes go as 2.
    return WireBytes({'\x04', Byte(ReportSeq()), Byte(clock.ClockMins % 10), Byte(clock.ClockSecs), Byte(fraction),
                      Byte(period), engine::Lamps().PeriodTimeUp ? '\xFF' : '\0', Byte(net_event::Other),
                      Byte(clock.PClockState), '\0'});
}

QByteArray StatusPathMessage() {
    QByteArray out = WireBytes({'\x06', Byte(static_cast<int>(Competition().CompetitionMode)), '\0'});
    const QString folder = Paths().DataPath.isEmpty() ? DataFolderPath() : Paths().DataPath;
    AppendText(out, platform::NetworkPath(folder + kStatusFile));
    return out;
}

// Two digits: "0" and the digit below 10, else the first two digits of the number.
QByteArray TwoDigits(int value) {
    const QByteArray digits = QByteArray::number(value);
    return value < 10 ? "0" + digits : digits.left(2);
}

QByteArray BreakCountdownMessage(int secondsLeft) {
    // Negative seconds must not reach TwoDigits, which would put a "0" before the minus sign. 75
    // seconds become "01:15"; from 100 minutes on only the first two digits of the minutes remain.
    const int seconds = std::max(secondsLeft, 0);
    return '\x07' + TwoDigits(seconds / 60) + ':' + TwoDigits(seconds % 60) + '\0';
}

QByteArray PCardsMessage() {
    const auto& bout = engine::Bout();
    const std::int64_t toGo = engine::Parameters().PCardMs - engine::Clock().PClockElapsedMs;
    // Past its time the P-card is due now; beyond what two bytes hold the remote sees the most they hold.
    const auto value = static_cast<int>(std::clamp<std::int64_t>(toGo, 0, 65535));
    // High byte first, unlike the text lengths: 60000 ms is 0xEA60 and goes as 0xEA, 0x60. The
    // plain casts are enough because the clamp keeps both halves within a byte.
    return WireBytes({'\x08', Byte(bout.PCardLeft), Byte(bout.PCardRight), static_cast<char>(value >> 8),
                      static_cast<char>(value & 0xFF), '\0'});
}

// The reply to a remote asking for control, which it gets when nobody else has it.
QByteArrayView AnswerHandshake(int slot) {
    auto& net = NetRemote();
    if (!net.NetRemoteOn) return "Cant";
    // The holder may ask again and gets "Okay" once more, with its time-out restarted; only
    // another slot is refused.
    if (net.NetRemoteSocket != -1 && net.NetRemoteSocket != slot) return "Nope";
    // Taking the slot here is what lets RemoteAuth in net_commands.cpp, which compares it after
    // the reply, set ControlGranted.
    net.NetRemoteSocket = slot;
    RestartNetRemoteTimer();
    return "Okay";
}

class EndpointListener final : public board::RemoteEndpoint::Listener {
public:
    // The asker alone gets the answer: the others are kept up to date as the bout changes.
    void EverythingRequested(int slot) override {
        board::RemoteEndpoint& endpoint = NetRemoteEndpoint();
        if (!endpoint.Connected(slot)) return;
        endpoint.Gather();  // one write
        for (NetRemoteMessage kind : {NetRemoteMessage::StatusPath, NetRemoteMessage::Names, NetRemoteMessage::Scores,
                                      NetRemoteMessage::Lamps, NetRemoteMessage::Clock, NetRemoteMessage::PCards})
            endpoint.Send(slot, NetRemoteMessageBytes(kind, net_event::Other));
        endpoint.Flush();
    }
    void CommandReceived(int slot, const QByteArray& text) override {
        auto& net = NetRemote();
        // A controller whose connection is gone leaves control to the next remote that commands.
        if (net.NetRemoteSocket >= 0 && !NetRemoteEndpoint().Connected(net.NetRemoteSocket)) {
            net.NetRemoteSocket = slot;
            // The newcomer must not inherit the grant: it can score at once, but quitting,
            // switching, turning off and Clear All wait for its own "RemoteAuth".
            net.ControlGranted = false;
        }
        DoNetRemoteCommand(platform::FromCp1252(text), slot);
    }
    void ConnectionLost(int slot) override {
        if (slot == NetRemote().NetRemoteSocket) ReleaseNetRemoteControl();
        RestartRemoteListener();
    }
    bool InControl(int slot) const override { return slot == NetRemote().NetRemoteSocket; }
};

// The endpoint holds on to the listener given at its construction, so the listener lives here in
// static storage. The QPointers turn null when the application deletes its children, which the
// users of this struct test for.
struct NetRemoteHost {
    EndpointListener Listener;
    // The application's children: they go before the application does.
    QPointer<board::RemoteEndpoint> Endpoint;
    QPointer<SoftTimer> Refresh;
};

NetRemoteHost& Host() {
    static NetRemoteHost host;
    return host;
}

void Refresh() {
    Host().Refresh->start(ProtocolMs(kNetRemoteRefreshMs));
    NetRemoteEndpoint().Gather();  // one write per remote
    for (NetRemoteMessage kind : {NetRemoteMessage::Scores, NetRemoteMessage::Lamps, NetRemoteMessage::Clock})
        SendNetRemote(kind);
    NetRemoteEndpoint().Flush();
}

}  // namespace

QByteArray NetRemoteMessageBytes(NetRemoteMessage kind, int param) {
    switch (kind) {
    case NetRemoteMessage::Names: return NamesMessage();
    case NetRemoteMessage::Scores: return ScoresMessage(param);
    case NetRemoteMessage::Lamps: return LampsMessage(param);
    case NetRemoteMessage::Clock: return ClockMessage();
    case NetRemoteMessage::StatusPath: return StatusPathMessage();
    case NetRemoteMessage::BreakCountdown: return BreakCountdownMessage(param);
    case NetRemoteMessage::PCards: return PCardsMessage();
    case NetRemoteMessage::HandshakeReply: break;
    }
    return {};
}

QByteArray HandshakeBytes(QByteArrayView reply) {
    QByteArray out(1, '\x05');
    out.append(reply.first(std::min<qsizetype>(reply.size(), 4)));
    out.append('\0');
    return out;
}

void SendNetRemote(NetRemoteMessage kind, int param) {
    board::RemoteEndpoint& endpoint = NetRemoteEndpoint();
    // The meaning of param depends on the kind: here it is the slot that asked, for Scores and
    // Lamps the event, for BreakCountdown the seconds left. The reply goes to that slot alone, and
    // working it out may hand over control, so it happens only for a connected slot.
    if (kind == NetRemoteMessage::HandshakeReply) {
        if (endpoint.Connected(param)) endpoint.Send(param, HandshakeBytes(AnswerHandshake(param)));
        return;
    }
    QByteArray bytes;  // built once, and only when some remote is there to get it
    for (int slot = 0; slot <= kMaxNetRemoteSocket; ++slot) {
        if (!endpoint.Connected(slot)) continue;
        if (bytes.isEmpty()) bytes = NetRemoteMessageBytes(kind, param);
        if (bytes.isEmpty()) return;
        endpoint.Send(slot, bytes);
    }
}

board::RemoteEndpoint& NetRemoteEndpoint() {
    NetRemoteHost& host = Host();
    if (!host.Endpoint) {
        host.Endpoint = new board::RemoteEndpoint(host.Listener, QCoreApplication::instance());
        host.Endpoint->SetPort(board::AnnouncementPorts().Local);
    }
    return *host.Endpoint;
}

void RestartRemoteListener() {
    // Until the network has started, a changed port is only stored and nothing listens.
    if (!MainModule().NetworkStarted) return;
    NetRemoteEndpoint().Listen();
}

void CloseNetRemoteSocket(int slot) {
    NetRemoteEndpoint().Close(slot);
    if (slot == NetRemote().NetRemoteSocket) ReleaseNetRemoteControl();
    RestartRemoteListener();
}

// Both fields go together: a grant left standing would count for whichever slot takes control next
// by a command.
void ReleaseNetRemoteControl() {
    auto& net = NetRemote();
    net.NetRemoteSocket = -1;
    net.ControlGranted = false;
}

void SetStripPorts(int stripNumber) {
    const std::optional<board::StripPorts> ports = board::StripPortsFor(stripNumber);
    if (!ports) return;
    board::SetAnnouncementPorts(*ports);
    board::RemoteEndpoint& endpoint = NetRemoteEndpoint();
    // An unchanged port leaves the listener and the current controller alone; after a real change
    // the remote has to ask for control again.
    if (endpoint.Port() == ports->Local) return;
    endpoint.SetPort(ports->Local);
    ReleaseNetRemoteControl();
    RestartRemoteListener();
}

void StartNetRemotes() {
    const QString pix = board::PixFolder();
    NetRemote().NetRemoteLogoPath = platform::NetworkPath(pix + board::FindFileByBaseName(pix, QStringLiteral("logo")));
    NetRemoteEndpoint();
    NetRemoteHost& host = Host();
    // A repeated start reuses the timer; a second connection would send every refresh twice.
    if (!host.Refresh) {
        host.Refresh = new SoftTimer(QCoreApplication::instance());
        QObject::connect(host.Refresh, &SoftTimer::timeout, [] { Refresh(); });
    }
    host.Refresh->start(ProtocolMs(kNetRemoteRefreshMs));
}

void CloseNetRemotes() {
    NetRemoteHost& host = Host();
    // The pointers are tested directly because NetRemoteEndpoint() would create an endpoint just
    // to close it.
    if (host.Refresh) host.Refresh->stop();
    if (host.Endpoint) host.Endpoint->CloseAll();
    ReleaseNetRemoteControl();
    board::CloseAnnouncement();
}

}  // namespace kaq::input
