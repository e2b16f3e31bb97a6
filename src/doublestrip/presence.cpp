/*
 * Turns strip presence into datagram bytes and back, and keeps the partner list built from what is
 * heard. A datagram goes through ParsePresence, and the notice it yields goes to StripTable::Hear,
 * which updates two members together: listed_, the sorted names to show, and heard_, the address
 * and time by name. Expire compares its time with those stored by Hear, so both need the same
 * clock. StripRows turns names into row numbers, on which Nearest measures distance and without
 * which AddressOf gives no address. ChooseDSPort stands apart and checks a port as text.
 */
#include "doublestrip/presence.h"

#include <algorithm>
#include <cstdlib>

#include "core/protocol_time.h"
#include "platform/cp1252.h"

namespace kaq::doublestrip {
namespace {

const QString kPrefix = QStringLiteral("%% ");
constexpr QByteArrayView kPrefixBytes("%% ");
const QString kAvail = QStringLiteral(" DSAvail");
const QString kNotAvail = QStringLiteral(" DSNotAvail");
constexpr int kMaxName = 64;

// Length counts UTF-16 units, and 64 still passes. Blanks inside a name are allowed, only those at
// its ends are refused.
bool PlainName(const QString& name) {
    if (name.isEmpty() || name.size() > kMaxName || name.trimmed() != name) return false;
    return std::none_of(name.begin(), name.end(),
                        [](QChar c) { return c.unicode() < 0x20 || c == QLatin1Char('|') || c.unicode() == 0x7F; });
}

}  // namespace

QByteArray PresenceDatagram(PresenceForm form, const QString& stripName, const QString& masterStrip) {
    switch (form) {
    case PresenceForm::Available: return platform::ToCp1252(kPrefix + stripName + kAvail);
    case PresenceForm::Serving: return platform::ToCp1252(kPrefix + QStringLiteral("DS:") + masterStrip);
    case PresenceForm::NotAvailable: return platform::ToCp1252(kPrefix + stripName + kNotAvail);
    }
    return {};
}

// Available wins when both flags are set, so a serving strip that still offers itself announces
// the offer.
PresenceForm PresenceFormFor(bool available, bool serving) {
    if (available) return PresenceForm::Available;
    return serving ? PresenceForm::Serving : PresenceForm::NotAvailable;
}

std::optional<PresenceNotice> ParsePresence(QByteArrayView datagram) {
    // The prefix is ASCII and no other byte decodes to ASCII: a datagram without it needs no decoding.
    if (!datagram.startsWith(kPrefixBytes)) return std::nullopt;
    const QString text = platform::FromCp1252(datagram);
    if (!text.startsWith(kPrefix)) return std::nullopt;
    for (const auto& [word, available] : {std::pair{kNotAvail, false}, std::pair{kAvail, true}}) {
        // The size check keeps the prefix's blank from also counting as the word's: "%% DSAvail"
        // has 10 characters, fewer than 3 + 8, and is refused instead of giving a negative name
        // length.
        if (text.size() < kPrefix.size() + word.size() || !text.endsWith(word, Qt::CaseInsensitive)) continue;
        const QString name = text.mid(kPrefix.size(), text.size() - kPrefix.size() - word.size());
        if (!PlainName(name)) return std::nullopt;
        return PresenceNotice{available, name};
    }
    return std::nullopt;
}

StripRows::StripRows(const QStringList& namedStrips) : named_(namedStrips.begin(), namedStrips.end()) {}

// A row past the end, or a negative one (huge once cast), makes at() throw std::out_of_range.
const QString& StripRows::Name(int row) const {
    const std::vector<QString>& fixed = FixedRows();
    const auto at = static_cast<std::size_t>(row);
    return at < fixed.size() ? fixed[at] : named_.at(at - fixed.size());
}

// A number's row is the number itself; letter names follow in fours, so "B3" is 128 + 1 * 4 + 2 =
// 134. "05" and "128" get nothing here, but RowOf may still find them among the named strips.
std::optional<int> StripRows::FixedRowOf(const QString& name) {
    const qsizetype size = name.size();
    if (size >= 1 && size <= 3 && name[0] >= QLatin1Char('1') && name[0] <= QLatin1Char('9')) {
        int number = 0;
        for (const QChar c : name) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
            number = number * 10 + (c.unicode() - '0');
        }
        if (number <= 127) return number;
        return std::nullopt;
    }
    if (size == 2 && name[0] >= QLatin1Char('A') && name[0] <= QLatin1Char('Z') && name[1] >= QLatin1Char('1') &&
        name[1] <= QLatin1Char('4'))
        return 128 + (name[0].unicode() - 'A') * 4 + (name[1].unicode() - '1');
    return std::nullopt;
}

