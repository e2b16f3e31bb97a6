#include "doublestrip/presence.h"

#include <algorithm>
#include <cstdlib>

#include "platform/cp1252.h"

namespace kaq::doublestrip {
namespace {

const QString kPrefix = QStringLiteral("%% ");
const QString kAvail = QStringLiteral(" DSAvail");
const QString kNotAvail = QStringLiteral(" DSNotAvail");
constexpr int kMaxName = 64;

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

PresenceForm PresenceFormFor(bool available, bool serving) {
    if (available) return PresenceForm::Available;
    return serving ? PresenceForm::Serving : PresenceForm::NotAvailable;
}

std::optional<PresenceNotice> ParsePresence(const QByteArray& datagram) {
    const QString text = platform::FromCp1252(datagram);
    if (!text.startsWith(kPrefix)) return std::nullopt;
    for (const auto& [word, available] : {std::pair{kNotAvail, false}, std::pair{kAvail, true}}) {
        if (text.size() < kPrefix.size() + word.size() || !text.endsWith(word, Qt::CaseInsensitive)) continue;
        const QString name = text.mid(kPrefix.size(), text.size() - kPrefix.size() - word.size());
        if (!PlainName(name)) return std::nullopt;
        return PresenceNotice{available, name};
    }
    return std::nullopt;
}

StripRows::StripRows(const QStringList& namedStrips) {
    names_.emplace_back();
    for (int n = 1; n <= 127; ++n) names_.push_back(QString::number(n));
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        for (int digit = 1; digit <= 4; ++digit) names_.push_back(QString(QLatin1Char(letter)) + QString::number(digit));
    for (const QString& name : namedStrips) names_.push_back(name);
}

std::optional<int> StripRows::RowOf(const QString& name) const {
    if (name.isEmpty()) return std::nullopt;
    const auto it = std::find(names_.begin() + 1, names_.end(), name);
    if (it == names_.end()) return std::nullopt;
    return static_cast<int>(it - names_.begin());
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
    heard_[notice.Name] = Heard{address, nowMs};
    if (listed_.contains(notice.Name)) return false;
    const auto at = std::find_if(listed_.begin() + 1, listed_.end(), [&](const QString& entry) {
        return QString::compare(entry, notice.Name, Qt::CaseInsensitive) > 0;
    });
    listed_.insert(at, notice.Name);
    return true;
}

QStringList StripTable::Expire(std::int64_t nowMs) {
    QStringList gone;
    for (const auto& [name, heard] : heard_)
        if (nowMs > heard.LastHeardMs + kForgetAfterMs) gone << name;
    for (const QString& name : gone) Unlist(name);
    return gone;
}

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
    const int own = rows_.RowOf(ownName).value_or(0);
    int best = 1024;
    int chosen = 0;
    for (int j = 1; j < listed_.size(); ++j) {
        const std::optional<int> row = rows_.RowOf(listed_[j]);
        if (!row) continue;
        const int distance = std::abs(own - *row);
        if (distance < best) {
            best = distance;
            chosen = j;
        }
    }
    return chosen;
}

std::optional<int> ChooseDSPort(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty() || t.size() > 6 || !std::all_of(t.begin(), t.end(), [](QChar c) { return c.isDigit(); }))
        return std::nullopt;
    const int port = t.toInt();
    if (port < 49152 || port > 65020 || (port >= 50098 && port <= 50100)) return std::nullopt;
    return port;
}

}  // namespace kaq::doublestrip
