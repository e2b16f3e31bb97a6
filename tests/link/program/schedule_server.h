#pragma once
// The tournament server of a seeded schedule: a PointerServer whose end messages the schedule
// answers itself (at once, late, or never: the message or its ACK lost on the way), which keeps
// one result per bout, and which checks every message the strip sends against the board as the
// schedule fenced it.
//
// What "once" means here. The strip sends a bout's end message (an INFO in state "E") and sends
// it again until the server acknowledges it; the server records the first end message of a bout
// that reaches it as the bout's result and answers each one that reaches it with an ACK. So:
// - a bout's result reaches the server once: every bout fenced has one recorded result, equal to
//   the board's final scores with its decision (the winner "V", the loser "D"; a relay before the
//   last names none), and no end message of it ever carries another;
// - an end message may come again while its ACK has not reached the strip (the message or the
//   ACK was lost, the ACK is late, or the strip was killed before it took the ACK); once the
//   strip has taken an ACK (it has since answered another bout's DISP, with no kill between),
//   that bout's end message never comes again;
// - an end message never names a bout that has not ended on the board.
// What a report may say. Every INFO names a match the server showed, its two fencers on their
// sides, and no other; its scores are ones the board showed for that bout, and its statuses are
// open ("U") unless they are the bout's decision at its final score. Once a bout's end message
// has come, every report of that bout tells its result (the scores and the decision), and once
// the strip has answered the next bout's DISP no report names the bout before it: a bout is
// never fenced twice, nor reported as being fenced after its end; but the server that shows a
// finished bout again while the next is fenced hears that bout once more, as its result. The strip
// never steps the server (no NEXT or PREV under the Cyrano protocol): the server moves on by itself,
// save for the PREV of the sheet's Back, which the server answers by showing the bout taken back.
// A bout taken back is open again: no end message tells its result taken back, and the end of the
// bout fenced again is its result, in place of the one the server may have recorded.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "link/cyrano_message.h"
#include "link/fake_cyrano_server.h"
#include "link/program/schedule_competition.h"

namespace kaq::link::test {

// What becomes of one end message that reaches the server.
enum class EndFate {
    Ack,      // recorded and acknowledged
    Late,     // recorded; the ACK goes after the schedule's next step
    LostAck,  // recorded; the ACK is lost on the way
    Lost,     // the message is lost on the way: not recorded, not acknowledged
};

inline const char* FateName(EndFate f) {
    switch (f) {
    case EndFate::Ack: return "acknowledged";
    case EndFate::Late: return "acknowledged late";
    case EndFate::LostAck: return "its ACK lost";
    case EndFate::Lost: return "lost";
    }
    return "";
}

// The scores and statuses a message tells, right first.
inline BoutOutcome OutcomeOf(const CyranoRecord& r) {
    return {Field(r.RightFencer, F::Score).toInt(), Field(r.LeftFencer, F::Score).toInt(),
            Field(r.RightFencer, F::Status), Field(r.LeftFencer, F::Status)};
}
inline BoutOutcome OutcomeOf(const QByteArray& message) {
    const Accepted a = AcceptDatagram(message);
    return a.Record ? OutcomeOf(*a.Record) : BoutOutcome{};
}

// One bout of the schedule: the match, the board's scores as they went, and the server's record.
struct ScheduleBout {
    ScheduleMatch Match;
    std::vector<BoutOutcome> Board;       // every score the board showed, in order (statuses open)
    std::optional<BoutOutcome> Final;     // the board's result, once the bout was ended
    std::optional<std::size_t> EndHeard;  // the first end message of it, as an index into what came
    std::optional<std::size_t> TakenUp;   // the first report of it, as an index into what came
    std::optional<BoutOutcome> Recorded;  // the server's result
    int EndsHeard = 0;
    std::vector<EndFate> Fates;                        // what becomes of its next end messages (then: Ack)
    int LateBy = 1;                                    // the steps a late ACK waits
    std::vector<std::pair<int, QByteArray>> LateAcks;  // ACKs held back, each with the step after which it goes
    bool AckSent = false;                              // an ACK of it went to the strip
    std::optional<std::size_t> AckSentAt;              // where what came stood when the last ACK went
    std::optional<std::size_t> AckTakenBy;             // a later bout's report came after it: the strip took it
    bool TakenBack = false;                            // Back took it back: its next end is its result
    int ShownAgainAt = -1;                             // the step at which the server showed it again, finished

    BoutOutcome Now() const { return Board.back(); }
};

class ScheduleServer {
public:
    ScheduleServer(FakeCyranoServer& server, const ScheduleCompetition& competition,
                   std::function<void(const QString&)> violation, std::function<void(const QString&)> note)
        : server_(server),
          pointer_(server, {}, 0),
          competition_(competition),
          violation_(std::move(violation)),
          note_(std::move(note)),
          seen_(server.received.size()) {
        pointer_.acknowledgesEnds = false;
        pointer_.keepsPointer = true;
        pointer_.matches.resize(competition.MatchCount());
    }

