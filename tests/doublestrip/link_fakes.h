#pragma once
#include <gtest/gtest.h>

#include <QStringList>
#include <array>
#include <functional>
#include <initializer_list>
#include <vector>

#include "doublestrip/link_controller.h"
#include "platform/cp1252.h"

namespace kaq::doublestrip::test {

// What a fake recorded, in order. Reading an entry that is not there (the last of none, one past
// the end) fails the test that read it and gives an empty entry, instead of ending the whole suite.
template <typename T>
class Recorded : public QList<T> {
public:
    using QList<T>::QList;
    const T& at(qsizetype i) const {
        if (i >= 0 && i < this->size()) return QList<T>::at(i);
        ADD_FAILURE() << "entry " << i << " read of " << this->size() << " recorded";
        static const T none{};
        return none;
    }
    const T& operator[](qsizetype i) const { return at(i); }
    const T& last() const { return at(this->size() - 1); }
};

// The fields of a message, read as what a fake recorded.
inline Recorded<QString> FieldsOf(const QString& message) {
    const QStringList fields = SplitFields(message);
    return {fields.begin(), fields.end()};
}

// A connection the test drives: it records what is sent and raises the events by hand. `writes`
// holds each write as it went; its messages are split, those of the four kinds into `sent` (the
// hand-out's bouts, results and answers) and what follows them for a peer that reads more (a
// master's or a partner's naming of itself) into `names`; `wire` holds every message in order.
class FakeConnection final : public Connection {
public:
    Events* events = nullptr;
    State state = State::Closed;
    quint16 listenPort = 0;
    int listenRefusals = 0;  // the port is held elsewhere for this many more tries
    int listenTries = 0;
    QString connectedTo;
    Recorded<QString> writes;
    Recorded<QString> sent;
    Recorded<QString> names;
    Recorded<QString> wire;
    int closes = 0;
    QString peer = "192.168.1.11";  // the host at the other end

    void SetEvents(Events* e) override { events = e; }
    bool listeningBeside = false;  // a listener waits beside the link
    bool Listen(quint16 port) override {
        ++listenTries;
        if (listenRefusals > 0) {
            --listenRefusals;
            if (state == State::Listening) state = State::Closed;
            listeningBeside = false;
            return false;
        }
        listenPort = port;
        if (state == State::Connected)
            listeningBeside = true;
        else
            state = State::Listening;
        return true;
    }
    bool Listening() const override { return state == State::Listening || listeningBeside; }
    void StopListening() override {
        if (state == State::Listening) state = State::Closed;
        listeningBeside = false;
    }
    void ConnectTo(const QString& address, quint16 port) override {
        connectedTo = address + ":" + QString::number(port);
        peer = address;
        state = State::Connecting;
    }
    void Close() override {
        ++closes;
        state = State::Closed;
        listeningBeside = false;
    }
    void CloseLink() override {
        ++closes;
        if (state != State::Listening) state = listeningBeside ? State::Listening : State::Closed;
        listeningBeside = false;
    }
    State CurrentState() const override { return state; }
    QString PeerAddress() const override { return state == State::Connected ? peer : QString(); }
    // How the link ends as Drop raises it.
    End end = End::Other;
    bool dropping = false;
    End HowItEnded() const override { return dropping ? end : End::Other; }
    bool Send(const QByteArray& bytes) override {
        if (state != State::Connected) return false;
        writes << platform::FromCp1252(bytes);
        StreamReader reader;
        reader.Feed(bytes);
        while (reader.HasMessage()) {
            const QString text = reader.TakeMessage();
            const std::optional<Message> m = ParseMessage(text);
            (m && ShowsItReadsMore(*m) ? names : sent) << text;
            wire << text;
        }
        return true;
    }

    // The other side's doings.
    bool Request() {
        const bool taken = events->ConnectionRequested();
        if (taken) {
            state = State::Connected;
            listeningBeside = false;
            events->LinkTaken();
        }
        return taken;
    }
    void Connect() {
        state = State::Connected;
        events->Connected();
    }
    void Arrive(const QString& text) { events->Received(platform::ToCp1252(text)); }
    // The link closes as `how` says; a listener beside it goes on listening.
    void Drop(End how = End::Other) {
        state = listeningBeside ? State::Listening : State::Closed;
        listeningBeside = false;
        end = how;
        dropping = true;
        events->Dropped();
        dropping = false;
    }
};

class FakePresence final : public PresenceSockets {
public:
    Events* events = nullptr;
    quint16 port = 0;
    Recorded<QByteArray> broadcasts;
    void SetEvents(Events* e) override { events = e; }
    void Bind(quint16 p) override { port = p; }
    void Broadcast(const QByteArray& d) override { broadcasts << d; }
    void Close() override { port = 0; }
};

// The strip's competition as the test sets it; what the link asks of it is logged.
class FakeSide final : public StripSide {
public:
    QString name = "A1";
    CompetitionMode mode = CompetitionMode::SingleBout;
    BoutType type = BoutType::SingleBout;
    Weapon weapon = Weapon::Epee;
    bool linkOn = false;
    PoolFacts pool;
    TableauFacts tableau;
    std::optional<std::pair<ResultSide, ResultSide>> served;

