#include "link/kept_link.h"

#include <QHostAddress>
#include <algorithm>

#include "elimination/de_bracket.h"
#include "elimination/imported_tables.h"
#include "engine/time_defaults.h"
#include "link/cyrano_message.h"
#include "link/match_numbers.h"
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
// number up to the bout's limit, each status one the end messages give, one winner at most.
QString ResultFault(const CyranoRecord& m, int poolMaxScore, const char* what) {
    const int limit = TouchLimit(m, poolMaxScore);
    int winners = 0;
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
    }
    if (winners > 1) return QStringLiteral("the tournament link's %1 names two winners").arg(QLatin1String(what));
    return {};
}

// "right-score right-status left-score left-status".
QString Outcome(const CyranoRecord& m) {
    return QStringList{Field(m.RightFencer, F::Score), Field(m.RightFencer, F::Status), Field(m.LeftFencer, F::Score),
                       Field(m.LeftFencer, F::Status)}
        .join(QLatin1Char(' '));
}

// The result a status recorded for a bout: its scores, right first, and who won.
struct Recorded {
    int Right = 0, Left = 0;
    bool RightWon = false, LeftWon = false;
    QString Text() const { return QStringLiteral("%1-%2").arg(Right).arg(Left); }
};

// The result the status recorded for the bout `told` names: its pool row, or its tableau's final;
// none while it is not recorded.
std::optional<Recorded> RecordedResult(const StatusFileContent& status, const CyranoRecord& told) {
    const std::vector<CyranoRecord>& matches = status.CyranoMatches;
    const auto at =
        std::find_if(matches.begin(), matches.end(), [&](const CyranoRecord& m) { return SameBout(m, told); });
    if (at == matches.end()) return std::nullopt;
    const auto index = static_cast<std::size_t>(at - matches.begin());
    switch (status.Record.CompetitionMode) {
    case CompetitionMode::Pool: {
        if (index + 1 >= status.Pool.BoutResults.size()) return std::nullopt;
        const PoolBoutRecord& row = status.Pool.BoutResults[index + 1];
        if (row.RightWon == 0 && row.LeftWon == 0) return std::nullopt;
        return Recorded{row.RightScore, row.LeftScore, row.RightWon != 0, row.LeftWon != 0};
    }
    case CompetitionMode::DirectElimination: {
        const DEBoutRecord& final = status.DE.DE8Bouts[elimination::kImportedFinal];
        if (index != 0 || !elimination::Decided(final)) return std::nullopt;
        using elimination::Get;
        return Recorded{Get(final, elimination::RightScore), Get(final, elimination::LeftScore),
                        Get(final, elimination::RightWon) != 0, Get(final, elimination::LeftWon) != 0};
    }
    case CompetitionMode::Team:
    case CompetitionMode::SingleBout: return std::nullopt;
    }
    return std::nullopt;
}

// The bout told as its end did agrees with its recorded result: the same scores, and a winner it
// names the recorded one (a withdrawal's marks name none).
bool Agrees(const CyranoRecord& told, const Recorded& recorded) {
    const bool rightWon = Field(told.RightFencer, F::Status) == QLatin1String("V");
    const bool leftWon = Field(told.LeftFencer, F::Status) == QLatin1String("V");
    return Field(told.RightFencer, F::Score) == QString::number(recorded.Right) &&
           Field(told.LeftFencer, F::Score) == QString::number(recorded.Left) && (!rightWon || recorded.RightWon) &&
           (!leftWon || recorded.LeftWon);
}

}  // namespace

void StoreKept(const KeptLink& kept, StatusRecord& status) {
    status.LinkEndUnanswered = kept.EndOwed;
    status.LinkBoutEnded = Text(kept.BoutEnded, 'E');
    status.LinkServerHost = kept.Host;
    status.LinkMatchTold = Text(kept.MatchTold, 'F');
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
        kept.EndOwed = status.LinkEndUnanswered;
    }
    if (!status.LinkBoutEnded.isEmpty()) {
        kept.BoutEnded = Message(status.LinkBoutEnded, "INFO", true, "bout told", why);
        if (!kept.BoutEnded) return std::nullopt;
        if (const QString fault = ResultFault(*kept.BoutEnded, poolMaxScore, "bout told"); !fault.isEmpty()) {
            if (why) *why = fault;
            return std::nullopt;
        }
        if (owed && SameBout(*owed, *kept.BoutEnded) && Outcome(*owed) != Outcome(*kept.BoutEnded)) {
            if (why)
                *why = QStringLiteral("the tournament link's end owed tells %1, its bout told %2")
                           .arg(Outcome(*owed), Outcome(*kept.BoutEnded));
            return std::nullopt;
        }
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
    if (!kept->BoutEnded) return {};
    const std::optional<Recorded> recorded = RecordedResult(status, *kept->BoutEnded);
    if (!recorded || Agrees(*kept->BoutEnded, *recorded)) return {};
    return QStringLiteral("the tournament link's bout told tells %1; the status recorded it %2")
        .arg(Outcome(*kept->BoutEnded), recorded->Text());
}

}  // namespace kaq::link
