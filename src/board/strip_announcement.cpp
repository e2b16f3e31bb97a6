#include "board/strip_announcement.h"

#include <QUdpSocket>

#include "board/scoreboard.h"
#include "core/data_folder.h"
#include "core/kaq_state.h"
#include "core/operator_input.h"
#include "core/settings_windows.h"
#include "platform/cp1252.h"
#include "platform/network.h"

namespace kaq::board {
namespace {

StripPorts& Ports() {
    static StripPorts ports;
    return ports;
}

// The socket bound to the strip's port. Another program holding that port does not stop the
// announcement: the datagram then leaves from a port the system picks.
void BindToStripPort(QUdpSocket& socket) {
    const quint16 port = Ports().Local;
    if (socket.state() == QAbstractSocket::BoundState && socket.localPort() != port) socket.close();
    if (socket.state() != QAbstractSocket::BoundState)
        socket.bind(QHostAddress::AnyIPv4, port, QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint);
}

}  // namespace

std::optional<StripPorts> StripPortsFor(int stripNumber) {
    if (stripNumber < 1 || stripNumber > 32767) return std::nullopt;
    return StripPorts{static_cast<quint16>(65537 - 2 * stripNumber), static_cast<quint16>(65536 - 2 * stripNumber)};
}

std::vector<QByteArray> AnnouncementDatagrams(const AnnouncementFacts& facts) {
    std::vector<QByteArray> out{platform::ToCp1252(facts.Address), platform::ToCp1252("++" + facts.DataFolder),
                                QByteArrayLiteral("##DERIZ")};
    for (const QString& call : facts.Calls) out.push_back(platform::ToCp1252(call));
    return out;
}

int AnnouncementPeriodMs() {
    constexpr int kPeriodMs = 5000;
    bool ok = false;
    const int asked = qEnvironmentVariableIntValue("KAQ_ANNOUNCEMENT_MS", &ok);
    return ok && asked >= 10 && asked <= kPeriodMs ? asked : kPeriodMs;
}

StripPorts AnnouncementPorts() {
    return Ports();
}

void SetAnnouncementPorts(const StripPorts& ports) {
    Ports() = ports;
}

void AnnouncementTick(QUdpSocket& socket) {
    auto& main = MainModule();
    // A remote taken in before the saved status is back would be told, and would command, the
    // blank board of the start: the network starts with the ticks after it.
    if (!main.StartingUp) {
        if (main.NetworkStarted) Input().KeepRemoteListener();
        main.NetworkStarted = true;
    }

    const AnnouncementFacts facts{platform::LocalIPv4Address(), DataFolderPath(), Settings().CallAnnouncements()};
    BindToStripPort(socket);
    for (const QByteArray& datagram : AnnouncementDatagrams(facts))
        platform::SendBroadcast(socket, datagram, Ports().Remote);
}

void CloseAnnouncement() {
    if (Scoreboard* board = CurrentBoard()) board->AnnouncementSocket()->close();
}

}  // namespace kaq::board
