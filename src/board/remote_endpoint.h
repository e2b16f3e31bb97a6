#pragma once
#include <QObject>
#include <array>
#include <cstdint>
#include <vector>

#include "board/remote_stream_reader.h"

namespace kaq {
class SoftTimer;
}
namespace kaq::platform {
class DescriptorSet;
}

// The endpoint of the network remotes: one listener on the strip's port hands each connection to
// one of 51 slots (wskTCPConx(0..50)), and what a remote sends is cut into requests. With every
// slot taken, a new remote takes the slot of the connection heard from longest ago, never the
// controller's: stale connections, or a flood of them, neither lock the venue's remotes out nor
// cost the referee's remote its control. The listener and every connection are watched as one
// set: the loop's wake-up costs the same with 51 remotes as with none.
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
    // Connections taken in one pass of the loop: the rest wait in the system's queue for the next
    // passes, so that a flood of connections, each of which may close another, costs a pass a share.
    static constexpr int kConnectionsPerPass = 8;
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
        // The remote in control: its connection is never closed to make room for another.
        virtual bool InControl(int slot) const = 0;
    };

    explicit RemoteEndpoint(Listener& listener, QObject* parent = nullptr);
    ~RemoteEndpoint() override;

    quint16 Port() const { return port_; }
    // Another port: every connection and the listener close.
    void SetPort(quint16 port);
    // Listens on the port unless it does already; false when it cannot. It listens on with
    // every slot taken: the next remote is taken in all the same (see SlotToFree).
    bool Listen();
    bool Listening() const { return listenFd_ >= 0; }
    // The first slot without a connection, -1 when every one holds one.
    int FreeSlot() const;
    bool Connected(int slot) const;
    // The remote has sent what is not handed on yet: bytes the system holds, a text not yet
    // complete, or requests left for the next pass.
    bool Unheard(int slot) const;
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
    // Ready descriptors served so far: an idle endpoint is served none.
    quint64 ReadyServed() const { return readyServed_; }
    // The program ends a connection: what was sent still goes out, then it closes. No
    // ConnectionLost; a connection closed to make room for a new remote ends so too.
    void Close(int slot);
    // Every connection, and the listener.
    void CloseAll();

private:
    struct Slot {
        int Fd = -1;
        std::uint32_t Generation = 0;  // tells the connection now in the slot from an earlier one
        std::uint64_t Heard = 0;       // when the remote last sent something (or came), in arrivals
        RemoteStreamReader Reader;
        SoftTimer* Quiet = nullptr;
        bool EverythingDue = false;  // answered at the loop's next turn
        bool RestDue = false;        // requests beyond one pass's share are handed on next turn
        QByteArray Gathered;         // sent while gathering, not yet written
        QByteArray Unsent;           // written, not yet taken by the system, in order
    };
    // A connection the program ended that still has bytes to hand to the system.
    struct Closing {
        int Fd = -1;
        std::uint32_t Id = 0;
        QByteArray Unsent;
    };

    void Ready(std::uint64_t tag, std::uint32_t ready);
    void Write(int slot, const char* data, qsizetype size);
    void SendUnsent(int slot);
    // Watches the slot's connection for what it now waits on: requests unless some are still
    // to be handed on, room for its unsent bytes while there are any.
    void Rewatch(int slot);
    bool Live(int slot, std::uint32_t generation) const;
    void Accept();
    // With every slot taken: the slot whose connection makes room for a new remote, the one
    // heard from longest ago that is not the controller's; -1 when none may go.
    int SlotToFree() const;
    void CloseListener();
    void Take(int slot, int fd);
    // Reads one pass's share and hands on its requests; whether anything was read or the
    // connection ended.
    bool Arrived(int slot);
    void WentQuiet(int slot);
    // Hands on the requests read, at most kRequestsPerPass of them unless `all`.
    void Dispatch(int slot, bool all = false);
    void DispatchRest(int slot, std::uint32_t generation);
    void Lost(int slot);
    void AnswerEverything(int slot, std::uint32_t generation);
    // Empties the slot; the connection is ended after its unsent bytes if `graceful`, else cut.
    void Release(int slot, bool graceful);
    // Hands the system more of a closing connection's bytes; closes it once they are all taken,
    // or at once when `giveUp`.
    void FlushClosing(std::uint32_t id, bool giveUp);

    Listener& listener_;
    platform::DescriptorSet* watched_ = nullptr;
    int listenFd_ = -1;
    quint16 port_ = 65535;
    std::array<Slot, kSlots> slots_;
    std::vector<Closing> closing_;
    std::uint32_t nextClosingId_ = 0;
    std::uint64_t arrivals_ = 0;  // connections taken and reads that brought bytes: the order of Heard
    QByteArray incoming_;         // one pass's read, reused
    int gathering_ = 0;           // depth of Gather calls not yet flushed
    bool anyGathered_ = false;
    quint64 systemWrites_ = 0;
    quint64 readyServed_ = 0;
};

}  // namespace kaq::board
