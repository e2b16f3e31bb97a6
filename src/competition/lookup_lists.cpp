#include "competition/lookup_lists.h"

#include <QStringList>
#include <algorithm>
#include <array>
#include <cstring>
#include <span>

#include "core/settings_files.h"
#include "core/state_file.h"
#include "platform/untraced.h"

namespace kaq::competition {
namespace {

// The most columns a table keeps: last, first and middle name; code, name and flag.
constexpr std::size_t kMostColumns = 3;

// Whether a file's first line names its columns rather than holding a row.
enum class FirstLine { Header, Row };

// Hands the first `columns` fields of each line, in order and without the blanks around them,
// to take() until it returns false: a list stops reading where its table is full. A header line
// is passed over unread. A line is read on its own, so a line with fewer or more fields than the
// header announces never moves the fields of the lines after it, and the columns a table does not
// keep are not read at all. Only the fields read are decoded, into one allocation for the whole
// file, and the same strings serve every line: take() takes away every field it is given, unless
// it ends the reading.
template <class Take>
void ForEachCsvLine(const QByteArray& bytes, FirstLine first, std::size_t columns, Take&& take) {
    // Through a plain pointer: the view's accessors are calls of their own in a fuzzing build.
    const char* const text = bytes.constData();
    const qsizetype size = bytes.size();
    qsizetype start = 0;
    if (first == FirstLine::Header) {
        const auto* lineEnd = static_cast<const char*>(std::memchr(text, '\n', static_cast<std::size_t>(size)));
        // A file of its header alone holds no row.
        if (lineEnd == nullptr) return;
        start = lineEnd - text + 1;
    }
    ItemReader reader(QByteArrayView(text + start, size - start), QuotedBlanks::Dropped);
    std::array<QString, kMostColumns> room;
    const std::span<QString> line(room.data(), std::min(columns, room.size()));
    while (start <= size) {
        const auto* lineEnd =
            static_cast<const char*>(std::memchr(text + start, '\n', static_cast<std::size_t>(size - start)));
        const qsizetype end = lineEnd != nullptr ? lineEnd - text : size;
        qsizetype length = end - start;
        if (length > 0 && text[end - 1] == '\r') --length;
        if (!take(line.first(static_cast<std::size_t>(reader.ReadInto(QByteArrayView(text + start, length), line)))))
            return;
        start = end + 1;
    }
}

// How many rows a file of `bytes` can give at most: one a line, and no more than the table holds.
std::size_t MostRows(const QByteArray& bytes, int room) {
    return static_cast<std::size_t>(std::min<qsizetype>(bytes.count('\n') + 1, room));
}

// Swaps field `index` of a line into `to`, which holds no text, so the field is left without text
// for the next line; `to` stays without text when the line is shorter. No string is made or dropped.
void TakeField(std::span<QString> fields, std::size_t index, QString& to) {
    if (index < fields.size()) to.swap(fields.data()[index]);
}

// The first of `n` rows whose code equals `code`, or n. Through plain pointers, and untraced: a
// scan of the table whose compares are Qt's; what the caller does with the row found is traced.
KAQ_UNTRACED std::size_t FirstRowWithCode(const CountryRecord* rows, std::size_t n, const QString& code,
                                          Qt::CaseSensitivity cs) {
    std::size_t i = 0;
    while (i < n && rows[i].CountryCode.compare(code, cs) != 0) ++i;
    return i;
}

}  // namespace

// The first line of the names and clubs lists is their header; a blank line holds nobody.
std::vector<NameRecord> ParseFencerNames(const QByteArray& bytes) {
    std::vector<NameRecord> names;
    names.reserve(MostRows(bytes, kNameRoom));
    ForEachCsvLine(bytes, FirstLine::Header, 3, [&](std::span<QString> fields) {
        if (fields.empty()) return true;
        if (fields.data()[0].isEmpty()) return false;
        NameRecord& name = names.emplace_back();
        TakeField(fields, 0, name.LastName);
        TakeField(fields, 1, name.FirstName);
        TakeField(fields, 2, name.MiddleName);
        return names.size() < static_cast<std::size_t>(kNameRoom);
    });
    return names;
}

std::vector<ClubRecord> ParseClubs(const QByteArray& bytes) {
    std::vector<ClubRecord> clubs;
    clubs.reserve(MostRows(bytes, kClubRoom));
    ForEachCsvLine(bytes, FirstLine::Header, 2, [&](std::span<QString> fields) {
        if (fields.empty()) return true;
        ClubRecord& club = clubs.emplace_back();
        TakeField(fields, 0, club.ClubName);
        TakeField(fields, 1, club.ClubAbbrev);
        return clubs.size() < static_cast<std::size_t>(kClubRoom);
    });
    return clubs;
}

std::vector<CountryRecord> ParseCountries(const QByteArray& bytes) {
    std::vector<CountryRecord> countries;
    countries.reserve(MostRows(bytes, kCountryRoom));
    ForEachCsvLine(bytes, FirstLine::Row, 3, [&](std::span<QString> fields) {
        if (fields.empty()) return true;
        CountryRecord& country = countries.emplace_back();
        TakeField(fields, 0, country.CountryCode);
        TakeField(fields, 1, country.CountryName);
        TakeField(fields, 2, country.FlagName);
        return countries.size() < static_cast<std::size_t>(kCountryRoom);
    });
    return countries;
}

LookupLists LoadFencerLists(const QString& folder) {
    LookupLists lists;
    if (const auto bytes = ReadWholeFile(folder + QStringLiteral("fencers.csv"))) {
        lists.FencerNames = ParseFencerNames(*bytes);
        for (const NameRecord& name : lists.FencerNames) lists.NameItems << NameItem(name);
    }
    if (const auto bytes = ReadWholeFile(folder + QStringLiteral("clubs.csv"))) lists.Clubs = ParseClubs(*bytes);
    if (const auto bytes = ReadWholeFile(folder + QStringLiteral("countries.csv")))
        lists.Countries = ParseCountries(*bytes);
    return lists;
}

LookupLists& Lookups() {
    static LookupLists lists;
    return lists;
}

QString NameItem(const NameRecord& name) {
    return name.LastName + QStringLiteral(", ") + name.FirstName + QStringLiteral(" ") + name.MiddleName.left(1);
}

QString TypedNameItem(const NameRecord& name) {
    QString item = name.LastName;
    if (!name.FirstName.isEmpty()) item += QStringLiteral(", ") + name.FirstName;
    if (!name.MiddleName.isEmpty()) item += QStringLiteral(" ") + name.MiddleName.left(1);
    return item;
}

QStringList ClubItems(const LookupLists& lists) {
    QStringList items;
    for (const ClubRecord& club : lists.Clubs) items << club.ClubName;
    return items;
}

QStringList CountryItems(const LookupLists& lists) {
    QStringList items;
    for (const CountryRecord& country : lists.Countries) items << country.CountryName;
    return items;
}

int FindName(const LookupLists& lists, const NameRecord& name) {
    for (std::size_t i = 0; i < lists.FencerNames.size(); ++i)
        if (lists.FencerNames[i] == name) return static_cast<int>(i);
    return -1;
}

int AddName(LookupLists& lists, const NameRecord& name, const QString& item) {
    if (lists.FencerNames.size() >= static_cast<std::size_t>(kNameRoom)) return -1;
    lists.FencerNames.push_back(name);
    lists.NameItems << item;
    return static_cast<int>(lists.FencerNames.size()) - 1;
}

int FindCountry(const LookupLists& lists, const QString& code, Qt::CaseSensitivity cs) {
    // Looked at through a view: a trimmed copy of the string would be made and dropped.
    if (QStringView(code).trimmed().isEmpty()) return -1;
    const std::size_t n = lists.Countries.size();
    const std::size_t row = FirstRowWithCode(lists.Countries.data(), n, code, cs);
    return row < n ? static_cast<int>(row) : -1;
}

}  // namespace kaq::competition
