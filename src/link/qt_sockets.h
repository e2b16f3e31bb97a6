#pragma once
#include <QNetworkDatagram>
#include <QObject>
#include <QTcpSocket>
#include <QUdpSocket>
#include <deque>

#include "link/link_ports.h"

// The link's sockets on the machine: UDP on the link's port, bound with address sharing so a
// server (or a test's fake one) on the same machine can use the port too, and the FencingTime
// TCP client, which never waits.
namespace kaq::link {

class CyranoLink;
class FtClient;

class UdpCyranoSocket : public QObject, public CyranoSocket {
    Q_OBJECT
public:
    explicit UdpCyranoSocket(quint16 port);
    // Datagrams and errors go to `link`, one datagram a call, in arrival order; datagrams that
    // come while the program is starting wait until it has started.
    void Deliver(CyranoLink* link) { link_ = link; }

    bool Open() override;
    bool IsOpen() const override;
    void Close() override;
    bool Send(const QByteArray& datagram, const QString& host, quint16 port) override;
    void ReadWaiting() override;

private:
    void ReadAll();
    // Reads what came while the program starts and keeps it; it is handed on once started.
    void HoldWhileStarting();
    void Hand(const QNetworkDatagram& d);
    // One of this socket's own recent datagrams come back to it: sent to the link's port on this
    // machine after the server there went away.
    bool OwnEcho(const QNetworkDatagram& d) const;

    quint16 port_;
    QUdpSocket socket_;
    CyranoLink* link_ = nullptr;
    std::deque<QByteArray> recentlySent_;
    std::deque<QNetworkDatagram> held_;  // read, not yet handed to the link
    bool retryDue_ = false;
    bool reading_ = false;  // a datagram is being handed on
};

class TcpFencingTimeSocket : public QObject, public FencingTimeSocket {
    Q_OBJECT
public:
    TcpFencingTimeSocket();
    // The socket's last state changes, as it goes, reach nobody.
    ~TcpFencingTimeSocket() override;
    void Deliver(CyranoLink* link) { link_ = link; }
    // The connection's progress and the reply's pieces go to `client` as well.
    void DeliverReplies(FtClient* client) { client_ = client; }

    bool Connected() const override;
    bool Connecting() const override;
    void Connect(const QString& host, quint16 port) override;
    void Close() override;
    void Send(const QByteArray& bytes) override;

private:
    // The attempt failed, or the reply's connection ended in an error.
    void Failed();

    QTcpSocket socket_;
    CyranoLink* link_ = nullptr;
    FtClient* client_ = nullptr;
};

}  // namespace kaq::link