    std::vector<ScheduleBout> bouts;

    // The results recorded so far, bout by bout (the DE's and team's later matches are made from them).
    std::vector<BoutOutcome> Results() const {
        std::vector<BoutOutcome> out;
        for (const ScheduleBout& b : bouts) out.push_back(b.Recorded.value_or(b.Final.value_or(BoutOutcome{})));
        return out;
    }

    // The server moves its pointer to bout `i` and shows it: `at` is the score and state it shows.
    void Show(int i, const QByteArray& disp) {
        pointer_.matches[i] = disp;
        pointer_.MoveTo(i);
        lastDisp_ = disp;
    }
    // The server sends `disp` (of the bout at its pointer) again.
    void Resend(const QByteArray& disp) {
        server_.Send(disp);
        lastDisp_ = disp;
    }
    const QByteArray& LastDisp() const { return lastDisp_; }
    // The server shows bout `i`, which ended before the one at its pointer, again: `disp`.
    void ShowAgain(int i, const QByteArray& disp) {
        bouts[i].ShownAgainAt = step;
        server_.Send(disp);
    }
    // The sheet's Back takes bout `i` back: it is open again, and the server answers the PREV that
    // comes with `disp`, the bout as it last heard it.
    void TakeBack(int i, const QByteArray& disp) {
        ScheduleBout& b = bouts[i];
        b.Final.reset();
        b.EndHeard.reset();
        b.EndsHeard = 0;
        b.Fates.clear();
        b.AckSent = false;
        b.AckSentAt.reset();
        b.AckTakenBy.reset();
        b.TakenBack = true;
        pointer_.matches[i] = disp;
        lastDisp_ = disp;
        ++prevsExpected_;
    }
    void Hello() { server_.Send(competition_.Hello()); }
    // The schedule's step now: a late ACK goes once its step is done.
    int step = 0;
    // The ACKs held back whose time has come go now; with `all`, every one.
    void SendLateAcks(bool all = false) {
        for (ScheduleBout& b : bouts)
            for (auto ack = b.LateAcks.begin(); ack != b.LateAcks.end();) {
                if (!all && ack->first > step) {
                    ++ack;
                    continue;
                }
                Acknowledge(b, ack->second);
                note_(QStringLiteral("server: the late ACK of %1 goes (due after step %2)")
                          .arg(b.Match.Name())
                          .arg(ack->first));
                ack = b.LateAcks.erase(ack);
            }
    }
    // The strip was killed: an ACK it had not shown it took may have died with it, and the
    // restarted strip may send that end message again.
    void StripKilled() {
        for (ScheduleBout& b : bouts)
            if (!b.AckTakenBy) b.AckSentAt.reset();
    }

    // Serves until `done` holds (checking every message that comes), or for `ms` at most.
    bool Serve(const std::function<bool()>& done, int ms) {
        return pointer_.Serve(
            [&] {
                Check();
                return done();
            },
            ms);
    }
    std::size_t Received() const { return server_.received.size(); }
    // The reports that came from `from` on, each with its index.
    std::vector<std::pair<std::size_t, CyranoRecord>> Infos(std::size_t from) const {
        std::vector<std::pair<std::size_t, CyranoRecord>> out;
        for (std::size_t i = from; i < server_.received.size(); ++i) {
            const Accepted a = AcceptDatagram(server_.received[i]);
            if (a.Record && Field(*a.Record, H::Command) == QLatin1String("INFO")) out.emplace_back(i, *a.Record);
        }
        return out;
    }
    // The bout a report names, or none.
    int BoutNamed(const CyranoRecord& r) const {
        for (int i = 0; i < static_cast<int>(bouts.size()); ++i)
            if (competition_.Names(r, bouts[i].Match)) return i;
        return -1;
    }

private:
    void Acknowledge(ScheduleBout& b, const QByteArray& end) {
        pointer_.Acknowledge(end);
        b.AckSent = true;
        b.AckSentAt = server_.received.size();
    }

