#pragma once
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <variant>

#include "core/kaq_state.h"
#include "core/vocabulary.h"

// The messages two strips exchange over their connection: "DSToDo" (master to partner: fence this
// bout), "DSDone" (partner to master: its result), "DSStop" (master: the hand-out ends), "DSAck"
// (the stop, or the result, is taken), "DSMaster" (master: who it is, first on each link and
// before each hand-out, and where the hand-out's bout lies on its strip) and "DSAlive" (either
// side: it is still there; see keep_alive.h). A strip of an earlier version passes over the last
// two. A message is "|"-framed fields, the first "KAQDS", the second the kind;
// every field, the last one too, ends with "|". Nothing is escaped, so a "|" inside a text becomes
// a blank before it is sent.
namespace kaq::doublestrip {

inline const QString kTag = QStringLiteral("KAQDS");
inline const QString kToDo = QStringLiteral("DSToDo");
inline const QString kDone = QStringLiteral("DSDone");
inline const QString kStop = QStringLiteral("DSStop");
inline const QString kAck = QStringLiteral("DSAck");
inline const QString kMaster = QStringLiteral("DSMaster");
inline const QString kAlive = QStringLiteral("DSAlive");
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

// Either side says it is still there.
struct AliveMessage {
    QString Strip;
    bool operator==(const AliveMessage&) const = default;
};

using Message = std::variant<ToDoMessage, DoneMessage, StopMessage, AckMessage, MasterMessage, AliveMessage>;

QString BuildDSToDoMessage(const ToDoMessage& m);
QString BuildDSDoneMessage(const DoneMessage& m);
QString BuildDSStopMessage(const QString& target, const QString& token);
QString BuildDSAckMessage(const QString& kind, const QString& token);
QString BuildDSMasterMessage(const MasterMessage& m);
QString BuildDSAliveMessage(const QString& strip);

// A whole message text read back, checked field by field: the tag, the kind and its field count,
// the fixed words, a numeric bout type, numeric scores, "True"/"False" flags and not both fencers
// winning. Nothing for anything else.
std::optional<Message> ParseMessage(const QString& text);

}  // namespace kaq::doublestrip
