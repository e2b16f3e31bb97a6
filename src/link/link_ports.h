#pragma once
#include <QByteArray>
#include <QString>
#include <functional>

// The link's two sockets as the controller sees them, so tests put fakes in: the UDP socket of
// the tournament software's messages and the TCP client of the FencingTime link.
namespace kaq::link {

class CyranoSocket {
public:
    virtual ~CyranoSocket() = default;
    // Binds the link's port (shared with other programs on the machine); false when it failed.
    virtual bool Open() = 0;
    virtual bool IsOpen() const = 0;
    virtual void Close() = 0;
    // One datagram to `host` (dotted IPv4) at `port`; false when it was not sent.
    virtual bool Send(const QByteArray& datagram, const QString& host, quint16 port) = 0;
    // Hands the link what has come and is not read yet (nothing while it is being read).
    virtual void ReadWaiting() = 0;
};

class FencingTimeSocket {
public:
    virtual ~FencingTimeSocket() = default;
    virtual bool Connected() const = 0;
    virtual bool Connecting() const = 0;
    // Starts connecting without waiting; the controller hears the outcome through
    // FencingTimeSettled (or its own 3 s limit).
    virtual void Connect(const QString& host, quint16 port) = 0;
    virtual void Close() = 0;
    virtual void Send(const QByteArray& bytes) = 0;
};

}  // namespace kaq::link
