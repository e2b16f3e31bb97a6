#include "doublestrip/ds_messages.h"

#include <QRandomGenerator>
#include <algorithm>
#include <charconv>

#include "platform/untraced.h"

namespace kaq::doublestrip {
namespace {

const QString kRightId = QStringLiteral("RtFencerID");
const QString kLeftId = QStringLiteral("LtFencerID");
const QString kTrue = QStringLiteral("True");
const QString kFalse = QStringLiteral("False");

struct KindFields {
    const char* Kind;
    int Fields;
};
// Each kind's fields, "KAQDS" and the kind included.
constexpr KindFields kKindFields[] = {{"DSToDo", 25},  {"DSDone", 24},   {"DSStop", 4}, {"DSAck", 4},
                                      {"DSMaster", 7}, {"DSPartner", 4}, {"DSAlive", 3}};

// A message's text made in one piece: its fields are gathered first, so that the text is sized
// once and written without growing. Numbers are written into the writer's own room.
class Writer {
public:
    explicit Writer(QStringView kind) { *this << kTag << kind; }
    Writer& operator<<(QStringView field) {
        fields_[count_++] = field;
        return *this;
    }
    Writer& operator<<(int number) {
        char16_t* units = numbers_[numberCount_++];
        char digits[kNumberRoom];
        const qsizetype length = std::to_chars(digits, digits + kNumberRoom, number).ptr - digits;
        std::copy_n(digits, length, units);
        return *this << QStringView(units, length);
    }
    Writer& Flag(bool on) { return *this << (on ? kTrue : kFalse); }
    QString Text() const;

private:
    static constexpr int kMaxFields = 25;
    // A result has three numbers (the bout type and two scores); an int is at most 11 characters.
    static constexpr int kMaxNumbers = 3;
    static constexpr int kNumberRoom = 11;

    QStringView fields_[kMaxFields];
    int count_ = 0;
    char16_t numbers_[kMaxNumbers][kNumberRoom];
    int numberCount_ = 0;
};

// A field as it travels, a bar in it as a blank (nothing is escaped): a copy, whose compares
// say nothing about what is read.
KAQ_UNTRACED char16_t* CopyField(QStringView field, char16_t* to) {
    const char16_t* from = field.utf16();
    for (qsizetype i = 0; i < field.size(); ++i) to[i] = from[i] == u'|' ? u' ' : from[i];
    return to + field.size();
}

// The same steps for every message of a kind: a block copy of its fields.
KAQ_UNTRACED QString Writer::Text() const {
    qsizetype size = 1;
    for (int i = 0; i < count_; ++i) size += fields_[i].size() + 1;
    QString text(size, Qt::Uninitialized);
    char16_t* to = reinterpret_cast<char16_t*>(text.data());
    *to++ = u'|';
    for (int i = 0; i < count_; ++i) {
        to = CopyField(fields_[i], to);
        *to++ = u'|';
    }
    return text;
}

std::optional<int> Number(QStringView text, int low, int high) {
    if (text.isEmpty()) return std::nullopt;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (!text[i].isDigit() && !(i == 0 && text[i] == QLatin1Char('-') && text.size() > 1)) return std::nullopt;
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < low || value > high) return std::nullopt;
    return value;
}

std::optional<bool> Flag(QStringView text) {
    if (text == kTrue) return true;
    if (text == kFalse) return false;
    return std::nullopt;
}

// A message's fields, seen in its text: only those a message keeps are copied out. No kind has
// more than kMaxFields, so a text with more is refused before anything is kept.
constexpr int kMaxFields = 25;
struct Fields {
    QStringView At[kMaxFields];
    int Size = 0;
    // Always inline: asked for every field, and a call of its own under a checking build.
    [[gnu::always_inline]] QStringView operator[](int i) const { return At[i]; }
};

// Fills `f` with the fields between the bars of `body`; false when there are more than any kind
// has.
bool SplitBody(QStringView body, Fields& f) {
    const QChar* data = body.data();
    qsizetype start = 0;
    for (qsizetype bar; (bar = body.indexOf(QLatin1Char('|'), start)) >= 0; start = bar + 1) {
        // Room is left for the field after the last bar.
        if (f.Size == kMaxFields - 1) return false;
        f.At[f.Size++] = QStringView(data + start, bar - start);
    }
    f.At[f.Size++] = QStringView(data + start, body.size() - start);
    return true;
}

// Fields from position `at` (0-based into the list) as one fencer block.
FencerBlock BlockAt(const Fields& f, int at) {
    return {f[at].toString(),     f[at + 1].toString(), f[at + 2].toString(), f[at + 3].toString(),
            f[at + 4].toString(), f[at + 5].toString(), f[at + 6].toString(), f[at + 7].toString()};
}

std::optional<ResultSide> SideAt(const Fields& f, int at) {
    const auto score = Number(f[at + 4], -32768, 32767);
    const auto black = Flag(f[at + 5]);
    const auto withdrawn = Flag(f[at + 6]);
    const auto won = Flag(f[at + 7]);
    if (!score || !black || !withdrawn || !won) return std::nullopt;
    return ResultSide{f[at].toString(),
                      f[at + 1].toString(),
                      f[at + 2].toString(),
                      f[at + 3].toString(),
                      *score,
                      *black,
                      *withdrawn,
                      *won};
}

}  // namespace

int FieldCount(QStringView kind) {
    for (const KindFields& k : kKindFields)
        if (kind == QLatin1StringView(k.Kind)) return k.Fields;
    return 0;
}

int FieldCountOfBytes(QByteArrayView kind) {
    for (const KindFields& k : kKindFields)
        if (kind == k.Kind) return k.Fields;
    return 0;
}

