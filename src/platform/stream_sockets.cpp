/*
 * Runs non-blocking TCP on raw descriptors under one epoll set. Watch registers a connection with
 * a tag, one notifier on the set wakes the event loop, and Serve passes each ready tag to the
 * handler, which can then use the send and receive helpers. Those do not wait, so a short or zero
 * count means trying again when the set next reports the descriptor. Forget must come before
 * CloseDescriptor.
 */
#include "platform/stream_sockets.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <array>
#include <cerrno>
#include <utility>

namespace kaq::platform {

DescriptorSet::DescriptorSet(ReadyHandler handler, QObject* parent)
    : QObject(parent), handler_(std::move(handler)), set_(::epoll_create1(EPOLL_CLOEXEC)) {
    // Without a set there is no notifier, and Watch then refuses every descriptor.
    if (set_ < 0) return;
    notifier_ = new QSocketNotifier(set_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { Serve(); });
}

DescriptorSet::~DescriptorSet() {
    // The notifier goes first, as it must not go on polling a closed descriptor whose number may
    // be reused.
    delete notifier_;
    if (set_ >= 0) ::close(set_);
}

bool DescriptorSet::Watch(int fd, std::uint64_t tag, bool read, bool write) {
    if (set_ < 0 || fd < 0) return false;
    epoll_event event{};
    event.events = (read ? EPOLLIN : 0u) | (write ? EPOLLOUT : 0u);
    event.data.u64 = tag;
    if (::epoll_ctl(set_, EPOLL_CTL_MOD, fd, &event) == 0) return true;
    // ENOENT means the descriptor is not in the set yet, so it is added; any other error counts as
    // a refusal.
    return errno == ENOENT && ::epoll_ctl(set_, EPOLL_CTL_ADD, fd, &event) == 0;
}

void DescriptorSet::Forget(int fd) {
    if (set_ >= 0 && fd >= 0) ::epoll_ctl(set_, EPOLL_CTL_DEL, fd, nullptr);
}

void DescriptorSet::Serve() {
    // What is still ready after this batch keeps the set readable: the next pass takes it.
    std::array<epoll_event, 64> events;
    // The zero timeout keeps the loop from blocking here. With 100 descriptors ready, 64 are
    // served now and 36 are left for later passes; on an error n is -1 and nothing is served.
    const int n = ::epoll_wait(set_, events.data(), static_cast<int>(events.size()), 0);
    for (int i = 0; i < n; ++i) {
        const std::uint32_t e = events[i].events;
        std::uint32_t ready = 0;
        if (e & EPOLLIN) ready |= Readable;
        if (e & EPOLLOUT) ready |= Writable;
        if (e & (EPOLLERR | EPOLLHUP)) ready |= Failed;
        // The handler may end connections whose readiness is further down this batch: the tag
        // tells it whether the one it names is still there.
        handler_(events[i].data.u64, ready);
    }
}

namespace {

void SetOption(int fd, int level, int name, int value) {
    ::setsockopt(fd, level, name, &value, sizeof value);
}

int BoundListener(int family, quint16 port) {
    const int fd = ::socket(family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    // A strip started again right after it stopped gets its port back at once.
    SetOption(fd, SOL_SOCKET, SO_REUSEADDR, 1);
    sockaddr_storage address{};
    socklen_t length = 0;
    if (family == AF_INET6) {
        // With this option off, the one IPv6 socket also takes IPv4 peers, under mapped addresses
        // that PeerOf unwraps.
        SetOption(fd, IPPROTO_IPV6, IPV6_V6ONLY, 0);
        auto* six = reinterpret_cast<sockaddr_in6*>(&address);
        six->sin6_family = AF_INET6;
        six->sin6_addr = in6addr_any;
        six->sin6_port = htons(port);
        length = sizeof(sockaddr_in6);
    } else {
        auto* four = reinterpret_cast<sockaddr_in*>(&address);
        four->sin_family = AF_INET;
        four->sin_addr.s_addr = htonl(INADDR_ANY);
        four->sin_port = htons(port);
        length = sizeof(sockaddr_in);
    }
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(fd, 64) != 0) {
        // close may overwrite errno, which ListenTcp reads to tell a port in use from a machine
        // without IPv6.
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

}  // namespace

int ListenTcp(quint16 port) {
    const int fd = BoundListener(AF_INET6, port);
    // A machine without IPv6 still takes IPv4 connections.
    return fd >= 0 || errno == EADDRINUSE ? fd : BoundListener(AF_INET, port);
}

int AcceptTcp(int listenFd, bool& failed) {
    failed = false;
    for (;;) {
        const int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd >= 0) return fd;
        // A connection that went before it was taken, or a signal: the next one is looked for.
        if (errno == EINTR || errno == ECONNABORTED) continue;
        // An empty queue is the normal end of accepting, not a failure.
        failed = errno != EAGAIN && errno != EWOULDBLOCK;
        return -1;
    }
}

qsizetype SendSome(int fd, const char* data, qsizetype size) {
    if (fd < 0 || size <= 0) return 0;
    const ssize_t n = ::send(fd, data, static_cast<size_t>(size), MSG_DONTWAIT | MSG_NOSIGNAL);
    return n > 0 ? static_cast<qsizetype>(n) : 0;
}

// Turns the results of recv around: its 0, the peer's orderly close, becomes -1, and its
// would-block error becomes 0. `size` must be above 0, since recv also returns 0 for an empty
// buffer and that would read as a close.
qsizetype ReceiveSome(int fd, char* data, qsizetype size) {
    for (;;) {
        const ssize_t n = ::recv(fd, data, static_cast<size_t>(size), MSG_DONTWAIT);
        if (n > 0) return static_cast<qsizetype>(n);
        if (n == 0) return -1;
        if (errno == EINTR) continue;
        return errno == EAGAIN || errno == EWOULDBLOCK ? 0 : -1;
    }
}

bool BytesWaiting(int fd) {
    char byte = 0;
    // Peeking leaves the byte in the queue for ReceiveSome; a closed or failed connection gives
    // false, just as an idle one does.
    return ::recv(fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT) > 0;
}

QHostAddress PeerOf(int fd) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (::getpeername(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) return {};
    const QHostAddress peer(reinterpret_cast<const sockaddr*>(&address));
    bool mapped = false;
    const quint32 v4 = peer.toIPv4Address(&mapped);
    return mapped ? QHostAddress(v4) : peer;
}

void TuneStream(int fd, int sendBuffer) {
    SetOption(fd, IPPROTO_TCP, TCP_NODELAY, 1);
    SetOption(fd, SOL_SOCKET, SO_SNDBUF, sendBuffer);
}

void CloseDescriptor(int fd) {
    if (fd >= 0) ::close(fd);
}

}  // namespace kaq::platform
