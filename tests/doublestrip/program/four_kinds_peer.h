#pragma once
// A strip of another program on the loopback that speaks the double-strip stream as its four kinds
// define it and reads it exactly so (../four_kinds_reader.h): each arrival of data is one data
// event, text without a tag it reads stays pending, and a message is cut from the first character
// of all that is pending. It keeps every message it acted on, as it cut it, and answers as such a
// strip does: a partner acknowledges a stop that carries its token; a master closes its link on
// the acknowledgement of its stop.
#include <QHostAddress>
#include <QNetworkDatagram>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUdpSocket>
#include <deque>
#include <memory>
#include <optional>

#include "../four_kinds_reader.h"
#include "doublestrip/ds_messages.h"
#include "platform/network.h"
#include "support/wait_for.h"

namespace kaq::test {

class FourKindsPeer {
public:
    using Role = FourKindsReader::Role;

    FourKindsPeer(Role role, QString name, QHostAddress host)
        : role_(role), name_(std::move(name)), host_(std::move(host)), reader_(role) {
        QObject::connect(&beacon_, &QTimer::timeout, [this] { Beacon(); });
    }

    // --- partner ---
    // Listens on the double strip's port of its host and says every second, while it listens,
    // that it offers itself; true when it listens.
    bool Offer() {
        if (!server_.isListening() && !server_.listen(host_, kPort)) return false;
        Beacon();
        beacon_.start(1000);
        return true;
    }
    // A master's connection taken (listening then stops, as the four kinds' partner does).
    bool Linked() {
        if (!socket_ && server_.hasPendingConnections()) {
            socket_.reset(server_.nextPendingConnection());
            socket_->setParent(nullptr);
            server_.close();
            reader_ = FourKindsReader(role_);
        }
        return socket_ && socket_->state() == QAbstractSocket::ConnectedState;
    }

    // --- master ---
    // Connects from its host to a partner listening on the loopback; true once connected.
    bool Connect() {
        socket_ = std::make_unique<QTcpSocket>();
        reader_ = FourKindsReader(role_);
        socket_->bind(host_, 0);
        socket_->connectToHost(QHostAddress::LocalHost, kPort);
        WaitFor(
            [&] {
                return socket_->state() == QAbstractSocket::ConnectedState ||
                       socket_->state() == QAbstractSocket::UnconnectedState;
            },
            kPatienceMs, 20);
        if (socket_->state() == QAbstractSocket::ConnectedState && platform::ConnectedToItself(*socket_))
            socket_->abort();
        return socket_->state() == QAbstractSocket::ConnectedState;
    }

    // --- both ---
    void Send(const QString& message) {
        socket_->write(message.toLatin1());
        socket_->flush();
    }
    // The next message acted on, its fields as cut; nothing when none comes (within the patience
    // of a test) before the link closes.
    std::optional<QStringList> Next() {
        WaitFor(
            [&] {
                Read();
                return !acted_.empty() || Closed();
            },
            kPatienceMs, 10);
        if (acted_.empty()) return std::nullopt;
        const QStringList first = acted_.front();
        acted_.pop_front();
        return first;
    }
    // Whether a message came that was acted on and not yet taken with Next.
    bool Acted() {
        Read();
        return !acted_.empty();
    }
    // What came and waits for a tag.
    QString Pending() {
        Read();
        return reader_.Pending();
    }
    bool Closed() const { return !socket_ || socket_->state() == QAbstractSocket::UnconnectedState; }
    // The link ends at once, as when the program ends or its network goes.
    void Drop() {
        if (socket_) socket_->abort();
        socket_.reset();
    }
    // The token of the last hand-out this partner took.
    const QString& Token() const { return token_; }

private:
    static constexpr quint16 kPort = 50110;

    void Beacon() {
        if (!server_.isListening()) return;
        QUdpSocket beacon;
        beacon.bind(host_, kPort + 1, QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint);
        beacon.writeDatagram("%% " + name_.toLatin1() + " DSAvail", QHostAddress("127.255.255.255"), kPort + 2);
    }
    // One data event, if anything came.
    void Read() {
        if (!socket_ || socket_->bytesAvailable() == 0) return;
        if (const auto cut = reader_.DataEvent(socket_->readAll())) {
            Answer(*cut);
            acted_.push_back(*cut);
        }
    }
    void Answer(const QStringList& f) {
        using namespace doublestrip;
        if (role_ == Role::Partner) {
            if (f.value(1) == kToDo) token_ = f.value(24);
            if (f.value(1) == kStop && f.value(3) == token_) Send(BuildDSAckMessage(kStop, token_));
        } else if (f.value(1) == kAck && f.value(2) == kStop) {
            socket_->disconnectFromHost();
        }
    }

    Role role_;
    QString name_;
    QHostAddress host_;
    FourKindsReader reader_;
    QTcpServer server_;
    QTimer beacon_;
    std::unique_ptr<QTcpSocket> socket_;
    std::deque<QStringList> acted_;
    QString token_;
};

}  // namespace kaq::test
