#include "board/remote_endpoint.h"

#include <sys/socket.h>

#include <QTcpSocket>
#include <QTimer>
#include <utility>

#include "core/soft_timer.h"

namespace kaq::board {
namespace {

// Writes what the system takes of `size` bytes without waiting; how many it took.
qsizetype WriteNow(qintptr descriptor, const char* data, qsizetype size) {
    if (descriptor < 0) return 0;
    const ssize_t n =
        ::send(static_cast<int>(descriptor), data, static_cast<size_t>(size), MSG_DONTWAIT | MSG_NOSIGNAL);
    // A full buffer or a failure leaves it all to the queue; the socket finds a failure itself.
    return n > 0 ? static_cast<qsizetype>(n) : 0;
}

}  // namespace

RemoteEndpoint::RemoteEndpoint(Listener& listener, QObject* parent) : QObject(parent), listener_(listener) {
    connect(&server_, &QTcpServer::newConnection, this, [this] { Accept(); });
    for (int i = 0; i < kSlots; ++i) {
        slots_[i].Quiet = new SoftTimer(this);
        connect(slots_[i].Quiet, &SoftTimer::timeout, this, [this, i] { WentQuiet(i); });
    }
}

RemoteEndpoint::~RemoteEndpoint() {
    server_.close();
    for (int i = 0; i < kSlots; ++i) Release(i, false);
}

void RemoteEndpoint::SetPort(quint16 port) {
    if (port == port_) return;
    port_ = port;
    CloseAll();
}

bool RemoteEndpoint::Listen() {
    if (server_.isListening()) return true;
    if (FreeSlot() < 0) return false;
    return server_.listen(QHostAddress::Any, port_);
}

int RemoteEndpoint::FreeSlot() const {
    for (int i = 0; i < kSlots; ++i)
        if (!slots_[i].Socket) return i;
    return -1;
}

bool RemoteEndpoint::Connected(int slot) const {
    if (slot < 0 || slot >= kSlots) return false;
    const QTcpSocket* socket = slots_[slot].Socket;
    return socket && socket->state() == QAbstractSocket::ConnectedState;
}

QString RemoteEndpoint::PeerAddress(int slot) const {
    if (!Connected(slot)) return {};
    const QHostAddress peer = slots_[slot].Socket->peerAddress();
    bool mapped = false;
    const quint32 v4 = peer.toIPv4Address(&mapped);
    return mapped ? QHostAddress(v4).toString() : peer.toString();
}

void RemoteEndpoint::Send(int slot, const QByteArray& bytes) {
    if (!Connected(slot)) return;
    if (gathering_ > 0) {
        slots_[slot].Gathered.append(bytes);
        anyGathered_ = true;
        return;
    }
    Write(slot, bytes.constData(), bytes.size());
}

void RemoteEndpoint::Gather() {
    ++gathering_;
}

void RemoteEndpoint::Flush() {
    if (gathering_ == 0 || --gathering_ > 0 || !std::exchange(anyGathered_, false)) return;
    for (int slot = 0; slot < kSlots; ++slot) {
        QByteArray& gathered = slots_[slot].Gathered;
        if (gathered.isEmpty()) continue;
        // A remote cut off for what it left unread has its slot, and this, emptied.
        if (Connected(slot)) Write(slot, gathered.constData(), gathered.size());
        gathered.resize(0);  // the allocation serves the next pass
    }
}

void RemoteEndpoint::Write(int slot, const char* data, qsizetype size) {
    QTcpSocket* socket = slots_[slot].Socket;
    // A remote that reads nothing must not make the program hold its messages without end.
    if (socket->bytesToWrite() > kMaxUnsent) {
        Release(slot, false);
        listener_.ConnectionLost(slot);
        return;
    }
    // Straight to the system, in this pass, unless earlier bytes still wait: they go first. What
    // the system does not take waits in the socket's queue and leaves as the remote reads.
    qsizetype sent = 0;
    if (socket->bytesToWrite() == 0) {
        ++systemWrites_;
        sent = WriteNow(socket->socketDescriptor(), data, size);
    }
    if (sent < size) socket->write(data + sent, size - sent);
}

void RemoteEndpoint::Close(int slot) {
    if (slot < 0 || slot >= kSlots) return;
    Release(slot, true);
}

void RemoteEndpoint::CloseAll() {
    server_.close();
    for (int i = 0; i < kSlots; ++i) Release(i, true);
}

void RemoteEndpoint::Accept() {
    while (server_.hasPendingConnections()) {
        QTcpSocket* socket = server_.nextPendingConnection();
        const int slot = FreeSlot();
        if (slot < 0) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        Take(slot, socket);
    }
    // With every slot taken the next remote is refused; no live connection makes room.
    if (FreeSlot() < 0) server_.close();
}

void RemoteEndpoint::Take(int slot, QTcpSocket* socket) {
    Slot& s = slots_[slot];
    s.Socket = socket;
    s.Reader = RemoteStreamReader{};
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    // The socket takes no more from the system than one pass may read: a flood waits in the
    // system's buffers and costs each pass at most this much.
    socket->setReadBufferSize(kReadPerPass);
    // Small system buffers: a remote that stops reading shows in bytesToWrite soon, not after
    // megabytes have gone into the system's queue.
    socket->setSocketOption(QAbstractSocket::SendBufferSizeSocketOption, static_cast<int>(kReadPerPass));
    connect(socket, &QTcpSocket::readyRead, this, [this, slot, socket] { Arrived(slot, socket); });
    connect(socket, &QTcpSocket::disconnected, this, [this, slot, socket] { Lost(slot, socket); });
    connect(socket, &QTcpSocket::errorOccurred, this, [this, slot, socket](QAbstractSocket::SocketError error) {
        // A look for more bytes that found none is no failure of the connection.
        if (error == QAbstractSocket::SocketTimeoutError || error == QAbstractSocket::TemporaryError) return;
        Lost(slot, socket);
    });
    if (socket->bytesAvailable() > 0) Arrived(slot, socket);
}

void RemoteEndpoint::Arrived(int slot, QTcpSocket* socket) {
    Slot& s = slots_[slot];
    if (s.Socket != socket) return;
    // Requests still waiting go first; the bytes wait in the socket until they are handed on.
    if (s.RestDue) return;
    const QByteArray bytes = socket->readAll();
    if (bytes.isEmpty()) return;
    s.Reader.Feed(bytes);
    if (s.Reader.CollectingText())
        s.Quiet->start(kQuietMs);
    else
        s.Quiet->stop();
    Dispatch(slot, socket);
}

void RemoteEndpoint::WentQuiet(int slot) {
    const QPointer<QTcpSocket> socket = slots_[slot].Socket;
    if (!socket) return;
    // Bytes the system already holds for this connection came before the quiet time was up:
    // reading them hands them to Arrived, which waits again if the text goes on.
    if (socket->waitForReadyRead(0)) return;
    if (!socket || slots_[slot].Socket != socket) return;
    slots_[slot].Reader.TakeText();
    Dispatch(slot, socket);
}

void RemoteEndpoint::Dispatch(int slot, QTcpSocket* socket, bool all) {
    // A request may end this connection, or wait for an answer while further bytes arrive: each
    // request is taken off before it is handed on, and none after the connection went.
    const QPointer<QTcpSocket> guard(socket);
    for (int handed = 0; guard && slots_[slot].Socket == guard && slots_[slot].Reader.HasRequest(); ++handed) {
        if (handed == kRequestsPerPass && !all) {
            // A remote that sends requests without end costs each pass a share, not the pass.
            if (!slots_[slot].RestDue) {
                slots_[slot].RestDue = true;
                QTimer::singleShot(0, this, [this, slot, guard] { DispatchRest(slot, guard); });
            }
            return;
        }
        const RemoteStreamReader::Request request = slots_[slot].Reader.NextRequest();
        if (!request.Everything) {
            listener_.CommandReceived(slot, request.Text);
        } else if (!slots_[slot].EverythingDue) {
            slots_[slot].EverythingDue = true;
            QTimer::singleShot(0, this, [this, slot, guard] { AnswerEverything(slot, guard); });
        }
    }
}

void RemoteEndpoint::DispatchRest(int slot, QTcpSocket* socket) {
    if (!socket || slots_[slot].Socket != socket) return;
    slots_[slot].RestDue = false;
    const QPointer<QTcpSocket> guard(socket);
    Dispatch(slot, socket);
    // Once every request is handed on, what waited in the socket is read.
    if (guard && slots_[slot].Socket == guard && !slots_[slot].RestDue && guard->bytesAvailable() > 0)
        Arrived(slot, guard);
}

void RemoteEndpoint::AnswerEverything(int slot, QTcpSocket* socket) {
    if (!socket || slots_[slot].Socket != socket) return;
    slots_[slot].EverythingDue = false;
    listener_.EverythingRequested(slot);
}

void RemoteEndpoint::Lost(int slot, QTcpSocket* socket) {
    if (slots_[slot].Socket != socket) return;
    // What the remote sent before it went is still its message.
    slots_[slot].Reader.TakeText();
    slots_[slot].RestDue = false;
    Dispatch(slot, socket, true);
    if (slots_[slot].Socket != socket) return;
    Release(slot, false);
    listener_.ConnectionLost(slot);
}

void RemoteEndpoint::Release(int slot, bool graceful) {
    Slot& s = slots_[slot];
    s.Quiet->stop();
    s.Reader = RemoteStreamReader{};
    s.EverythingDue = false;
    s.RestDue = false;
    s.Gathered.clear();
    QTcpSocket* socket = s.Socket;
    s.Socket = nullptr;
    if (!socket) return;
    socket->disconnect(this);
    if (graceful && socket->state() == QAbstractSocket::ConnectedState) {
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        socket->disconnectFromHost();
        // A remote that reads nothing would keep the rest unsent for ever.
        if (socket->state() != QAbstractSocket::UnconnectedState)
            QTimer::singleShot(kClosingMs, socket, [socket] {
                socket->abort();
                socket->deleteLater();
            });
        return;
    }
    socket->abort();
    socket->deleteLater();
}

}  // namespace kaq::board