const std::vector<QString>& StripRows::FixedRows() {
    // Built once: every table starts from these 232 rows.
    static const std::vector<QString> rows = [] {
        std::vector<QString> made;
        // The empty row 0 makes each number's index equal to the number, which FixedRowOf relies
        // on.
        made.emplace_back();
        for (int n = 1; n <= 127; ++n) made.push_back(QString::number(n));
        for (char letter = 'A'; letter <= 'Z'; ++letter)
            for (int digit = 1; digit <= 4; ++digit)
                made.push_back(QString(QLatin1Char(letter)) + QString::number(digit));
        return made;
    }();
    return rows;
}

std::optional<int> StripRows::RowOf(const QString& name) const {
    // Row 0 holds the empty name, yet an empty name is reported as having no row.
    if (name.isEmpty()) return std::nullopt;
    // The fixed rows are found from the name itself; only the named strips are searched.
    if (const std::optional<int> fixed = FixedRowOf(name)) return fixed;
    const auto it = std::find(named_.begin(), named_.end(), name);
    if (it == named_.end()) return std::nullopt;
    return static_cast<int>(FixedRows().size()) + static_cast<int>(it - named_.begin());
}

bool StripTable::Hear(const PresenceNotice& notice, const QString& address, std::int64_t nowMs,
                      const QString& ownName) {
    if (notice.Name == ownName) return false;
    if (!notice.Available) {
        if (!listed_.contains(notice.Name)) return false;
        Unlist(notice.Name);
        return true;
    }
    // A flood of made-up names must not grow the table without end.
    if (!heard_.contains(notice.Name) && heard_.size() >= StripTable::kMaxHeard) return false;
    // A listed strip gets its new address and time here too, although the list itself does not
    // change and false is returned.
    heard_[notice.Name] = Heard{address, nowMs};
    if (listed_.contains(notice.Name)) return false;
    // The search starts behind the first entry and stops at the first greater name, so names
    // differing only in case stay in order of arrival. The order is textual: "A10" comes before
    // "A2".
    const auto at = std::find_if(listed_.begin() + 1, listed_.end(), [&](const QString& entry) {
        return QString::compare(entry, notice.Name, Qt::CaseInsensitive) > 0;
    });
    listed_.insert(at, notice.Name);
    return true;
}

QStringList StripTable::Expire(std::int64_t nowMs) {
    // Names are collected first because Unlist erases from heard_, which would invalidate the
    // running loop's iterator. A strip exactly at the limit is kept.
    QStringList gone;
    for (const auto& [name, heard] : heard_)
        if (nowMs > heard.LastHeardMs + ProtocolMs(kForgetAfterMs)) gone << name;
    for (const QString& name : gone) Unlist(name);
    return gone;
}

// `name` must not refer to a key inside heard_: the first erase would destroy it before the second
// line reads it.
void StripTable::Unlist(const QString& name) {
    heard_.erase(name);
    listed_.removeOne(name);
}

QString StripTable::AddressOf(const QString& name) const {
    const auto it = heard_.find(name);
    if (it == heard_.end() || !rows_.RowOf(name)) return {};
    return it->second.Address;
}

std::optional<std::int64_t> StripTable::LastHeard(const QString& name) const {
    const auto it = heard_.find(name);
    if (it == heard_.end()) return std::nullopt;
    return it->second.LastHeardMs;
}

int StripTable::Nearest(const QString& ownName) const {
    // An own name without a row counts as row 0, so the listed strip with the lowest row is
    // chosen.
    const int own = rows_.RowOf(ownName).value_or(0);
    int best = 1024;
    int chosen = 0;
    for (int j = 1; j < listed_.size(); ++j) {
        const std::optional<int> row = rows_.RowOf(listed_[j]);
        if (!row) continue;
        const int distance = std::abs(own - *row);
        // Strictly less keeps the earlier entry on a tie: for own strip A2 (129), A1 (128) and A3
        // (130) are both 1 away, and A1 wins.
        if (distance < best) {
            best = distance;
            chosen = j;
        }
    }
    return chosen;
}

std::optional<int> ChooseDSPort(const QString& text) {
    const QString t = text.trimmed();
    // At most six digits keeps the number well within int; leading zeros pass, so "050000" gives
    // 50000.
    if (t.isEmpty() || t.size() > 6 || !std::all_of(t.begin(), t.end(), [](QChar c) { return c.isDigit(); }))
        return std::nullopt;
    const int port = t.toInt();
    if (port < 49152 || port > 65020 || (port >= 50098 && port <= 50100)) return std::nullopt;
    return port;
}

}  // namespace kaq::doublestrip
