#pragma once
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <variant>

#include "core/kaq_state.h"
#include "core/vocabulary.h"

// The messages two strips exchange over their connection. Four kinds are what every peer reads:
// "DSToDo" (master to partner: fence this bout), "DSDone" (partner to master: its result), "DSStop"
// (master: the hand-out ends) and "DSAck" (partner: the stop is taken). A message is "|"-framed
// fields, the first "KAQDS", the second the kind; every field, the last one too, ends with "|".
// Nothing is escaped, so a "|" inside a text becomes a blank before it is sent.
//
// A peer may read only those four, exactly: it leaves text without a tag it reads pending, and
// once a tag comes it cuts the fields of that kind from the first character of all it holds and
// discards the rest. So more than the four goes only where such a reader discards it, in the same
// write right after a message of the four: "DSMaster" after a "DSToDo" (the master names itself and
// says where the bout lies on its strip) and "DSPartner" after a "DSDone" (the partner names itself
// and the result it follows). Either shows that its sender reads more, and only to a peer that has
// shown it does a strip send what the four do not hold: the master's answer for a result ("DSAck"
// of the "DSDone"; a "DSAck" of "DSHasBout", the master having recorded that bout before; or a
// "DSStop" refusing a result kept from a lost link). An earlier version also
// sends "DSAlive" (it is still there) and "DSMaster" on their own; they are read, and show as much.
namespace kaq::doublestrip {

inline const QString kTag = QStringLiteral("KAQDS");
inline const QString kToDo = QStringLiteral("DSToDo");
inline const QString kDone = QStringLiteral("DSDone");
inline const QString kStop = QStringLiteral("DSStop");
inline const QString kAck = QStringLiteral("DSAck");
inline const QString kMaster = QStringLiteral("DSMaster");
inline const QString kPartner = QStringLiteral("DSPartner");
inline const QString kAlive = QStringLiteral("DSAlive");
// What a master's "DSAck" of a partner's kept result says when it recorded the bout before.
inline const QString kHasBout = QStringLiteral("DSHasBout");
// The token of a "DSMaster" that no hand-out follows.
inline const QString kNoHandOut = QStringLiteral("-");

// Fields of each kind, "KAQDS" and the kind included; 0 for a kind that does not exist.
int FieldCount(QStringView kind);
// The same for a kind still in the bytes it arrived in: the kinds are ASCII words, and no other
// byte decodes to an ASCII character, so nothing needs decoding to be told apart.
int FieldCountOfBytes(QByteArrayView kind);

// The first field of a message text: from its second character up to the next "|".
QString DSField(const QString& message);
// Every field of `message` in order (fields are what lies between two bars).
QStringList SplitFields(const QString& message);

// A text as it may travel inside one field.
QString FieldText(const QString& text);

// "foil", "epee", "saber"; nothing for any other word.
QString WeaponWord(Weapon weapon);
std::optional<Weapon> WeaponFromWord(const QString& word);

// A fresh hand-out token: a random number in [0, 1) in the short single-precision text form.
QString DSToken();

// The eight texts of one fencer in a "DSToDo".
struct FencerBlock {
    QString DisplayName, LastName, FirstName, MiddleName, ClubName, ClubAbbrev, CountryCode, FlagName;
    static FencerBlock Of(const FencerRecord& fencer);
    bool operator==(const FencerBlock&) const = default;
};

struct ToDoMessage {
    QString Master;
    QString Target;
    QString WeaponWord;  // as sent; a word other than the three keeps the partner's weapon
    int BoutType = 0;
    FencerBlock Right;
    FencerBlock Left;
    QString Token;
    bool operator==(const ToDoMessage&) const = default;
};

// One side of a result: fencer 1 is the right fencer of the served bout, fencer 2 the left.
struct ResultSide {
    QString DisplayName, LastName, FirstName, MiddleName;
    int Score = 0;
    bool BlackCard = false;
    bool Withdrawn = false;
    bool Won = false;
    bool operator==(const ResultSide&) const = default;
};

struct DoneMessage {
    QString Partner;
    QString Master;
    int BoutType = 0;
    ResultSide Right;
    ResultSide Left;
    QString Token;
    bool operator==(const DoneMessage&) const = default;
};

struct StopMessage {
    QString Target;
    QString Token;
    bool operator==(const StopMessage&) const = default;
};

struct AckMessage {
    QString Kind;  // the kind acknowledged ("DSStop")
    QString Token;
    bool operator==(const AckMessage&) const = default;
};

// The master names itself on the link; with a hand-out following (`Token`), it says where that
// bout lies on the master: its tableau ("T8", "T16"; empty in a pool) and its bout there (the
// tableau's bout, or the pool's row).
struct MasterMessage {
    QString Master;
    QString Target;
    QString Tableau;
    int Bout = 0;
    QString Token = kNoHandOut;
    bool operator==(const MasterMessage&) const = default;
};

// The partner names itself after the result of hand-out `Token`: it reads its master's answer.
struct PartnerMessage {
    QString Partner;
    QString Token;
    bool operator==(const PartnerMessage&) const = default;
};

// An earlier version's sign that a strip is still there.
struct AliveMessage {
    QString Strip;
    bool operator==(const AliveMessage&) const = default;
};

using Message =
    std::variant<ToDoMessage, DoneMessage, StopMessage, AckMessage, MasterMessage, PartnerMessage, AliveMessage>;

// Whether `message` is one that only a peer reading more than the four kinds sends.
bool ShowsItReadsMore(const Message& message);

QString BuildDSToDoMessage(const ToDoMessage& m);
QString BuildDSDoneMessage(const DoneMessage& m);
QString BuildDSStopMessage(const QString& target, const QString& token);
QString BuildDSAckMessage(const QString& kind, const QString& token);
QString BuildDSMasterMessage(const MasterMessage& m);
QString BuildDSPartnerMessage(const PartnerMessage& m);

// A whole message text read back, checked field by field: the tag, the kind and its field count,
// the fixed words, a numeric bout type, numeric scores, "True"/"False" flags and not both fencers
// winning. Nothing for anything else.
std::optional<Message> ParseMessage(const QString& text);

}  // namespace kaq::doublestrip