QString DSField(const QString& message) {
    const qsizetype end = message.indexOf(QLatin1Char('|'), 1);
    return end < 0 ? message.mid(1) : message.mid(1, end - 1);
}

QStringList SplitFields(const QString& message) {
    QStringList fields;
    QString rest = message;
    while (rest.startsWith(QLatin1Char('|')) && rest.indexOf(QLatin1Char('|'), 1) > 0) {
        const QString field = DSField(rest);
        fields << field;
        rest = rest.mid(field.size() + 1);
    }
    return fields;
}

QString FieldText(const QString& text) {
    QString clean = text;
    clean.replace(QLatin1Char('|'), QStringLiteral(" "));
    return clean;
}

QString WeaponWord(Weapon weapon) {
    switch (weapon) {
    case Weapon::Foil: return QStringLiteral("foil");
    case Weapon::Epee: return QStringLiteral("epee");
    case Weapon::Sabre: return QStringLiteral("saber");
    }
    return {};
}

std::optional<Weapon> WeaponFromWord(const QString& word) {
    for (Weapon w : {Weapon::Foil, Weapon::Epee, Weapon::Sabre})
        if (word == WeaponWord(w)) return w;
    return std::nullopt;
}

QString DSToken() {
    const float draw = static_cast<float>(QRandomGenerator::global()->generateDouble());
    return QString::number(static_cast<double>(draw < 1.0F ? draw : 0.0F), 'g', 7);
}

FencerBlock FencerBlock::Of(const FencerRecord& f) {
    return {f.DisplayName, f.LastName, f.FirstName, f.MiddleName, f.ClubName, f.ClubAbbrev, f.CountryCode, f.FlagName};
}

QString BuildDSToDoMessage(const ToDoMessage& m) {
    Writer w(kToDo);
    w << m.Master << m.Target << m.WeaponWord << m.BoutType << kRightId;
    for (const FencerBlock* b : {&m.Right, &m.Left}) {
        if (b == &m.Left) w << kLeftId;
        w << b->DisplayName << b->LastName << b->FirstName << b->MiddleName << b->ClubName << b->ClubAbbrev
          << b->CountryCode << b->FlagName;
    }
    w << m.Token;
    return w.Text();
}

QString BuildDSDoneMessage(const DoneMessage& m) {
    Writer w(kDone);
    w << m.Partner << m.Master << m.BoutType << kRightId;
    for (const ResultSide* s : {&m.Right, &m.Left}) {
        if (s == &m.Left) w << kLeftId;
        w << s->DisplayName << s->LastName << s->FirstName << s->MiddleName << s->Score;
        w.Flag(s->BlackCard).Flag(s->Withdrawn).Flag(s->Won);
    }
    w << m.Token;
    return w.Text();
}

QString BuildDSStopMessage(const QString& target, const QString& token) {
    return (Writer(kStop) << target << token).Text();
}

QString BuildDSAckMessage(const QString& kind, const QString& token) {
    return (Writer(kAck) << kind << token).Text();
}

QString BuildDSMasterMessage(const MasterMessage& m) {
    return (Writer(kMaster) << m.Master << m.Target << m.Tableau << m.Bout << m.Token).Text();
}

QString BuildDSPartnerMessage(const PartnerMessage& m) {
    return (Writer(kPartner) << m.Partner << m.Token).Text();
}

bool ShowsItReadsMore(const Message& message) {
    return std::holds_alternative<MasterMessage>(message) || std::holds_alternative<PartnerMessage>(message) ||
           std::holds_alternative<AliveMessage>(message);
}

std::optional<Message> ParseMessage(const QString& text) {
    // A lone bar holds no field at all.
    if (text.size() < 2 || !text.startsWith(QLatin1Char('|')) || !text.endsWith(QLatin1Char('|'))) return std::nullopt;
    Fields f;
    if (!SplitBody(QStringView(text).sliced(1, text.size() - 2), f)) return std::nullopt;
    if (f.Size < 2 || f[0] != kTag || f.Size != FieldCount(f[1])) return std::nullopt;
    const QStringView kind = f[1];
    // Every kind ends with the hand-out token, which the master never makes empty, or (an earlier
    // version's sign of life) with a strip's name.
    if (f[f.Size - 1].isEmpty()) return std::nullopt;
    if (kind == kToDo) {
        const auto type = Number(f[5], 0, 99);
        if (!type || f[6] != kRightId || f[15] != kLeftId) return std::nullopt;
        return ToDoMessage{f[2].toString(), f[3].toString(), f[4].toString(), *type,
                           BlockAt(f, 7),   BlockAt(f, 16),  f[24].toString()};
    }
    if (kind == kDone) {
        const auto type = Number(f[4], 0, 99);
        const auto right = SideAt(f, 6);
        const auto left = SideAt(f, 15);
        if (!type || f[5] != kRightId || f[14] != kLeftId || !right || !left) return std::nullopt;
        return DoneMessage{f[2].toString(), f[3].toString(), *type, *right, *left, f[23].toString()};
    }
    if (kind == kStop) return StopMessage{f[2].toString(), f[3].toString()};
    if (kind == kMaster) {
        const auto bout = Number(f[5], 0, 120);
        if (!bout || f[2].isEmpty()) return std::nullopt;
        return MasterMessage{f[2].toString(), f[3].toString(), f[4].toString(), *bout, f[6].toString()};
    }
    if (kind == kPartner) return PartnerMessage{f[2].toString(), f[3].toString()};
    if (kind == kAlive) return AliveMessage{f[2].toString()};
    return AckMessage{f[2].toString(), f[3].toString()};
}

}  // namespace kaq::doublestrip
