#pragma once
#include <QByteArray>
#include <QHostAddress>
#include <QString>

class QAbstractSocket;
class QUdpSocket;

// The datagrams meant for every machine on the local network (the strip announcement, the
// video-replay feed) and the address the machine is reached at.
namespace kaq::platform {

// Where a datagram for the whole network goes: the address in KAQ_BROADCAST_ADDRESS when it holds
// a dotted IPv4 address (the tests keep everything on the machine with 127.0.0.1), else the
// limited broadcast address 255.255.255.255. Any other value is ignored, with one line on stderr.
// Read at every call.
QHostAddress BroadcastAddress();

// Sends datagrams. Tests put a recorder in, to see where a send would go without anything
// leaving the machine.
class DatagramSender {
public:
    virtual ~DatagramSender() = default;
    // One datagram from `socket` (bound or not) to `to`:`port`; false when it was not sent.
    virtual bool Send(QUdpSocket& socket, const QByteArray& datagram, const QHostAddress& to, quint16 port) = 0;
};
// The machine's own, unless another was put in.
DatagramSender& Datagrams();
// Puts `sender` in (nullptr: the machine's own again) and returns the one it replaces.
DatagramSender* UseDatagramSender(DatagramSender* sender);

// One datagram to BroadcastAddress():`port`.
bool SendBroadcast(QUdpSocket& socket, const QByteArray& datagram, quint16 port);

// Whether a TCP connection just made to a port of this machine is the socket connected to itself:
// a connection tried to a local port nobody listens on can be given that same port as its own
// (the port lies among the ones the system hands out) and then hears what it sends.
bool ConnectedToItself(const QAbstractSocket& socket);

// Has the system end `socket`'s connection when the host at its other end is gone without a word
// (its power or network cut, its connection reset unseen) about `ms` after it was last heard (in
// whole seconds, three at least, so that one probe lost on the way ends nothing): the system probes
// a quiet connection, and gives up on data it sent that nobody acknowledges for as long.
// Nothing is sent that the other end's program reads. False when the system refused a setting.
bool NoticePeerGoneWithin(QAbstractSocket& socket, int ms);

// The IPv4 address other machines reach this one at: the first of an interface that is up and
// not the loopback, else 127.0.0.1.
QString LocalIPv4Address();

}  // namespace kaq::platform
