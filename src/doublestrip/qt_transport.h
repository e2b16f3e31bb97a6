#pragma once
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUdpSocket>

#include "doublestrip/link_seams.h"

// The double strip's sockets over Qt Network.
namespace kaq::doublestrip {

// One connection at a time: a listener that hands over the connection it accepts and stops
// listening (a master taken replaces a link still open), or an outgoing connection from a port of
// the system's choosing.
class QtConnection final : public QObject, public Connection {
    Q_OBJECT
public:
    explicit QtConnection(QObject* parent = nullptr);
    ~QtConnection() override;
    void SetEvents(Events* events) override { events_ = events; }
    bool Listen(quint16 port) override;
    bool Listening() const override;
    void StopListening() override;
    void ConnectTo(const QString& address, quint16 port) override;
    void Close() override;
    void CloseLink() override;
    State CurrentState() const override;
    bool Send(const QByteArray& bytes) override;
    QString PeerAddress() const override;

private:
    void Adopt(QTcpSocket* socket);
    void TakePending();
    void Lost();

    Events* events_ = nullptr;
    QTcpServer server_;
    QPointer<QTcpSocket> socket_;
};

// Two datagram sockets on the any-address with address sharing, so two strips on one machine can
// both bind them: one sends from P+1 to the broadcast address at P+2, the other hears P+2.
class QtPresenceSockets final : public QObject, public PresenceSockets {
    Q_OBJECT
public:
    explicit QtPresenceSockets(QObject* parent = nullptr);
    void SetEvents(Events* events) override { events_ = events; }
    void Bind(quint16 port) override;
    void Broadcast(const QByteArray& datagram) override;
    void Close() override;

private:
    void BindUnbound();
    void Read();

    Events* events_ = nullptr;
    QUdpSocket send_;
    QUdpSocket receive_;
    quint16 port_ = 0;
};

}  // namespace kaq::doublestrip
