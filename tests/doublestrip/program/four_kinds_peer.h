#pragma once
// A strip of another program on the loopback that speaks the double-strip stream as its four kinds
// define it and reads it exactly so (../four_kinds_reader.h): each arrival of data is one data
// event, text without a tag it reads stays pending, and a message is cut from the first character
// of all that is pending. It keeps every message it acted on, as it cut it, and answers as such a
// strip does: a partner acknowledges a stop that carries its token; a master closes its link on
// the acknowledgement of its stop. A master may keep a pool as such a master does: it hands out
// the first open bout clear of its own under a fresh token, keeps that token until its next
// hand-out, writes every result that carries the token and its name into the row it last handed
// out, with the fencers it has out (none once it took that bout's result), hands out its next bout
// at once, says nothing when none is left, and never acknowledges a result. Its program may hang,
// reading nothing more while its host acknowledges what comes, and then end, its host resetting a
// link with bytes never read.
#include <sys/ioctl.h>
#include <unistd.h>

#include <QHostAddress>
#include <QNetworkDatagram>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUdpSocket>
#include <algorithm>
#include <array>
#include <deque>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "../four_kinds_reader.h"
#include "doublestrip/ds_messages.h"
#include "platform/network.h"
#include "support/wait_for.h"

namespace kaq::test {

class FourKindsPeer {
public:
    using Role = FourKindsReader::Role;

    FourKindsPeer(Role role, QString name, QHostAddress host)
        : role_(role), name_(std::move(name)), host_(std::move(host)), reader_(role) {
        QObject::connect(&beacon_, &QTimer::timeout, [this] { Beacon(); });
    }
    ~FourKindsPeer() {
        if (hung_ >= 0) ::close(hung_);
    }
    FourKindsPeer(const FourKindsPeer&) = delete;
    FourKindsPeer& operator=(const FourKindsPeer&) = delete;

    // --- partner ---
    // Listens on the double strip's port of its host and says every second, while it listens,
    // that it offers itself; true when it listens.
    bool Offer() {
        if (!server_.isListening() && !server_.listen(host_, kPort)) return false;
        Beacon();
        beacon_.start(1000);
        return true;
    }
    // A master's connection taken (listening then stops, as the four kinds' partner does).
    bool Linked() {
        if (!socket_ && server_.hasPendingConnections()) {
            socket_.reset(server_.nextPendingConnection());
            socket_->setParent(nullptr);
            server_.close();
            reader_ = FourKindsReader(role_);
        }
        return socket_ && socket_->state() == QAbstractSocket::ConnectedState;
    }

    // --- master ---
    // Connects from its host to a partner listening on the loopback; true once connected.
    bool Connect() {
        socket_ = std::make_unique<QTcpSocket>();
        reader_ = FourKindsReader(role_);
        socket_->bind(host_, 0);
        socket_->connectToHost(QHostAddress::LocalHost, kPort);
        WaitFor(
            [&] {
                return socket_->state() == QAbstractSocket::ConnectedState ||
                       socket_->state() == QAbstractSocket::UnconnectedState;
            },
            kPatienceMs, 20);
        if (socket_->state() == QAbstractSocket::ConnectedState && platform::ConnectedToItself(*socket_))
            socket_->abort();
        return socket_->state() == QAbstractSocket::ConnectedState;
    }

    // --- master keeping a pool ---
    // A row the master wrote for a result it took: the row it had handed out last, the fencers it
    // had out then (0 once none was out) and the scores.
    struct Written {
        int Row = 0;
        int Right = 0;
        int Left = 0;
        int RightScore = 0;
        int LeftScore = 0;
        bool operator==(const Written&) const = default;
    };
    // The pool's bouts in order (right and left fencer numbers), its fencers (number 1 first), and
    // the partner it hands out to.
    void KeepPool(std::vector<std::array<int, 2>> order, std::vector<doublestrip::FencerBlock> fencers,
                  QString partner) {
        order_ = std::move(order);
        fencers_ = std::move(fencers);
        partner_ = std::move(partner);
    }
    // The bout on the master's own board: the hand-out passes over every bout of its two fencers.
    void FencesItself(int right, int left) { own_ = {right, left}; }
    // The first open row clear of the master's own bout goes out under a fresh token; false, with
    // nothing sent and no bout out, when none is left.
    bool HandOut() {
        right_ = left_ = 0;
        for (std::size_t row = 0; row < order_.size(); ++row) {
            const auto [right, left] = order_[row];
            if (right <= 0 || left <= 0) continue;
            if (right == own_[0] || right == own_[1] || left == own_[0] || left == own_[1]) continue;
            right_ = right;
            left_ = left;
            boutNumber_ = static_cast<int>(row) + 1;
            token_ = doublestrip::DSToken();
            Send(doublestrip::BuildDSToDoMessage(
                {name_, partner_, "epee", 2, fencers_[right - 1], fencers_[left - 1], token_}));
            return true;
        }
        return false;
    }
    // What the master wrote, each result it took.
    const std::vector<Written>& Wrote() {
        Read();
        return written_;
    }
    // The bout rows the master still has open.
    int OpenRows() const {
        return static_cast<int>(std::count_if(order_.begin(), order_.end(), [](const auto& r) { return r[0] > 0; }));
    }

