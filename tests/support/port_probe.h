#pragma once

#include <QFile>
#include <QHostAddress>
#include <QTcpSocket>

#include "platform/network.h"

namespace kaq::test {

// Whether something listens on the loopback's TCP `port`: one connection tried, then dropped. A
// connection given the very port it asked for (nobody listened) reached only itself.
inline bool SomethingListensOn(quint16 port) {
    QTcpSocket probe;
    probe.connectToHost(QHostAddress::LocalHost, port);
    const bool up = probe.waitForConnected(200) && !platform::ConnectedToItself(probe);
    probe.abort();
    return up;
}

// Whether no outgoing connection of this machine can be given `port` as its own: a test that
// listens on a port of that range may find it taken by any socket of its run.
inline bool OutsideOutgoingPorts(quint16 port) {
    QFile range(QStringLiteral("/proc/sys/net/ipv4/ip_local_port_range"));
    if (!range.open(QIODevice::ReadOnly)) return true;
    const QList<QByteArray> bounds = range.readAll().simplified().split(' ');
    if (bounds.size() != 2) return true;
    return port < bounds[0].toUInt() || port > bounds[1].toUInt();
}

}  // namespace kaq::test
