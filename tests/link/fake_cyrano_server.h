#pragma once
#include <QByteArray>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QNetworkDatagram>
#include <QStringList>
#include <QThread>
#include <QUdpSocket>
#include <functional>
#include <vector>

#include "support/wait_for.h"

// A tournament server on the loopback for the program's tests: a UDP socket at a free port of
// 127.0.0.1 (or another loopback address, to play a foreign host) that sends EFP1 text to the
// strip's port 50100 and keeps every datagram the strip sends it.
namespace kaq::link::test {

class FakeCyranoServer {
public:
    explicit FakeCyranoServer(const QHostAddress& address = QHostAddress::LocalHost) {
        bound_ = socket_.bind(address, 0);
    }

    bool Bound() const { return bound_; }
    quint16 Port() const { return socket_.localPort(); }

    void Send(const QByteArray& text) { socket_.writeDatagram(text, QHostAddress::LocalHost, 50100); }

    // Reads what has arrived, waiting up to `ms` for `done` to hold.
    bool WaitFor(const std::function<bool()>& done, int ms = kaq::test::kPatienceMs) {
        QElapsedTimer t;
        t.start();
        do {
            socket_.waitForReadyRead(50);
            while (socket_.hasPendingDatagrams()) received.push_back(socket_.receiveDatagram().data());
            if (done()) return true;
        } while (t.elapsed() < ms);
        return done();
    }
    // Everything that comes in the next `ms`: for a check that nothing more comes (a busy machine
    // can only make it miss what comes late).
    void Listen(int ms) {
        WaitFor([] { return false; }, ms);
    }

    // The command field of each datagram received from `from` on.
    QStringList Commands(std::size_t from = 0) const {
        QStringList out;
        for (std::size_t i = from; i < received.size(); ++i) out << QString::fromLatin1(received[i]).section('|', 2, 2);
        return out;
    }
    // The datagrams received from `from` on whose command is `command`.
    int Count(const QString& command, std::size_t from = 0) const {
        return static_cast<int>(Commands(from).count(command));
    }

    std::vector<QByteArray> received;

private:
    QUdpSocket socket_;
    bool bound_ = false;
};

// A message: the header fields from Protocol on, then the right and left fencer parts.
inline QByteArray Efp1(const QStringList& header, const QStringList& right = {}, const QStringList& left = {}) {
    auto part = [](QStringList fields, int n) {
        while (fields.size() < n) fields << QString();
        return fields.join('|') + QStringLiteral("|%|");
    };
    return (QStringLiteral("|") + part(QStringList{"EFP1"} + header, 17) + part(right, 11) + part(left, 11)).toLatin1();
}

}  // namespace kaq::link::test
