#pragma once
#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <vector>

#include "doublestrip/ds_messages.h"

// What a master strip keeps of its hand-outs through a restart, as lines of the saved status: each
// hand-out whose result a partner may still bring (the bout out when the status was saved, and
// those a link lost), the hand-outs whose result it took, so that a result sent again is answered
// as taken rather than refused, and the hand-outs whose bout it has recorded while their partner
// may still keep a result of them (its acknowledgement went with a link lost before the partner's
// host had it, or the bout was decided here), so that the partner is told it already has the bout,
// the competition over or not.
namespace kaq::doublestrip {

// A partner strip: the name it gave and the host it was linked on (empty when not known, as a
// status of an earlier version kept none). The host is what it is known by.
struct PartnerAt {
    QString Name;
    QString Host;
    bool operator==(const PartnerAt&) const = default;
};

// One hand-out: its token, the strip it went to, where its result goes (the pool's row from 1 or
// the tableau's bout, with the tableau's size, 0 in a pool), its two fencers by number and as the
// partner read them, and the partner's host.
struct HandOut {
    QString Token;
    QString Partner;
    int Bout = 0;
    int TableSize = 0;
    int Right = 0;
    int Left = 0;
    FencerBlock RightFencer;
    FencerBlock LeftFencer;
    QString Host;
    bool operator==(const HandOut&) const = default;
};

struct HandOutsKept {
    std::vector<HandOut> Open;
    QStringList Taken;                  // tokens
    std::map<QString, PartnerAt> Owed;  // token: the partner it went to
    bool Empty() const { return Open.empty() && Taken.isEmpty() && Owed.empty(); }
    bool operator==(const HandOutsKept&) const = default;
};

// A line of kind `kind` holding `fields` with a check of them: a byte changed anywhere in them
// changes the check. The kinds earlier versions read (the hand-outs, the taken tokens, the answers
// owed, a further result kept) check their fields only, as those versions check them.
QString CheckedLine(const QString& kind, const QStringList& fields);
// The fields of such a line, its kind first and its check taken off; nothing when the line is not
// one or its check does not match. A line of an earlier version has no check: `checkNeeded` says
// whether that is taken.
std::optional<QStringList> CheckedFields(const QString& line, bool checkNeeded);
// The same for every kind added since, whose check covers its kind too: a line whose kind a reader
// does not know is then a later version's when its check matches, and damaged when it does not.
QString KindCheckedLine(const QString& kind, const QStringList& fields);
std::optional<QStringList> KindCheckedFields(const QString& line);

// One line per open hand-out, one of the taken tokens, one of the owed answers (each partner and
// its token in turn) and one of the partners' hosts (each token and its partner's host, where
// known); none when nothing is kept. Each line carries a check of its fields, as the names in it
// can be checked against nothing else.
QStringList EncodeHandOuts(const HandOutsKept& kept);
// Nothing when a line does not read as one of those, or its check does not match (a hand-out's or
// the taken tokens' line of an earlier version has none), or a host is of no hand-out kept.
std::optional<HandOutsKept> DecodeHandOuts(const QStringList& lines);
// A host as the status keeps it: a dotted IPv4 address.
bool IsHost(const QString& text);
// Whether lines of kind `kind` are the hand-outs'.
bool IsHandOutsKind(const QString& kind);

}  // namespace kaq::doublestrip
