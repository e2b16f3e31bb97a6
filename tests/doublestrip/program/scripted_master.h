#pragma once
// A master strip played by the test over the loopback: it connects to a partner's port, sends
// the protocol's bytes as given and keeps what comes back.
#include <QHostAddress>
#include <QTcpSocket>

#include "support/wait_for.h"

namespace kaq::test {

class ScriptedMaster {
public:
    bool Connect(quint16 port = 50110) {
        socket_.connectToHost(QHostAddress::LocalHost, port);
        return WaitFor([&] { return socket_.state() == QAbstractSocket::ConnectedState; }, 5000, 20);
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