    QStringList log;
    std::vector<PartnerResult> recorded;
    std::vector<PartnerBout> setUps;
    Recorded<QString> notices;

    QString StripName() const override { return name; }
    CompetitionMode Mode() const override { return mode; }
    BoutType CurrentBoutType() const override { return type; }
    Weapon CurrentWeapon() const override { return weapon; }
    bool TournamentLinkOn() const override { return linkOn; }
    FencerRecord Fencer(int n) const override {
        FencerRecord f;
        f.DisplayName = "F" + QString::number(n);
        f.LastName = "LAST" + QString::number(n);
        return f;
    }
    PoolFacts Pool() const override { return pool; }
    TableauFacts Tableau() const override { return tableau; }
    int limit = 5;
    int TouchLimit() const override { return limit; }
    bool boardBegun = true;  // the bout on the board has begun
    bool BoardBoutBegun() const override { return boardBegun; }
    bool resumes = false;                       // a waiting master's bout comes back with the result
    bool boutOpen = true;                       // the bout is open: the result goes in
    std::function<void(PoolFacts&)> recording;  // what the sheet does to the pool as it records
    RecordOutcome RecordResult(const PartnerResult& r) override {
        if (!boutOpen) return {};
        recorded.push_back(r);
        if (recording) recording(pool);
        return {true, resumes};
    }
    void BoutHandedOut() override { log << "BoutHandedOut"; }
    void BoutReturned(bool masterWaiting) override {
        log << (masterWaiting ? "BoutReturnedToWaitingMaster" : "BoutReturned");
    }
    void SetUpPartnerBout(const PartnerBout& b) override { setUps.push_back(b); }
    std::optional<std::pair<ResultSide, ResultSide>> ServedResult() const override { return served; }
    void ClearCompetition() override { log << "ClearCompetition"; }
    std::function<void()> keepingStatus;  // looks at the link as the status is saved
    void KeepStatus() override {
        log << "KeepStatus";
        if (keepingStatus) keepingStatus();
    }
    void PlaySound(int slot) override { log << "Sound" + QString::number(slot); }
    void Notice(const QString& text) override { notices << text; }
};

// A pool whose bouts come in the order `rows` (right, left), on its first bout.
inline void PoolOnFirstBout(FakeSide& side, std::initializer_list<std::array<int, 2>> rows) {
    side.mode = CompetitionMode::Pool;
    side.type = BoutType::Pool;
    int r = 0;
    for (const std::array<int, 2>& row : rows) {
        side.pool.Order[r][0] = static_cast<std::int16_t>(row[0]);
        side.pool.Order[r][1] = static_cast<std::int16_t>(row[1]);
        ++r;
    }
    side.pool.BoutTotal = r;
    side.pool.CurrentBout = 1;
    side.pool.BoutsToGo = r;
}

// The result kept first (the one sent or answered for now, or asked about first), if any.
inline std::optional<DoneMessage> FirstKept(const std::vector<ResultKept>& kept) {
    return kept.empty() ? std::nullopt : std::optional<DoneMessage>(kept.front().Result);
}
inline std::optional<DoneMessage> FirstKept(const LinkState& s) {
    return FirstKept(s.Kept);
}
inline std::optional<DoneMessage> FirstKept(const KeptForMaster& k) {
    return FirstKept(k.Results);
}
// Its master refused the result kept first.
inline bool FirstRefused(const LinkState& s) {
    return !s.Kept.empty() && s.Kept.front().Standing == KeptStanding::Refused;
}
inline bool FirstRefused(const KeptForMaster& k) {
    return !k.Results.empty() && k.Results.front().Standing == KeptStanding::Refused;
}
// A status keeping `result` alone, as it stands with its master.
inline KeptForMaster KeepingResult(const DoneMessage& result, KeptStanding standing = KeptStanding::Unreached) {
    KeptForMaster kept;
    kept.Results.push_back({result, standing});
    return kept;
}

// A link controller whose sockets and strip are the fakes above.
struct LinkOverFakes {
    FakeConnection connection;
    FakePresence presence;
    FakeSide side;
    LinkController link{side, connection, presence, {}};
};

}  // namespace kaq::doublestrip::test
