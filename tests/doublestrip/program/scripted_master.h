#pragma once
// A master strip played by the test over the loopback: it connects to a partner's port, sends
// the protocol's bytes as given and keeps what comes back.
#include <QHostAddress>
#include <QTcpSocket>

#include "platform/network.h"
#include "support/wait_for.h"

namespace kaq::test {

class ScriptedMaster {
public:
    // One attempt from host `from` of the loopback: true once connected, false once refused.
    bool Connect(quint16 port = 50110, const QHostAddress& from = QHostAddress::LocalHost) {
        if (socket_.state() == QAbstractSocket::UnconnectedState) {
            socket_.bind(from, 0);
            socket_.connectToHost(QHostAddress::LocalHost, port);
        }
        WaitFor([&] { return socket_.state() == QAbstractSocket::ConnectedState || Closed(); }, kPatienceMs, 20);
        // Tried while nobody listened, the connection may have been given the port it asked for.
        if (socket_.state() == QAbstractSocket::ConnectedState && platform::ConnectedToItself(socket_)) socket_.abort();
        return socket_.state() == QAbstractSocket::ConnectedState;
    }
    void Send(const QByteArray& bytes) {
        socket_.write(bytes);
        socket_.flush();
    }
    QByteArray Received() {
        received_ += socket_.readAll();
        return received_;
    }
    bool Closed() const { return socket_.state() == QAbstractSocket::UnconnectedState; }
    void Close() { socket_.abort(); }

private:
    QTcpSocket socket_;
    QByteArray received_;
};

}  // namespace kaq::test
