#pragma once
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUdpSocket>
#include <memory>

#include "doublestrip/link_seams.h"
#include "platform/peer_acknowledgement.h"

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
    End HowItEnded() const override { return ended_; }

private:
    void Adopt(QTcpSocket* socket);
    // The link carries messages: what its peer's host acknowledges is watched from now on.
    void Watch(QTcpSocket& socket);
    void TakePending();
    void Lost();
    // The link closes: what was written still goes out before the socket closes.
    void Release();

    Events* events_ = nullptr;
    QTcpServer server_;
    QPointer<QTcpSocket> socket_;
    std::unique_ptr<platform::AcknowledgementWatch> watch_;
    // While Dropped is raised: how the link that ended ended.
    End ended_ = End::Other;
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
