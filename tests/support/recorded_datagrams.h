#pragma once
#include <QByteArray>
#include <QHostAddress>
#include <QUdpSocket>
#include <vector>

#include "platform/network.h"

namespace kaq::test {

// Records every datagram the program would send to the whole network (where to, from which
// port, what) instead of sending it. Put in for its lifetime.
class RecordedDatagrams final : public platform::DatagramSender {
public:
    struct Datagram {
        QHostAddress to;
        quint16 port = 0;
        quint16 from = 0;  // the sending socket's port, 0 when it is not bound
        QByteArray bytes;
    };

    RecordedDatagrams() : previous_(platform::UseDatagramSender(this)) {}
    ~RecordedDatagrams() override { platform::UseDatagramSender(previous_); }
    RecordedDatagrams(const RecordedDatagrams&) = delete;
    RecordedDatagrams& operator=(const RecordedDatagrams&) = delete;

    bool Send(QUdpSocket& socket, const QByteArray& datagram, const QHostAddress& to, quint16 port) override {
        sent.push_back({to, port, socket.localPort(), datagram});
        return true;
    }

    std::vector<QByteArray> Bytes() const {
        std::vector<QByteArray> out;
        for (const Datagram& d : sent) out.push_back(d.bytes);
        return out;
    }

    std::vector<Datagram> sent;

private:
    platform::DatagramSender* previous_;
};

}  // namespace kaq::test
