#pragma once
// The announcements of one copy of the program, heard where its strip's announcement goes. The
// program sends them between its passes over what it was sent, so they tell a test when the
// program has been through everything sent to it before.
#include <QByteArray>
#include <QHostAddress>
#include <QNetworkDatagram>
#include <QString>
#include <QStringList>
#include <QUdpSocket>
#include <functional>
#include <memory>

#include "board/strip_announcement.h"
#include "settings/strip_numbering.h"

namespace kaq::test {

class AnnouncementsHeard {
public:
    // The copy named `strip` (as its configuration names it) whose data folder is `dataFolder`:
    // each tick of it sends "++" and that folder, which tells copies of one name apart.
    AnnouncementsHeard(const QString& strip, const QString& dataFolder) : tick_("++" + dataFolder.toLocal8Bit()) {
        QString name = strip;
        QStringList noNames;
        const auto ports = board::StripPortsFor(settings::StripNameToNumber(name, noNames));
        if (ports)
            socket_->bind(QHostAddress::AnyIPv4, ports->Remote, QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint);
    }

    // Whether the announcements can be heard here (their port could be bound).
    bool Listening() const { return socket_->state() == QAbstractSocket::BoundState; }

    // The ticks heard so far.
    int Ticks() {
        while (socket_->hasPendingDatagrams())
            if (socket_->receiveDatagram().data() == tick_) ++ticks_;
        return ticks_;
    }

    // Whether the program has been through all it was sent before this call: three ticks heard
    // since. The first may close a pass that began before the input came, the second a pass that
    // took it in but acts on it after its tick; what it did is on show by the third.
    std::function<bool()> PassedNow() {
        const int now = Ticks();
        return [this, now] { return Ticks() >= now + 3; };
    }

private:
    QByteArray tick_;
    std::unique_ptr<QUdpSocket> socket_ = std::make_unique<QUdpSocket>();
    int ticks_ = 0;
};

}  // namespace kaq::test