    // --- both ---
    void Send(const QString& message) {
        socket_->write(message.toLatin1());
        socket_->flush();
    }
    // The next message acted on, its fields as cut; nothing when none comes (within the patience
    // of a test) before the link closes.
    std::optional<QStringList> Next() {
        WaitFor(
            [&] {
                Read();
                return !acted_.empty() || Closed();
            },
            kPatienceMs, 10);
        if (acted_.empty()) return std::nullopt;
        const QStringList first = acted_.front();
        acted_.pop_front();
        return first;
    }
    // Whether a message came that was acted on and not yet taken with Next.
    bool Acted() {
        Read();
        return !acted_.empty();
    }
    // What came and waits for a tag.
    QString Pending() {
        Read();
        return reader_.Pending();
    }
    bool Closed() const { return !socket_ || socket_->state() == QAbstractSocket::UnconnectedState; }
    // The link ends in order, as the strip's own close does.
    void Close() {
        if (socket_) socket_->disconnectFromHost();
    }
    // The link ends at once, as when the program ends or its network goes.
    void Drop() {
        if (socket_) socket_->abort();
        socket_.reset();
    }
    // The program hangs: it reads nothing more from the link, and what comes stays with its host,
    // which acknowledges it all the same.
    void Hang() {
        hung_ = ::dup(static_cast<int>(socket_->socketDescriptor()));
        // Its own descriptor goes; the copy keeps the link up, and nothing watches it.
        socket_->abort();
        socket_.reset();
    }
    // Bytes that came while it hung, still with its host.
    int Unread() const {
        int waiting = 0;
        return hung_ >= 0 && ::ioctl(hung_, FIONREAD, &waiting) == 0 ? waiting : 0;
    }
    // The hung program ends: its host closes the link, resetting it for the bytes never read.
    void End() {
        if (hung_ >= 0) ::close(std::exchange(hung_, -1));
    }
    // The token of the last hand-out this partner took, or this master made.
    const QString& Token() const { return token_; }

private:
    static constexpr quint16 kPort = 50110;

    void Beacon() {
        if (!server_.isListening()) return;
        QUdpSocket beacon;
        beacon.bind(host_, kPort + 1, QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint);
        beacon.writeDatagram("%% " + name_.toLatin1() + " DSAvail", QHostAddress("127.255.255.255"), kPort + 2);
    }
    // One data event, if anything came.
    void Read() {
        if (!socket_ || socket_->bytesAvailable() == 0) return;
        if (const auto cut = reader_.DataEvent(socket_->readAll())) {
            Answer(*cut);
            acted_.push_back(*cut);
        }
    }
    void Answer(const QStringList& f) {
        using namespace doublestrip;
        if (role_ == Role::Partner) {
            if (f.value(1) == kToDo) token_ = f.value(24);
            if (f.value(1) == kStop && f.value(3) == token_) Send(BuildDSAckMessage(kStop, token_));
        } else if (f.value(1) == kAck && f.value(2) == kStop) {
            socket_->disconnectFromHost();
        } else if (f.value(1) == kDone && f.value(0) == kTag && f.value(23) == token_ && f.value(3) == name_) {
            // The result goes into the row last handed out, with the fencers out now; the row is
            // fenced, no bout is out, and the next goes out at once.
            written_.push_back({boutNumber_, right_, left_, f.value(10).toInt(), f.value(19).toInt()});
            if (boutNumber_ > 0) order_[static_cast<std::size_t>(boutNumber_ - 1)] = {-1, -1};
            right_ = left_ = 0;
            if (!order_.empty()) HandOut();
        }
    }

    Role role_;
    QString name_;
    QHostAddress host_;
    FourKindsReader reader_;
    QTcpServer server_;
    QTimer beacon_;
    std::unique_ptr<QTcpSocket> socket_;
    // the link's descriptor while the program hangs
    int hung_ = -1;
    std::deque<QStringList> acted_;
    QString token_;
    // a master's pool: its order, fencers, the partner it hands out to and its own bout; the bout
    // out and the row it was; what it wrote
    std::vector<std::array<int, 2>> order_;
    std::vector<doublestrip::FencerBlock> fencers_;
    QString partner_;
    std::array<int, 2> own_{0, 0};
    int right_ = 0;
    int left_ = 0;
    int boutNumber_ = 0;
    std::vector<Written> written_;
};

}  // namespace kaq::test
