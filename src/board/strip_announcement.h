#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>
#include <vector>

class QUdpSocket;

// The strip's presence on the local network. Every 5 s (the scoreboard's tmrBroadcastIP) the
// announcement datagrams tell the network remotes the machine's address, its data folder, a fixed
// tag and, for a minute after a call was raised or cancelled, the medical or technician call.
// They are sent from the port the network remotes connect to.
namespace kaq::board {

// The ports of strip n: the announcement comes from 65537 - 2n, which is also the port the
// network remotes connect to, and goes to 65536 - 2n.
struct StripPorts {
    quint16 Local = 65535;
    quint16 Remote = 65534;
    bool operator==(const StripPorts&) const = default;
};
// Nothing for a strip number outside 1..32767: its ports would leave the range of ports.
std::optional<StripPorts> StripPortsFor(int stripNumber);

// What one tick announces.
struct AnnouncementFacts {
    QString Address;     // dotted IPv4
    QString DataFolder;  // the data folder's local path, ending in '/'
    QStringList Calls;   // the configuration's call texts, medical call first
};
// The datagrams of one tick in the order they are sent: the address, "++" and the data folder,
// "##DERIZ", then the medical call and the technician call while they are announced.
std::vector<QByteArray> AnnouncementDatagrams(const AnnouncementFacts& facts);

// The period of tmrBroadcastIP: 5000 ms, or the milliseconds KAQ_ANNOUNCEMENT_MS names (a whole
// number from 10 to 5000), which the program tests set short: a program they start is heard,
// and takes network remotes, within a fraction of a second instead of after 5 and 10 s.
int AnnouncementPeriodMs();

// The ports in use: strip 1's until a strip sets its own.
StripPorts AnnouncementPorts();
// Moves the announcement to `ports`; the socket binds its new port at the next send.
void SetAnnouncementPorts(const StripPorts& ports);
// The tick of tmrBroadcastIP: once the network has started (the second tick after the start has
// brought the saved status back, and every tick after it) the network remotes' listener is kept;
// then this tick's datagrams go out from `socket` (the board's wskBroadcast), bound to the
// strip's port. A failed send is skipped.
void AnnouncementTick(QUdpSocket& socket);
// Shuts the announcement socket of the board in use (the shutdown; a later tick would bind it
// again).
void CloseAnnouncement();

}  // namespace kaq::board