    // Every message that came since the last look, in order.
    void Check() {
        for (; seen_ < server_.received.size(); ++seen_) {
            const QByteArray& text = server_.received[seen_];
            const Accepted a = AcceptDatagram(text);
            if (!a.Record) {
                violation_(QStringLiteral("a message that does not read: %1").arg(QString::fromLatin1(text)));
                continue;
            }
            const CyranoRecord& r = *a.Record;
            const QString command = Field(r, H::Command);
            if (command == QLatin1String("PREV") && prevsExpected_ > 0) {
                --prevsExpected_;
                note_(QStringLiteral("server: heard the PREV of Back"));
                continue;
            }
            if (command == QLatin1String("NEXT") || command == QLatin1String("PREV")) {
                violation_(QStringLiteral("the strip stepped the server: %1").arg(QString::fromLatin1(text)));
                continue;
            }
            if (command != QLatin1String("INFO")) continue;
            const int i = BoutNamed(r);
            if (i < 0) {
                violation_(
                    QStringLiteral("an INFO that names no match the server showed: %1").arg(QString::fromLatin1(text)));
                continue;
            }
            note_(QStringLiteral("server: heard %1").arg(ReportText(r)));
            if (Field(r, H::State) == QLatin1String("E"))
                EndMessage(i, r, text);
            else
                Report(i, r);
        }
    }

    void EndMessage(int i, const CyranoRecord& r, const QByteArray& text) {
        ScheduleBout& b = bouts[i];
        const BoutOutcome told = OutcomeOf(r);
        if (!b.Final) {
            violation_(QStringLiteral("the end message of %1, which the board has not ended: %2")
                           .arg(b.Match.Name(), told.Text()));
            return;
        }
        if (told != *b.Final)
            violation_(QStringLiteral("the end message of %1 tells %2; the board ended it %3")
                           .arg(b.Match.Name(), told.Text(), b.Final->Text()));
        if (b.AckTakenBy)
            violation_(QStringLiteral("the end message of %1 came again after the strip had taken its ACK")
                           .arg(b.Match.Name()));
        if (!b.EndHeard) b.EndHeard = seen_;
        ++b.EndsHeard;
        const EndFate fate = b.Fates.empty() ? EndFate::Ack : b.Fates.front();
        if (!b.Fates.empty()) b.Fates.erase(b.Fates.begin());
        note_(QStringLiteral("server: the end of %1 is %2").arg(b.Match.Name(), FateName(fate)));
        if (fate == EndFate::Lost) return;
        if (!b.Recorded || b.TakenBack)
            b.Recorded = told;
        else if (*b.Recorded != told)
            violation_(QStringLiteral("a second result of %1: %2 after %3")
                           .arg(b.Match.Name(), told.Text(), b.Recorded->Text()));
        b.TakenBack = false;
        if (fate == EndFate::Ack) Acknowledge(b, text);
        if (fate == EndFate::Late) b.LateAcks.emplace_back(step + b.LateBy, text);
    }

    void Report(int i, const CyranoRecord& r) {
        ScheduleBout& b = bouts[i];
        const BoutOutcome told = OutcomeOf(r);
        if (!b.TakenUp) b.TakenUp = seen_;
        // A report of a later bout after an ACK went: the strip took the ACK before it.
        for (int earlier = 0; earlier < i; ++earlier) {
            ScheduleBout& other = bouts[earlier];
            if (other.AckSentAt && !other.AckTakenBy && seen_ >= *other.AckSentAt) other.AckTakenBy = seen_;
        }
        for (int later = i + 1; later < static_cast<int>(bouts.size()) && b.ShownAgainAt != step; ++later)
            if (bouts[later].TakenUp && *bouts[later].TakenUp < seen_)
                violation_(QStringLiteral("a report of %1 after the strip had taken up %2: %3")
                               .arg(b.Match.Name(), bouts[later].Match.Name(), told.Text()));
        if (b.EndHeard) {
            if (told != *b.Final)
                violation_(QStringLiteral("a report of %1 after its end tells %2, not its result %3")
                               .arg(b.Match.Name(), told.Text(), b.Final->Text()));
            return;
        }
        BoutOutcome open = told;
        open.RightStatus = open.LeftStatus = QStringLiteral("U");
        if (std::find(b.Board.begin(), b.Board.end(), open) == b.Board.end())
            violation_(QStringLiteral("a report of %1 at %2-%3, a score the board never showed")
                           .arg(b.Match.Name())
                           .arg(told.Right)
                           .arg(told.Left));
        const bool decided = told == b.Match.Outcome(told.Right, told.Left) &&
                             (told.Right >= b.Match.Limit || told.Left >= b.Match.Limit);
        if (told != open && !decided)
            violation_(QStringLiteral("a report of %1 with the statuses %2 at %3-%4")
                           .arg(b.Match.Name(), told.RightStatus + told.LeftStatus)
                           .arg(told.Right)
                           .arg(told.Left));
    }

    FakeCyranoServer& server_;
    PointerServer pointer_;
    const ScheduleCompetition& competition_;
    std::function<void(const QString&)> violation_;
    std::function<void(const QString&)> note_;
    std::size_t seen_;
    QByteArray lastDisp_;
    int prevsExpected_ = 0;  // PREVs of Back still to come
};

}  // namespace kaq::link::test
