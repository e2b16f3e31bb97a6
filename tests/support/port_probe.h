#pragma once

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

}  // namespace kaq::test
