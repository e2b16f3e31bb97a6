#pragma once
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <array>

#include "board/remote_stream_reader.h"

class QTcpSocket;

namespace kaq {
class SoftTimer;
}

// The endpoint of the network remotes: one listener on the strip's port hands each connection to
// one of 51 slots (wskTCPConx(0..50)), and what a remote sends is cut into requests.
namespace kaq::board {

class RemoteEndpoint final : public QObject {
    Q_OBJECT
public:
    static constexpr int kSlots = 51;
    // A command text is taken once its remote has sent nothing for this long.
    static constexpr int kQuietMs = 20;
    // A remote that leaves this much unread reads nothing: its connection is closed.
    static constexpr qint64 kMaxUnsent = 1024 * 1024;
    // What one connection's input may cost one pass of the loop: the rest waits for the next.
    static constexpr qint64 kReadPerPass = 64 * 1024;
    // Requests of one connection handed on in one pass of the loop: the rest wait for the next
    // pass, and nothing more is read from that connection until they are handed on.
    static constexpr int kRequestsPerPass = 64;
    // A connection the program closes gets this long to take what was sent to it.
    static constexpr int kClosingMs = 5000;

    // What the endpoint reports, each with the slot of the connection.
    class Listener {
    public:
        virtual ~Listener() = default;
        // At most once per connection per pass of the loop, however many requests came.
        virtual void EverythingRequested(int slot) = 0;
        virtual void CommandReceived(int slot, const QByteArray& text) = 0;
        // The remote closed the connection or it failed; the slot is free again.
        virtual void ConnectionLost(int slot) = 0;
    };

    explicit RemoteEndpoint(Listener& listener, QObject* parent = nullptr);
    ~RemoteEndpoint() override;

    quint16 Port() const { return port_; }
    // Another port: every connection and the listener close.
    void SetPort(quint16 port);
    // Listens on the port unless it does already or every slot holds a connection; false when
    // it does not listen.
    bool Listen();
    bool Listening() const { return server_.isListening(); }
    // The first slot without a connection, -1 when every one holds one.
    int FreeSlot() const;
    bool Connected(int slot) const;
    // The remote's IPv4 (or IPv6) address as text; empty without a connection.
    QString PeerAddress(int slot) const;
    // One message, written to the connection at once; what the system does not take waits,
    // in order, and goes as the remote reads. A remote that has left more than kMaxUnsent unread
    // is cut off (ConnectionLost).
    void Send(int slot, const QByteArray& bytes);
    // From Gather to its Flush the messages wait, each connection's in the order sent, and then
    // go as one write per connection: what one pass tells the remotes costs each one system call.
    // Gathers nest; the outermost Flush writes.
    void Gather();
    void Flush();
    // Writes handed to the system so far: what the passes have cost the connections.
    quint64 SystemWrites() const { return systemWrites_; }
    // The program ends a connection: what was sent still goes out, then it closes. No
    // ConnectionLost.
    void Close(int slot);
    // Every connection, and the listener.
    void CloseAll();

private:
    struct Slot {
        QPointer<QTcpSocket> Socket;
        RemoteStreamReader Reader;
        SoftTimer* Quiet = nullptr;
        bool EverythingDue = false;  // answered at the loop's next turn
        bool RestDue = false;        // requests beyond one pass's share are handed on next turn
        QByteArray Gathered;         // sent while gathering, not yet written
    };

    void Write(int slot, const char* data, qsizetype size);
    void Accept();
    void Take(int slot, QTcpSocket* socket);
    void Arrived(int slot, QTcpSocket* socket);
    void WentQuiet(int slot);
    // Hands on the requests read, at most kRequestsPerPass of them unless `all`.
    void Dispatch(int slot, QTcpSocket* socket, bool all = false);
    void DispatchRest(int slot, QTcpSocket* socket);
    void Lost(int slot, QTcpSocket* socket);
    void AnswerEverything(int slot, QTcpSocket* socket);
    // Empties the slot; the socket is let go of with `graceful` close or cut at once.
    void Release(int slot, bool graceful);

    Listener& listener_;
    QTcpServer server_;
    quint16 port_ = 65535;
    std::array<Slot, kSlots> slots_;
    int gathering_ = 0;  // depth of Gather calls not yet flushed
    bool anyGathered_ = false;
    quint64 systemWrites_ = 0;
};

}  // namespace kaq::board
