#pragma once
#include <QByteArray>
#include <QString>
#include <optional>

#include "core/kaq_state.h"
#include "core/vocabulary.h"
#include "doublestrip/bout_pick.h"
#include "doublestrip/ds_messages.h"
#include "doublestrip/partner_setup.h"
#include "sheets/partner_bout_result.h"

// What the double-strip link talks through: the one TCP connection between the two strips, the
// two presence sockets, and the rest of the program (the strip's competition). Each is a small
// interface so the link runs in tests over fakes.
namespace kaq::doublestrip {

// The connection between master and partner: the partner listens on P and takes one master; the
// master connects from a port of the system's choosing. A partner whose master left its result
// unanswered listens beside the link it keeps open for a late answer. The system ends a link whose
// peer vanished without a word within kPeerGoneMs (as ProtocolMs gives it; the system counts whole
// seconds, three at least), and says so as it says a close. As a link ends, it tells how: what a
// peer that never answers has read shows only there.
class Connection {
public:
    static constexpr int kPeerGoneMs = 5000;
    enum class State { Closed, Listening, Connecting, Connected, Other };
    // How a link ended.
    enum class End {
        // The peer ended it in order with every byte written acknowledged by its host: its program
        // read them all (a program that ends with bytes unread resets the link instead).
        ReadThrough,
        // The peer reset it: its program ended with bytes unread, or its host knew the link no more.
        Reset,
        // Anything else: given up unanswered, ended with bytes still on their way, or no link.
        Other,
    };
    class Events {
    public:
        virtual ~Events() = default;
        // A master asks to connect: true takes it (listening then stops, and a link still open is
        // replaced), false refuses it.
        virtual bool ConnectionRequested() = 0;
        // The connection taken carries messages from now on.
        virtual void LinkTaken() = 0;
        // This strip's own attempt to connect succeeded.
        virtual void Connected() = 0;
        virtual void Received(const QByteArray& bytes) = 0;
        // The other side closed the connection, or it failed (an attempt to connect included).
        virtual void Dropped() = 0;
    };
    virtual ~Connection() = default;
    virtual void SetEvents(Events* events) = 0;
    // Listens on `port` (any address), beside a link still open; false when it cannot.
    virtual bool Listen(quint16 port) = 0;
    // Whether a listener waits for a master (beside a link too).
    virtual bool Listening() const = 0;
    // The listener stops; a link stays.
    virtual void StopListening() = 0;
    virtual void ConnectTo(const QString& address, quint16 port) = 0;
    // The link and the listener close.
    virtual void Close() = 0;
    // The link closes; a listener stays, and a master's connection waiting to be taken with it.
    virtual void CloseLink() = 0;
    // The link's state; Listening when only a listener waits.
    virtual State CurrentState() const = 0;
    // One message; false when there is no connection to carry it.
    virtual bool Send(const QByteArray& bytes) = 0;
    // The host at the other end of the link (a dotted IPv4 address); empty when none is connected.
    virtual QString PeerAddress() const = 0;
    // While Dropped is raised: how the link that ended ended. Other at any other time.
    virtual End HowItEnded() const = 0;
};

// The presence datagrams: sent from P+1 to the broadcast address at P+2, received on P+2.
class PresenceSockets {
public:
    class Events {
    public:
        virtual ~Events() = default;
        virtual void DatagramArrived(const QByteArray& datagram, const QString& fromAddress) = 0;
    };
    virtual ~PresenceSockets() = default;
    virtual void SetEvents(Events* events) = 0;
    // (Re)binds both sockets for port P; a socket that cannot bind (another socket holds its port)
    // is tried again at each broadcast.
    virtual void Bind(quint16 port) = 0;
    virtual void Broadcast(const QByteArray& datagram) = 0;
    virtual void Close() = 0;
};

// The master's pool as the hand-out and the result need it.
struct PoolFacts {
    PoolOrder Order{};
    int BoutTotal = 0;
    int CurrentBout = 0;  // the master's bout: its row, counted from 1
    int BoutsToGo = 0;
};

// A partner's result for the bout handed out: where it goes on the master.
struct PartnerResult {
    int Bout = 0;       // the pool's row (from 1) or the tableau's bout number
    int TableSize = 0;  // 8 or 16 in a tableau, 0 in a pool
    int Right = 0;      // fencer numbers
    int Left = 0;
    DoneMessage Done;
    // The master stood idle at the end of its order waiting for this result.
    bool MasterWaiting = false;
};

// What writing a partner's result did.
struct RecordOutcome {
    bool Recorded = false;       // false, changing nothing, when its bout is not open any more
    bool MasterResumed = false;  // a waiting master has a bout of its own again
};

// The result as the master's pool or tableau takes it.
inline sheets::PartnerBoutResult SheetResult(const PartnerResult& r) {
    return {r.TableSize,       r.Bout,           r.Right,        r.Left, r.Done.Right.Score,
            r.Done.Left.Score, r.Done.Right.Won, r.Done.Left.Won};
}

// The strip's competition, as the rest of the program answers for the double strip.
class StripSide {
public:
    virtual ~StripSide() = default;
    virtual QString StripName() const = 0;
    virtual CompetitionMode Mode() const = 0;
    virtual BoutType CurrentBoutType() const = 0;
    virtual Weapon CurrentWeapon() const = 0;
    virtual bool TournamentLinkOn() const = 0;
    virtual FencerRecord Fencer(int number) const = 0;  // 1..16

    // --- master ---
    virtual PoolFacts Pool() const = 0;
    virtual TableauFacts Tableau() const = 0;
    // The most touches a bout of the format in use can end with.
    virtual int TouchLimit() const = 0;
    // The bout on this strip's board has begun there (a touch, a card, its clock run).
    virtual bool BoardBoutBegun() const = 0;
    // Writes the partner's result into the pool sheet or the tableau and reports it onward; a
    // result for the bout on this strip's board takes its place, and the board moves on.
    virtual RecordOutcome RecordResult(const PartnerResult& result) = 0;
    // A bout went out to the partner (the sheet's on-strip boxes show it).
    virtual void BoutHandedOut() = 0;
    // The link ended without the result of the bout that was out: it is the master's again (and
    // a master waiting for it gets a bout of its own).
    virtual void BoutReturned(bool masterWaiting) = 0;

    // --- partner ---
    virtual void SetUpPartnerBout(const PartnerBout& bout) = 0;
    // The result of the bout served, fencer 1 the right fencer; nothing while there is none.
    virtual std::optional<std::pair<ResultSide, ResultSide>> ServedResult() const = 0;
    // Clears the whole competition (as Clear All).
    virtual void ClearCompetition() = 0;
    // The status saved as it now stands: what a restart finds.
    virtual void KeepStatus() = 0;

    virtual void PlaySound(int slot) = 0;
    // A notice the operator sees (a toast).
    virtual void Notice(const QString& text) = 0;
};

}  // namespace kaq::doublestrip
