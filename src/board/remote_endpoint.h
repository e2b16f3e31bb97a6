#pragma once
#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <array>
#include <deque>

class QTcpSocket;

namespace kaq {
class SoftTimer;
}

// The endpoint of the network remotes: one listener on the strip's port hands each connection to
// one of 51 slots (wskTCPConx(0..50)), and what a remote sends is cut into requests.
namespace kaq::board {

// What one network remote sends, cut into requests. A 0xFF asks for everything; 0xFFs with no
// command between them ask once. Between two cuts the bytes after the first 0x01 are one command
// text (its commands separated by 0x01): it is complete at the next 0xFF, or when the remote has
// gone quiet (TakeText). Bytes before that 0x01 mean nothing and are dropped. Of a text at most
// kMaxUnread bytes are kept: beyond that its oldest bytes go.
class RemoteStreamReader {
public:
    static constexpr qsizetype kMaxUnread = 64 * 1024;

    struct Request {
        bool Everything = false;  // else the command text
        QByteArray Text;
        bool operator==(const Request&) const = default;
    };

    void Feed(const char* data, qsizetype size);
    void Feed(const QByteArray& bytes) { Feed(bytes.constData(), bytes.size()); }
    // The remote went quiet: the text collected so far is a request of its own.
    void TakeText();
    // A command text has begun and is not complete yet.
    bool CollectingText() const { return inText_; }
    bool HasRequest() const { return !requests_.empty(); }
    Request NextRequest();

private:
    void Collect(const char* from, qsizetype size);

    bool inText_ = false;
    bool everythingLast_ = false;  // the last request queued asks for everything
    QByteArray text_;
    std::deque<Request> requests_;
};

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
    // One message; it goes out with the connection's other messages of this pass of the loop.
    // A remote that has left more than kMaxUnsent unread is cut off (ConnectionLost).
    void Send(int slot, const QByteArray& bytes);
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
    };

    void Accept();
    void Take(int slot, QTcpSocket* socket);
    void Arrived(int slot, QTcpSocket* socket);
    void WentQuiet(int slot);
    void Dispatch(int slot, QTcpSocket* socket);
    void Lost(int slot, QTcpSocket* socket);
    void AnswerEverything(int slot, QTcpSocket* socket);
    // Empties the slot; the socket is let go of with `graceful` close or cut at once.
    void Release(int slot, bool graceful);

    Listener& listener_;
    QTcpServer server_;
    quint16 port_ = 65535;
    std::array<Slot, kSlots> slots_;
};

}  // namespace kaq::board
