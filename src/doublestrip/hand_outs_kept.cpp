/*
 * Turns the hand-outs a master strip remembers into lines of text and back, each written line
 * carrying a checksum of its fields. EncodeHandOuts writes hand-outs, taken tokens, owed answers
 * and hosts as separate kinds of line. DecodeHandOuts checks and reads each line by its kind, and
 * joins the hosts to their hand-outs by token once all lines are read. Reading is all or nothing:
 * one bad line refuses the whole set.
 */
#include "doublestrip/hand_outs_kept.h"

#include <QHostAddress>
#include <algorithm>

#include "platform/cp1252.h"

namespace kaq::doublestrip {
namespace {

// These words are both written into the saved lines and compared when reading, so changing one
// makes lines already saved unreadable.
const QString kHandOut = QStringLiteral("HandOut");
const QString kTaken = QStringLiteral("Taken");
const QString kOwed = QStringLiteral("Owed");
const QString kHosts = QStringLiteral("Hosts");
// "HandOut", the token, the partner, four numbers and the two fencers' eight texts each.
constexpr int kHandOutFields = 7 + 16;
// The check of a line's fields stands right after its kind; no token starts with it.
const QChar kCheckMark = QLatin1Char('#');

QString Line(const QStringList& fields) {
    QString line(QLatin1Char('|'));
    for (const QString& field : fields) line += FieldText(field) + QLatin1Char('|');
    return line;
}

// The check of `fields` as the status stores them: a byte changed anywhere in them changes it.
QString Check(const QStringList& fields) {
    // The bars are part of the checked bytes, so text moved from one field to its neighbour
    // changes them too. The result is padded to four hex digits: a checksum of 0x2f is stored as
    // "#002f".
    const QByteArray bytes = platform::ToCp1252(Line(fields));
    return kCheckMark + QStringLiteral("%1").arg(qChecksum(bytes), 4, 16, QLatin1Char('0'));
}

// BlockAt reads the eight texts back by position, so the order here and there must stay the same.
QStringList BlockFields(const FencerBlock& b) {
    return {b.DisplayName, b.LastName, b.FirstName, b.MiddleName, b.ClubName, b.ClubAbbrev, b.CountryCode, b.FlagName};
}

FencerBlock BlockAt(const QStringList& f, int at) {
    return {f[at], f[at + 1], f[at + 2], f[at + 3], f[at + 4], f[at + 5], f[at + 6], f[at + 7]};
}

std::optional<int> Number(const QString& text, int low, int high) {
    bool ok = false;
    const int value = text.toInt(&ok);
    // Comparing with the number written out again lets only one spelling through: "7" is taken,
    // "07" and "+7" are not.
    if (!ok || value < low || value > high || text != QString::number(value)) return std::nullopt;
    return value;
}

// A hand-out's token as the master draws it: a number from 0 up to 1.
bool IsToken(const QString& text) {
    bool ok = false;
    const double value = text.toDouble(&ok);
    // "0" passes and "1" does not; a text read as NaN fails too, as both compares are false for
    // it.
    return ok && value >= 0 && value < 1;
}

std::optional<HandOut> ReadHandOut(const QStringList& f) {
    // The exact count comes first because everything below indexes without checking: the blocks
    // take fields 7 to 14 and 15 to 22 of the 23.
    if (f.size() != kHandOutFields || !IsToken(f[1])) return std::nullopt;
    const auto bout = Number(f[3], 1, 120);
    const auto table = Number(f[4], 0, 16);
    const auto right = Number(f[5], 1, 16);
    const auto left = Number(f[6], 1, 16);
    // A table of 12 lies within the range above but is refused here, as only 0, 8 and 16 are sizes
    // a hand-out can have. The host stays empty until DecodeHandOuts fills it.
    if (!bout || !table || !right || !left || (*table != 0 && *table != 8 && *table != 16)) return std::nullopt;
    return HandOut{f[1], f[2], *bout, *table, *right, *left, BlockAt(f, 7), BlockAt(f, 15)};
}

}  // namespace

QString CheckedLine(const QString& kind, const QStringList& fields) {
    QStringList clean;
    // The check is made over the fields as FieldText leaves them, since those are what a reader
    // gets back to check.
    for (const QString& field : fields) clean << FieldText(field);
    return Line(QStringList{kind, Check(clean)} + clean);
}

QString KindCheckedLine(const QString& kind, const QStringList& fields) {
    QStringList clean;
    for (const QString& field : fields) clean << FieldText(field);
    // The kind goes into the check as its first field, which KindCheckedFields mirrors by checking
    // all that is left once the check is taken off.
    return Line(QStringList{kind, Check(QStringList{kind} + clean)} + clean);
}

std::optional<QStringList> KindCheckedFields(const QString& line) {
    if (!line.startsWith(QLatin1Char('|')) || !line.endsWith(QLatin1Char('|'))) return std::nullopt;
    QStringList fields = SplitFields(line);
    // value() gives an empty text when the line has no second field, so a line that short is
    // refused instead of read out of range.
    if (!fields.value(1).startsWith(kCheckMark)) return std::nullopt;
    const QString check = fields.takeAt(1);
    if (check != Check(fields)) return std::nullopt;
    return fields;
}

std::optional<QStringList> CheckedFields(const QString& line, bool checkNeeded) {
    if (!line.startsWith(QLatin1Char('|')) || !line.endsWith(QLatin1Char('|'))) return std::nullopt;
    QStringList fields = SplitFields(line);
    if (!fields.value(1).startsWith(kCheckMark)) {
        if (checkNeeded) return std::nullopt;
        return fields;
    }
    const QString check = fields.takeAt(1);
    // mid(1) leaves the kind out, as CheckedLine does. A line made by KindCheckedLine would
    // therefore not match here, and the two pairs of functions must not be mixed.
    if (check != Check(fields.mid(1))) return std::nullopt;
    return fields;
}

QStringList EncodeHandOuts(const HandOutsKept& kept) {
    QStringList lines;
    for (const HandOut& h : kept.Open)
        lines << CheckedLine(kHandOut,
                             QStringList{h.Token, h.Partner, QString::number(h.Bout), QString::number(h.TableSize),
                                         QString::number(h.Right), QString::number(h.Left)} +
                                 BlockFields(h.RightFencer) + BlockFields(h.LeftFencer));
    // An empty list gets no line at all; the reader refuses a line of this kind that holds no
    // token.
    if (!kept.Taken.isEmpty()) lines << CheckedLine(kTaken, kept.Taken);
    if (!kept.Owed.empty()) {
        QStringList owed;
        // The name comes before its token here, while the hosts' line puts the token first;
        // DecodeHandOuts relies on both orders.
        for (const auto& [token, partner] : kept.Owed) owed << partner.Name << token;
        lines << CheckedLine(kOwed, owed);
    }
    // A line of its own, so that the hand-outs' and owed answers' lines read as earlier versions
    // wrote them.
    QStringList hosts;
    for (const HandOut& h : kept.Open)
        if (!h.Host.isEmpty()) hosts << h.Token << h.Host;
    for (const auto& [token, partner] : kept.Owed)
        if (!partner.Host.isEmpty()) hosts << token << partner.Host;
    if (!hosts.isEmpty()) lines << KindCheckedLine(kHosts, hosts);
    return lines;
}

bool IsHost(const QString& text) {
    // Writing the parsed address out again and comparing refuses any other spelling of the same
    // host, so hosts can be compared as plain text. An empty text has no IPv4 protocol and is
    // refused.
    const QHostAddress host(text);
    return host.protocol() == QAbstractSocket::IPv4Protocol && host.toString() == text;
}

// The same four kinds DecodeHandOuts accepts; a kind added there has to be added here as well.
bool IsHandOutsKind(const QString& kind) {
    return kind == kHandOut || kind == kTaken || kind == kOwed || kind == kHosts;
}

std::optional<HandOutsKept> DecodeHandOuts(const QStringList& lines) {
    HandOutsKept kept;
    // Held back until the loop ends, so that the hosts' line may stand before the lines it refers
    // to.
    std::optional<QStringList> hosts;
    for (const QString& line : lines) {
        const std::optional<QStringList> checked =
            DSField(line) == kHosts ? KindCheckedFields(line) : CheckedFields(line, false);
        if (!checked) return std::nullopt;
        const QStringList& f = *checked;
        if (f.value(0) == kHandOut) {
            const std::optional<HandOut> h = ReadHandOut(f);
            if (!h) return std::nullopt;
            kept.Open.push_back(*h);
        } else if (f.value(0) == kTaken && kept.Taken.isEmpty()) {
            kept.Taken = f.mid(1);
            // Refusing an empty list also keeps the test above sound: once a line of this kind is
            // read, Taken is not empty, and a second one falls through to the refusal at the end.
            if (kept.Taken.isEmpty() || !std::all_of(kept.Taken.begin(), kept.Taken.end(), IsToken))
                return std::nullopt;
        } else if (f.value(0) == kOwed && kept.Owed.empty()) {
            // No earlier version wrote such a line: it has its check.
            if (!CheckedFields(line, true) || f.size() < 3 || f.size() % 2 == 0) return std::nullopt;
            // The odd size means whole pairs after the kind: with five fields, the pairs are 1 and
            // 2, then 3 and 4. A token met twice is refused rather than overwriting the first
            // partner.
            for (qsizetype i = 1; i + 1 < f.size(); i += 2) {
                if (f[i].isEmpty() || !IsToken(f[i + 1]) || kept.Owed.contains(f[i + 1])) return std::nullopt;
                kept.Owed[f[i + 1]] = {f[i], {}};
            }
        } else if (f.value(0) == kHosts && !hosts && f.size() >= 3 && f.size() % 2 == 1) {
            hosts = f.mid(1);
        } else {
            // Reached by an unknown kind, by a second line of a kind allowed once, and by a hosts'
            // line with half a pair.
            return std::nullopt;
        }
    }
    // Each host is of a hand-out or an answer owed kept beside it, once.
    for (qsizetype i = 0; hosts && i + 1 < hosts->size(); i += 2) {
        const QString& token = hosts->at(i);
        const QString& host = hosts->at(i + 1);
        if (!IsHost(host)) return std::nullopt;
        const auto open =
            std::find_if(kept.Open.begin(), kept.Open.end(), [&](const HandOut& h) { return h.Token == token; });
        // Owed is indexed only after contains() has found the token, as [] would otherwise add an
        // entry for an unknown one.
        QString* at = open != kept.Open.end()     ? &open->Host
                      : kept.Owed.contains(token) ? &kept.Owed[token].Host
                                                  : nullptr;
        // A host already filled in means the token was named twice.
        if (!at || !at->isEmpty()) return std::nullopt;
        *at = host;
    }
    // No lines at all give an empty result, which differs from the nothing returned for a bad
    // line.
    return kept;
}

}  // namespace kaq::doublestrip
