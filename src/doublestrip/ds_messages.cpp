#include "doublestrip/ds_messages.h"

#include <QRandomGenerator>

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
constexpr KindFields kKindFields[] = {{"DSToDo", 25}, {"DSDone", 24}, {"DSStop", 4}, {"DSAck", 4}};

class Writer {
public:
    explicit Writer(const QString& kind) : text_(QLatin1Char('|') + kTag + QLatin1Char('|') + kind + QLatin1Char('|')) {}
    Writer& operator<<(const QString& field) {
        text_ += FieldText(field) + QLatin1Char('|');
        return *this;
    }
    Writer& operator<<(int number) { return *this << QString::number(number); }
    Writer& Flag(bool on) { return *this << (on ? kTrue : kFalse); }
    QString Text() const { return text_; }

private:
    QString text_;
};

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
    std::array<QStringView, kMaxFields> At;
    int Size = 0;
    const QStringView& operator[](int i) const { return At[static_cast<std::size_t>(i)]; }
};

// The fields between the bars of `body`; nothing when there are more than any kind has.
std::optional<Fields> SplitBody(QStringView body) {
    Fields f;
    qsizetype start = 0;
    for (;;) {
        if (f.Size == kMaxFields) return std::nullopt;
        const qsizetype bar = body.indexOf(QLatin1Char('|'), start);
        f.At[static_cast<std::size_t>(f.Size++)] = bar < 0 ? body.sliced(start) : body.sliced(start, bar - start);
        if (bar < 0) return f;
        start = bar + 1;
    }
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
    return ResultSide{f[at].toString(), f[at + 1].toString(), f[at + 2].toString(), f[at + 3].toString(),
                      *score, *black, *withdrawn, *won};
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

std::optional<Message> ParseMessage(const QString& text) {
    // A lone bar holds no field at all.
    if (text.size() < 2 || !text.startsWith(QLatin1Char('|')) || !text.endsWith(QLatin1Char('|'))) return std::nullopt;
    const std::optional<Fields> split = SplitBody(QStringView(text).sliced(1, text.size() - 2));
    if (!split) return std::nullopt;
    const Fields& f = *split;
    if (f.Size < 2 || f[0] != kTag || f.Size != FieldCount(f[1])) return std::nullopt;
    const QStringView kind = f[1];
    // Every kind ends with the hand-out token, and the master never makes an empty one.
    if (f[f.Size - 1].isEmpty()) return std::nullopt;
    if (kind == kToDo) {
        const auto type = Number(f[5], 0, 99);
        if (!type || f[6] != kRightId || f[15] != kLeftId) return std::nullopt;
        return ToDoMessage{f[2].toString(), f[3].toString(), f[4].toString(), *type, BlockAt(f, 7), BlockAt(f, 16),
                           f[24].toString()};
    }
    if (kind == kDone) {
        const auto type = Number(f[4], 0, 99);
        const auto right = SideAt(f, 6);
        const auto left = SideAt(f, 15);
        if (!type || f[5] != kRightId || f[14] != kLeftId || !right || !left) return std::nullopt;
        if (right->Won && left->Won) return std::nullopt;
        return DoneMessage{f[2].toString(), f[3].toString(), *type, *right, *left, f[23].toString()};
    }
    if (kind == kStop) return StopMessage{f[2].toString(), f[3].toString()};
    return AckMessage{f[2].toString(), f[3].toString()};
}

}  // namespace kaq::doublestrip
