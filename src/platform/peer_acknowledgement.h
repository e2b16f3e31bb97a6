#pragma once
#include <QtGlobal>

// Whether the host at the other end of a TCP connection has acknowledged every byte written on it,
// as the system counts them. A watch keeps a descriptor of the connection of its own, so that it
// still tells once the socket's own descriptor is closed, as when the other end ended the
// connection: bytes that end acknowledged before it ended the connection in order were read by its
// program (a program that ends with bytes unread resets the connection instead).
namespace kaq::platform {

class AcknowledgementWatch {
public:
    // Watches the connection of `descriptor`, a connected TCP socket's; a watch of a descriptor the
    // system does not copy knows nothing.
    explicit AcknowledgementWatch(qintptr descriptor);
    ~AcknowledgementWatch();
    AcknowledgementWatch(const AcknowledgementWatch&) = delete;
    AcknowledgementWatch& operator=(const AcknowledgementWatch&) = delete;

    // Every byte written has been acknowledged, and the connection is up or its other end ended it
    // in order. False while bytes wait for their acknowledgement, once the connection was reset or
    // given up, and when nothing is known.
    bool AllAcknowledged() const;
    // The connection is over without an orderly end: its other end reset it, or the system gave it
    // up (keep-alive or data unanswered), or it was aborted here. What the socket reported tells
    // these apart: a reset reads as the other end closing.
    bool ClosedOutright() const;

private:
    int descriptor_ = -1;
};

}  // namespace kaq::platform
