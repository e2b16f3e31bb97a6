#pragma once
#include <QByteArray>
#include <QString>
#include <QStringView>
#include <optional>

#include "core/status_record.h"

// The EFP1 text of one tournament-software message: one datagram, "|" after every field and
// "%|" after each part (header, right fencer, left fencer). The record is CyranoRecord
// (core/status_record.h), whose fields stay text exactly as they travel.
namespace kaq::link {

// The header's fields, in message order.
enum class H {
    Protocol,
    Command,
    Piste,
    Competition,
    Phase,
    PoolTableau,
    Match,
    Round,
    Time,
    Stopwatch,
    Type,
    Weapon,
    Priority,
    State,
    RefereeId,
    RefereeName,
    RefereeNation
};
// A fencer part's fields, in message order.
enum class F { Id, Name, Nation, Score, Status, YellowCard, RedCard, Light, WhiteLight, Medical, Reserve };

inline QString& Field(CyranoRecord& r, H h) {
    return r.Header[static_cast<int>(h)];
}
inline const QString& Field(const CyranoRecord& r, H h) {
    return r.Header[static_cast<int>(h)];
}
inline QString& Field(CyranoPart& part, F f) {
    return part[static_cast<int>(f)];
}
inline const QString& Field(const CyranoPart& part, F f) {
    return part[static_cast<int>(f)];
}

// Two messages name the same pool or tableau: the same competition, phase and pool or tableau.
inline bool SamePoolOrTableau(const CyranoRecord& a, const CyranoRecord& b) {
    for (const H h : {H::Competition, H::Phase, H::PoolTableau})
        if (Field(a, h) != Field(b, h)) return false;
    return true;
}

// Two messages name the same bout: the same match of the same pool or tableau (for a team match,
// the same relay), between the same two fencers.
inline bool SameBout(const CyranoRecord& a, const CyranoRecord& b) {
    const bool relay = Field(a, H::Type) == QLatin1String("T");
    return SamePoolOrTableau(a, b) && Field(a, H::Match) == Field(b, H::Match) &&
           (!relay || Field(a, H::Round) == Field(b, H::Round)) &&
           Field(a.RightFencer, F::Id) == Field(b.RightFencer, F::Id) &&
           Field(a.LeftFencer, F::Id) == Field(b.LeftFencer, F::Id);
}

// The message text of `rec`. "F" and "E" (upper case only) give both fencer parts, any other
// kind the header alone. With "E" the record's State becomes "E" after the text is built.
QString SerializeCyranoMessage(CyranoRecord& rec, char kind);

// A record from the three sections of a received message. A "|" closes a field; the text before
// the first "|", fields beyond the part's count and text after the last "|" are dropped.
CyranoRecord ParseCyranoMessage(QStringView headerText, QStringView rightText, QStringView leftText);

// Why a datagram was refused, for the traffic monitor's counts.
enum class Refusal { None, NotEfp1, NoSections, TooLong };

// A received datagram as a record, when it is an EFP1 message: characters 2 to 5 "EFP1", at
// least one "%", and no section longer than the longest the protocol walks (32,767 characters).
struct Accepted {
    std::optional<CyranoRecord> Record;
    Refusal Why = Refusal::None;
};
Accepted AcceptDatagram(const QByteArray& datagram);

inline constexpr int kMaxSectionChars = 32767;

}  // namespace kaq::link
