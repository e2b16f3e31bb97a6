#include "board/strip_announcement.h"

#include <QUdpSocket>

#include "board/scoreboard.h"
#include "core/data_folder.h"
#include "core/kaq_state.h"
#include "core/operator_input.h"
#include "engine/time_defaults.h"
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

QByteArray Call(const std::optional<bool>& call, const char* raised, const char* cancelled, const QString& strip) {
    return platform::ToCp1252(QString::fromLatin1(*call ? raised : cancelled) + strip);
}

}  // namespace

std::optional<StripPorts> StripPortsFor(int stripNumber) {
    if (stripNumber < 1 || stripNumber > 32767) return std::nullopt;
    return StripPorts{static_cast<quint16>(65537 - 2 * stripNumber), static_cast<quint16>(65536 - 2 * stripNumber)};
}

std::vector<QByteArray> AnnouncementDatagrams(const AnnouncementFacts& facts) {
    std::vector<QByteArray> out{platform::ToCp1252(facts.Address), platform::ToCp1252("++" + facts.DataFolder),
                                QByteArrayLiteral("##DERIZ")};
    if (facts.Calls.Med) out.push_back(Call(facts.Calls.Med, "!!Med to Strip ", "!!Cancel Med on ", facts.StripName));
    if (facts.Calls.Tech)
        out.push_back(Call(facts.Calls.Tech, "!!Tech to Strip ", "!!Cancel Tech on ", facts.StripName));
    return out;
}

StripPorts AnnouncementPorts() {
    return Ports();
}

void SetAnnouncementPorts(const StripPorts& ports) {
    Ports() = ports;
}

void AnnouncementTick(QUdpSocket& socket) {
    auto& main = MainModule();
    if (main.NetworkStarted) Input().KeepRemoteListener();
    main.NetworkStarted = true;

    const AnnouncementFacts facts{platform::LocalIPv4Address(), DataFolderPath(), engine::Defaults().StripName,
                                  Settings().AnnouncedCalls()};
    BindToStripPort(socket);
    for (const QByteArray& datagram : AnnouncementDatagrams(facts))
        platform::SendBroadcast(socket, datagram, Ports().Remote);
}

void CloseAnnouncement() {
    if (Scoreboard* board = CurrentBoard()) board->AnnouncementSocket()->close();
}

}  // namespace kaq::board
