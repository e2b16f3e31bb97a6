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
    // `port` 0: a free port; another: a host of its own at another server's port, which the strip
    // sends to whatever host it answers.
    explicit FakeCyranoServer(const QHostAddress& address = QHostAddress::LocalHost, quint16 port = 0) {
        bound_ = socket_.bind(address, port);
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

// A server that holds an assignment's matches in order and a pointer to the one it shows. Each
// PREV or NEXT the strip sends moves the pointer one match back or on (it stays at the first and
// the last) and is answered with the DISP at the pointer. With `fromNamed` the server steps from
// the match the PREV or NEXT names instead of from its own pointer. An end message is answered
// with an ACK; other messages are kept and left unanswered.
class PointerServer {
public:
    PointerServer(FakeCyranoServer& server, std::vector<QByteArray> matches, int at, bool fromNamed = false)
        : matches(std::move(matches)), server_(server), seen_(server.received.size()), at_(at), fromNamed_(fromNamed) {}

    // The DISP at the pointer, unasked.
    void Show() { server_.Send(matches[at_]); }
    // The server's operator moves the pointer to `match` and the server shows it.
    void MoveTo(int match) {
        at_ = match;
        Show();
    }
    // Answers each step that has come, until `done` holds.
    bool Serve(const std::function<bool()>& done, int ms = kaq::test::kPatienceMs) {
        return server_.WaitFor(
            [&] {
                for (; seen_ < server_.received.size(); ++seen_) Answer(server_.received[seen_]);
                return done();
            },
            ms);
    }
    // Serves for `ms`, for a check that nothing more comes.
    void ServeFor(int ms) {
        Serve([] { return false; }, ms);
    }
    int At() const { return at_; }

    std::vector<QByteArray> matches;  // the DISP of each match; a test may change one as it is fenced
    QStringList steps;                // each PREV and NEXT received, in order
    // Only the first `answered` steps are answered; a later one moves the pointer, but its answer
    // is still on its way (a kill of the strip can fall in between). Below 0: every step.
    int answered = -1;
    // Each end message is acknowledged as it comes; a test that loses or holds back ACKs clears
    // this (and sends them itself, or never: as if they were lost).
    bool acknowledgesEnds = true;
    // A PREV or NEXT leaves the pointer where it is and is answered with the match at it: a server
    // that shows the strip its bout again.
    bool keepsPointer = false;
    // The server's ACK of the end message `end`.
    void Acknowledge(const QByteArray& end) {
        server_.Send(QString::fromLatin1(end).section('|', 0, 8).replace("|INFO|", "|ACK|").toLatin1() + "|%|%|%|");
    }

private:
    // The match and relay fields of a message name its match.
    static QString Named(const QByteArray& text) {
        const QString s = QString::fromLatin1(text);
        return s.section('|', 7, 7) + '/' + s.section('|', 8, 8);
    }
    void Answer(const QByteArray& text) {
        const QString command = QString::fromLatin1(text).section('|', 2, 2);
        // An end message is taken and acknowledged, unless the test answers it itself.
        if (command == "INFO" && QString::fromLatin1(text).section('|', 14, 14) == "E") {
            if (acknowledgesEnds) Acknowledge(text);
            return;
        }
        if (command != "PREV" && command != "NEXT") return;
        steps << command;
        int from = at_;
        if (fromNamed_)
            for (int i = 0; i < static_cast<int>(matches.size()); ++i)
                if (Named(matches[i]) == Named(text)) from = i;
        if (!keepsPointer)
            at_ = command == "NEXT" ? std::min(from + 1, static_cast<int>(matches.size()) - 1) : std::max(from - 1, 0);
        if (answered < 0 || steps.size() <= answered) Show();
    }

    FakeCyranoServer& server_;
    std::size_t seen_ = 0;
    int at_ = 0;
    bool fromNamed_ = false;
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
