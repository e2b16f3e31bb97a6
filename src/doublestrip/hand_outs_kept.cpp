#include "doublestrip/hand_outs_kept.h"

namespace kaq::doublestrip {
namespace {

const QString kHandOut = QStringLiteral("HandOut");
const QString kTaken = QStringLiteral("Taken");
// "HandOut", the token, the partner, four numbers and the two fencers' eight texts each.
constexpr int kHandOutFields = 7 + 16;

QString Line(const QStringList& fields) {
    QString line(QLatin1Char('|'));
    for (const QString& field : fields) line += FieldText(field) + QLatin1Char('|');
    return line;
}

QStringList BlockFields(const FencerBlock& b) {
    return {b.DisplayName, b.LastName, b.FirstName, b.MiddleName, b.ClubName, b.ClubAbbrev, b.CountryCode, b.FlagName};
}

FencerBlock BlockAt(const QStringList& f, int at) {
    return {f[at], f[at + 1], f[at + 2], f[at + 3], f[at + 4], f[at + 5], f[at + 6], f[at + 7]};
}

std::optional<int> Number(const QString& text, int low, int high) {
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < low || value > high || text != QString::number(value)) return std::nullopt;
    return value;
}

std::optional<HandOut> ReadHandOut(const QStringList& f) {
    if (f.size() != kHandOutFields || f[1].isEmpty()) return std::nullopt;
    const auto bout = Number(f[3], 1, 120);
    const auto table = Number(f[4], 0, 16);
    const auto right = Number(f[5], 1, 16);
    const auto left = Number(f[6], 1, 16);
    if (!bout || !table || !right || !left || (*table != 0 && *table != 8 && *table != 16)) return std::nullopt;
    return HandOut{f[1], f[2], *bout, *table, *right, *left, BlockAt(f, 7), BlockAt(f, 15)};
}

}  // namespace

QStringList EncodeHandOuts(const HandOutsKept& kept) {
    QStringList lines;
    for (const HandOut& h : kept.Open)
        lines << Line(QStringList{kHandOut, h.Token, h.Partner, QString::number(h.Bout), QString::number(h.TableSize),
                                  QString::number(h.Right), QString::number(h.Left)} +
                      BlockFields(h.RightFencer) + BlockFields(h.LeftFencer));
    if (!kept.Taken.isEmpty()) lines << Line(QStringList{kTaken} + kept.Taken);
    return lines;
}

std::optional<HandOutsKept> DecodeHandOuts(const QStringList& lines) {
    HandOutsKept kept;
    for (const QString& line : lines) {
        if (!line.startsWith(QLatin1Char('|')) || !line.endsWith(QLatin1Char('|'))) return std::nullopt;
        const QStringList f = SplitFields(line);
        if (f.value(0) == kHandOut) {
            const std::optional<HandOut> h = ReadHandOut(f);
            if (!h) return std::nullopt;
            kept.Open.push_back(*h);
        } else if (f.value(0) == kTaken && kept.Taken.isEmpty()) {
            kept.Taken = f.mid(1);
            if (kept.Taken.isEmpty() || kept.Taken.contains(QString())) return std::nullopt;
        } else {
            return std::nullopt;
        }
    }
    return kept;
}

}  // namespace kaq::doublestrip
