#include "link/kept_link.h"

#include <QHostAddress>
#include <algorithm>

#include "engine/time_defaults.h"
#include "link/cyrano_message.h"
#include "link/match_numbers.h"
#include "link/recorded_end.h"
#include "platform/cp1252.h"

namespace kaq::link {
namespace {

QString Text(const std::optional<CyranoRecord>& message, char kind) {
    if (!message) return {};
    CyranoRecord copy = *message;
    return SerializeCyranoMessage(copy, kind);
}

// A kept text read back as the message it holds: `command`, and in state "E" when `ended`.
std::optional<CyranoRecord> Message(const QString& text, const char* command, bool ended, const char* what,
                                    QString* why) {
    const std::optional<CyranoRecord> m = AcceptDatagram(platform::ToCp1252(text)).Record;
    const auto fault = [&](const QString& how) {
        if (why) *why = QStringLiteral("the tournament link's %1 %2").arg(QLatin1String(what), how);
        return std::nullopt;
    };
    if (!m) return fault(QStringLiteral("is no message of the link"));
    if (Field(*m, H::Command) != QLatin1String(command))
        return fault(QStringLiteral("is \"%1\", not \"%2\"").arg(Field(*m, H::Command), QLatin1String(command)));
    if (ended && Field(*m, H::State) != QLatin1String("E"))
        return fault(QStringLiteral("is in state \"%1\", not an end").arg(Field(*m, H::State)));
    return m;
}

// The most touches a bout the message names ends at: a pool's at the status's pool score, a DE
// bout's 15, a team match's 45 over its nine relays.
int TouchLimit(const CyranoRecord& m, int poolMaxScore) {
    if (Field(m, H::Type) == QLatin1String("T")) return 45;
    const QString pt = Field(m, H::PoolTableau);
    const bool pool = Field(m, H::Phase).startsWith(QLatin1Char('1')) || (!pt.isEmpty() && pt[0].isDigit());
    return pool ? poolMaxScore : 15;
}

// An end whose scores and statuses a board of its kind could have told: each score a whole
// number up to the bout's limit, each status one the end messages give, one winner at most, and a
// winner with no fewer touches than the loser (a tie goes to priority; a withdrawal or exclusion
// marks its fencer, not a loser).
QString ResultFault(const CyranoRecord& m, int poolMaxScore, const char* what) {
    const int limit = TouchLimit(m, poolMaxScore);
    int winners = 0;
    std::optional<long long> won, lost;
    for (const CyranoPart* part : {&m.RightFencer, &m.LeftFencer}) {
        const std::optional<long long> score = WholeNumber(Field(*part, F::Score));
        if (!score || *score < 0 || *score > limit)
            return QStringLiteral("the tournament link's %1 tells a score of \"%2\" in a bout to %3")
                .arg(QLatin1String(what), Field(*part, F::Score))
                .arg(limit);
        const QString& status = Field(*part, F::Status);
        if (!QStringList{"U", "V", "D", "A", "E"}.contains(status))
            return QStringLiteral("the tournament link's %1 tells the status \"%2\"").arg(QLatin1String(what), status);
        winners += status == QLatin1String("V");
        if (status == QLatin1String("V")) won = score;
        if (status == QLatin1String("D")) lost = score;
    }
    if (winners > 1) return QStringLiteral("the tournament link's %1 names two winners").arg(QLatin1String(what));
    if (won && lost && *won < *lost)
        return QStringLiteral("the tournament link's %1 names the winner with %2 touches, the loser with %3")
            .arg(QLatin1String(what))
            .arg(*won)
            .arg(*lost);
    return {};
}

QString Pair(const CyranoRecord& m) {
    return QStringLiteral("%1 and %2").arg(Field(m.RightFencer, F::Id), Field(m.LeftFencer, F::Id));
}

// Why `end` (the end owed as it went, on the board's sides when `turnable`, or the bout told, each
// fencer on his own side) is no bout of the competition's order as the server gave it: a match of
// the list named with another pair, a pair of the list's pool or tableau named as another match (a
// pool or a tableau has each pair once; a team's reserve may fence the same opponent in two
// relays), or a match of the list with its pair named under another event. An end of a bout the
// list does not hold (fenced before this competition came, its end still owed) is none of these.
QString OrderFault(const CyranoRecord& end, const std::vector<CyranoRecord>& matches, bool turnable, const char* what) {
    for (const CyranoRecord& m : matches) {
        if (Field(m, H::Protocol).isEmpty()) continue;
        Pairing pairing = PairOf(end, m);
        if (!turnable && pairing == Pairing::Reversed) pairing = Pairing::Other;
        const bool sameMatch = SameMatchNumber(end, m);
        const bool samePool = SamePoolOrTableau(end, m);
        const auto fault = [&](const QString& text) {
            return QStringLiteral("the tournament link's %1 %2").arg(QLatin1String(what), text);
        };
        if (sameMatch && SameEvent(end, m) && pairing == Pairing::Other)
            return fault(QStringLiteral("names %1 in match %2, whose fencers are %3")
                             .arg(Pair(end), Field(end, H::Match), Pair(m)));
        const bool relay = Field(end, H::Type) == QLatin1String("T");
        if (!sameMatch && samePool && !relay && pairing != Pairing::Other)
            return fault(QStringLiteral("tells the bout of %1 as match %2; the competition has it as match %3")
                             .arg(Pair(m), Field(end, H::Match), Field(m, H::Match)));
        if (sameMatch && !SameEvent(end, m) && pairing != Pairing::Other)
            return fault(QStringLiteral("names event %1 for match %2 of %3, which is event %4's")
                             .arg(Field(end, H::Competition), Field(m, H::Match), Field(m, H::PoolTableau),
                                  Field(m, H::Competition)));
    }
    return {};
}

// Why `end` disagrees with the result the status recorded for its bout; empty when it does not.
QString RowFault(const StatusFileContent& status, const CyranoRecord& end, bool turnable, const char* what) {
    const RecordOfEnd record =
        RecordOf(end, turnable, status.Record.CompetitionMode, status.CyranoMatches, competition::TablesOf(status));
    if (Agrees(end, record)) return {};
    return QStringLiteral("the tournament link's %1 tells %2; the status recorded it %3")
        .arg(QLatin1String(what), Outcome(end, record.Orientation), ScoresText(*record.Result));
}

}  // namespace

void StoreKept(const KeptLink& kept, StatusRecord& status) {
    status.LinkEndUnanswered = Text(kept.EndOwed, 'E');
    status.LinkBoutEnded = Text(kept.BoutEnded, 'E');
    status.LinkServerHost = kept.Host;
    status.LinkMatchTold = Text(kept.MatchTold, 'F');
    status.LinkEndsBefore.clear();
    for (const CyranoRecord& end : kept.EndedBefore) status.LinkEndsBefore << Text(end, 'E');
}

std::optional<KeptLink> ReadKept(const StatusRecord& status, QString* why) {
    KeptLink kept;
    const int poolMaxScore =
        status.PoolMaxScore >= 1 && status.PoolMaxScore <= 99 ? status.PoolMaxScore : engine::Parameters().PoolMaxScore;
    std::optional<CyranoRecord> owed;
    if (!status.LinkEndUnanswered.isEmpty()) {
        owed = Message(status.LinkEndUnanswered, "INFO", true, "end owed", why);
        if (!owed) return std::nullopt;
        if (const QString fault = ResultFault(*owed, poolMaxScore, "end owed"); !fault.isEmpty()) {
            if (why) *why = fault;
            return std::nullopt;
        }
        kept.EndOwed = owed;
    }
    if (!status.LinkBoutEnded.isEmpty()) {
        kept.BoutEnded = Message(status.LinkBoutEnded, "INFO", true, "bout told", why);
        if (!kept.BoutEnded) return std::nullopt;
        if (const QString fault = ResultFault(*kept.BoutEnded, poolMaxScore, "bout told"); !fault.isEmpty()) {
            if (why) *why = fault;
            return std::nullopt;
        }
        // The end owed is the last that went, and the bout told is the bout it told: the same bout,
        // told the same, the end owed as the board showed it.
        const Pairing pairing = owed && SameEvent(*owed, *kept.BoutEnded) &&
                                        SamePoolOrTableau(*owed, *kept.BoutEnded) &&
                                        SameMatchNumber(*owed, *kept.BoutEnded)
                                    ? PairOf(*owed, *kept.BoutEnded)
                                    : Pairing::Other;
        if (owed && pairing == Pairing::Other) {
            if (why) *why = QStringLiteral("the tournament link's end owed is of another bout than the bout told");
            return std::nullopt;
        }
        if (owed && Outcome(*owed, pairing) != Outcome(*kept.BoutEnded)) {
            if (why)
                *why = QStringLiteral("the tournament link's end owed tells %1, its bout told %2")
                           .arg(Outcome(*owed, pairing), Outcome(*kept.BoutEnded));
            return std::nullopt;
        }
    }
    for (const QString& text : status.LinkEndsBefore) {
        const std::optional<CyranoRecord> end = Message(text, "INFO", true, "bout told before", why);
        if (!end) return std::nullopt;
        if (const QString fault = ResultFault(*end, poolMaxScore, "bout told before"); !fault.isEmpty()) {
            if (why) *why = fault;
            return std::nullopt;
        }
        kept.EndedBefore.push_back(*end);
    }
    // Each bout is told once: an end that went replaces the one of its match told before.
    std::vector<CyranoRecord> told = kept.EndedBefore;
    if (kept.BoutEnded) told.push_back(*kept.BoutEnded);
    for (std::size_t i = 0; i < told.size(); ++i)
        for (std::size_t j = i + 1; j < told.size(); ++j)
            if (SameMatch(told[i], told[j])) {
                if (why)
                    *why = QStringLiteral("the tournament link keeps two ends of match %1 of %2 (event %3)")
                               .arg(Field(told[i], H::Match), Field(told[i], H::PoolTableau),
                                    Field(told[i], H::Competition));
                return std::nullopt;
            }
    if (!status.LinkMatchTold.isEmpty()) {
        kept.MatchTold = Message(status.LinkMatchTold, "DISP", false, "match told", why);
        if (!kept.MatchTold) return std::nullopt;
    }
    if (!status.LinkServerHost.isEmpty() && QHostAddress(status.LinkServerHost).isNull()) {
        if (why) *why = QStringLiteral("the tournament link's server \"%1\" is no address").arg(status.LinkServerHost);
        return std::nullopt;
    }
    kept.Host = status.LinkServerHost;
    return kept;
}

QString KeptFault(const StatusFileContent& status) {
    QString why;
    const std::optional<KeptLink> kept = ReadKept(status.Record, &why);
    if (!kept) return why;
    const std::optional<CyranoRecord>& owed = kept->EndOwed;
    const struct {
        const std::optional<CyranoRecord>& end;
        bool turnable;
        const char* what;
    } ends[] = {{owed, true, "end owed"}, {kept->BoutEnded, false, "bout told"}};
    // The match the server named last is a match of the competition as its list's are, also once
    // the list holds another.
    std::vector<CyranoRecord> named = status.CyranoMatches;
    if (kept->MatchTold) named.push_back(*kept->MatchTold);
    const auto fault = [&](const CyranoRecord& end, bool turnable, const char* what) {
        if (QString why = OrderFault(end, named, turnable, what); !why.isEmpty()) return why;
        return RowFault(status, end, turnable, what);
    };
    for (const auto& e : ends)
        if (e.end)
            if (QString why = fault(*e.end, e.turnable, e.what); !why.isEmpty()) return why;
    for (const CyranoRecord& end : kept->EndedBefore)
        if (QString why = fault(end, false, "bout told before"); !why.isEmpty()) return why;
    return {};
}

}  // namespace kaq::link
