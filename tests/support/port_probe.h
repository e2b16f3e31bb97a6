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

// Whether a socket of this network listens on TCP `port`, as the system's table of sockets shows it:
// nothing is connected to find out, so a program that takes every connection takes none of this.
inline bool ListeningOn(quint16 port) {
    QFile table(QStringLiteral("/proc/net/tcp"));
    if (!table.open(QIODevice::ReadOnly)) return false;
    // Each line: "sl local_address rem_address st ...", the address "HEXADDR:HEXPORT", st 0A listening.
    const QByteArray local = ':' + QByteArray::number(port, 16).toUpper().rightJustified(4, '0');
    for (const QByteArray& line : table.readAll().split('\n')) {
        const QList<QByteArray> f = line.simplified().split(' ');
        if (f.size() > 3 && f[1].endsWith(local) && f[3] == "0A") return true;
    }
    return false;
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
