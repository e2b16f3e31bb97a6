/*
 * Matches an end message to a bout in the competition's match list, fetches the result its sheet
 * recorded, and compares or corrects the message with it. RecordOf does the lookup and yields a
 * RecordOfEnd; Agrees and AsRecorded then read its Result and Orientation, so the sheet's right
 * and left land on the parts the end uses for those fencers. The OnStrip variants run the same
 * lookup over the strip's current mode, match list and tables, so their answer changes as those
 * do. Nothing here keeps state of its own.
 */
#include "link/recorded_end.h"

#include "core/kaq_state.h"
#include "core/status_store.h"
#include "link/cyrano_message.h"
#include "link/match_numbers.h"

namespace kaq::link {

Pairing PairOf(const CyranoRecord& end, const CyranoRecord& match) {
    const QString& right = Field(end.RightFencer, F::Id);
    const QString& left = Field(end.LeftFencer, F::Id);
    const QString& matchRight = Field(match.RightFencer, F::Id);
    const QString& matchLeft = Field(match.LeftFencer, F::Id);
    // Same is tested first, so records whose ids are all empty pair as Same, never as Reversed.
    if (right == matchRight && left == matchLeft) return Pairing::Same;
    if (right == matchLeft && left == matchRight) return Pairing::Reversed;
    return Pairing::Other;
}

bool SameMatchNumber(const CyranoRecord& a, const CyranoRecord& b) {
    // Only the type of the first record decides whether rounds count, so argument order matters:
    // AnswersEndOf passes the end first, and an answer without a type is still held to the relay's
    // round.
    const bool relay = Field(a, H::Type) == QLatin1String("T");
    return Field(a, H::Phase) == Field(b, H::Phase) && Field(a, H::PoolTableau) == Field(b, H::PoolTableau) &&
           Field(a, H::Match) == Field(b, H::Match) && (!relay || Field(a, H::Round) == Field(b, H::Round));
}

bool SameEvent(const CyranoRecord& a, const CyranoRecord& b) {
    return Field(a, H::Competition) == Field(b, H::Competition);
}

bool SameMatch(const CyranoRecord& a, const CyranoRecord& b) {
    return SameEvent(a, b) && SamePoolOrTableau(a, b) && SameMatchNumber(a, b);
}

bool SameMatchEitherWay(const CyranoRecord& a, const CyranoRecord& b) {
    return SameMatch(a, b) && PairOf(a, b) != Pairing::Other;
}

bool AnswersEndOf(const CyranoRecord& answer, const CyranoRecord& end) {
    if (Field(answer, H::PoolTableau).isEmpty() && Field(answer, H::Match).isEmpty()) return true;
    return SamePoolOrTableau(end, answer) && SameMatchNumber(end, answer);
}

RecordOfEnd RecordOf(const CyranoRecord& end, bool turnable, CompetitionMode mode,
                     const std::vector<CyranoRecord>& matches, const competition::RecordedTables& tables) {
    RecordOfEnd out;
    std::optional<int> index;
    // The first fitting entry ends the search. A reversed pair with turnable false does not fit,
    // and the search goes on.
    for (int i = 0; i < static_cast<int>(matches.size()) && !index; ++i) {
        const CyranoRecord& m = matches[static_cast<std::size_t>(i)];
        if (!SamePoolOrTableau(m, end) || !SameMatchNumber(m, end)) continue;
        const Pairing pairing = PairOf(end, m);
        if (pairing == Pairing::Same || (turnable && pairing == Pairing::Reversed)) {
            index = i;
            out.Orientation = pairing;
        }
    }
    if (!index) return out;
    // A team match's list holds its relays in order (the first entry may repeat the relay a single
    // bout began with): a relay is its round.
    if (Field(end, H::Type) == QLatin1String("T")) {
        // The round replaces the index found above: round 4 reads index 3, wherever the match
        // stood in the list. A round that is no number or lies outside 1 to 9 returns with Listed
        // still false.
        const std::optional<long long> round = WholeNumber(Field(end, H::Round));
        if (!round || *round < 1 || *round > 9) return out;
        index = static_cast<int>(*round - 1);
    }
    // Set before the sheet is asked, because Listed without a Result is what TakenBackOnStrip
    // looks for.
    out.Listed = true;
    out.Result = competition::ResultRecorded(mode, tables, *index);
    // Where the sheet knows the fencers' ids, they tell how the end names them (the team sides may
    // have been swapped since the end went).
    if (out.Result && !out.Result->RightId.isEmpty() && !out.Result->LeftId.isEmpty()) {
        const QString& right = Field(end.RightFencer, F::Id);
        const QString& left = Field(end.LeftFencer, F::Id);
        // When neither order of ids fits, the orientation found from the list stands.
        if (right == out.Result->RightId && left == out.Result->LeftId) out.Orientation = Pairing::Same;
        if (right == out.Result->LeftId && left == out.Result->RightId) out.Orientation = Pairing::Reversed;
    }
    return out;
}

RecordOfEnd RecordOnStrip(const CyranoRecord& end, bool turnable) {
    return RecordOf(end, turnable, Competition().CompetitionMode, CompetitionData().CyranoMatches,
                    competition::TablesOnStrip());
}

bool LastRelayDecided() {
    const std::optional<competition::RecordedResult> last =
        competition::ResultRecorded(CompetitionMode::Team, competition::TablesOnStrip(), 8);
    return last && (last->RightWon || last->LeftWon);
}

bool Agrees(const CyranoRecord& end, const RecordOfEnd& record) {
    // With nothing recorded there is nothing to contradict, so the end agrees.
    if (!record.Result) return true;
    const competition::RecordedResult& r = *record.Result;
    const bool reversed = record.Orientation == Pairing::Reversed;
    const CyranoPart& right = reversed ? end.LeftFencer : end.RightFencer;
    const CyranoPart& left = reversed ? end.RightFencer : end.LeftFencer;
    const bool rightWon = Field(right, F::Status) == QLatin1String("V");
    const bool leftWon = Field(left, F::Status) == QLatin1String("V");
    // Scores are compared as text. Only a V is checked against the record; a D, or an open status,
    // passes on the scores alone. With 5-3 recorded and the end reversed, its left part must read
    // 5 and its right part 3.
    return Field(right, F::Score) == QString::number(r.RightScore) &&
           Field(left, F::Score) == QString::number(r.LeftScore) && (!rightWon || r.RightWon) &&
           (!leftWon || r.LeftWon);
}

CyranoRecord AsRecorded(CyranoRecord end, const RecordOfEnd& record) {
    if (!record.Result) return end;
    const competition::RecordedResult& r = *record.Result;
    const bool reversed = record.Orientation == Pairing::Reversed;
    // These refer into the by-value copy, so the caller's record stays untouched.
    CyranoPart& right = reversed ? end.LeftFencer : end.RightFencer;
    CyranoPart& left = reversed ? end.RightFencer : end.LeftFencer;
    Field(right, F::Score) = QString::number(r.RightScore);
    Field(left, F::Score) = QString::number(r.LeftScore);
    const auto decision = [](const CyranoPart& p) {
        return Field(p, F::Status) == QLatin1String("V") || Field(p, F::Status) == QLatin1String("D");
    };
    if (decision(right) || decision(left)) {
        const auto decide = [&](CyranoPart& p, bool won) {
            // Each side is rewritten on its own: with A against V, the A stays and the V follows
            // the record.
            if (decision(p)) Field(p, F::Status) = won ? QStringLiteral("V") : QStringLiteral("D");
        };
        decide(right, r.RightWon);
        decide(left, r.LeftWon);
        // A tie is decided by priority: it names the winner's side, as the end names the sides.
        if (r.RightScore == r.LeftScore && r.RightWon != r.LeftWon)
            Field(end, H::Priority) = r.RightWon != reversed ? QStringLiteral("R") : QStringLiteral("L");
    }
    return end;
}

CyranoRecord AsRecordedOnStrip(const CyranoRecord& end, bool turnable) {
    return AsRecorded(end, RecordOnStrip(end, turnable));
}

bool TakenBackOnStrip(const CyranoRecord& end, bool turnable) {
    const RecordOfEnd record = RecordOnStrip(end, turnable);
    return record.Listed && !record.Result;
}

QString Outcome(const CyranoRecord& m, Pairing pairing) {
    // Only Reversed exchanges the parts; Other reads them as Same does.
    const CyranoPart& right = pairing == Pairing::Reversed ? m.LeftFencer : m.RightFencer;
    const CyranoPart& left = pairing == Pairing::Reversed ? m.RightFencer : m.LeftFencer;
    return QStringList{Field(right, F::Score), Field(right, F::Status), Field(left, F::Score), Field(left, F::Status)}
        .join(QLatin1Char(' '));
}

QString ScoresText(const competition::RecordedResult& r) {
    return QStringLiteral("%1-%2").arg(r.RightScore).arg(r.LeftScore);
}

}  // namespace kaq::link
