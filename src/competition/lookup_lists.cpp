#include "competition/lookup_lists.h"

#include <QStringList>

#include "core/settings_files.h"
#include "core/state_file.h"

namespace kaq::competition {
namespace {

// The fields of each line, in order. A line is read on its own, so a line with fewer or more
// fields than the header announces never moves the fields of the lines after it.
std::vector<QStringList> CsvLines(const QByteArray& bytes) {
    std::vector<QStringList> lines;
    for (QByteArray line : bytes.split('\n')) {
        if (line.endsWith('\r')) line.chop(1);
        QStringList fields = ReadItems(line);
        for (QString& field : fields) field = field.trimmed();
        lines.push_back(std::move(fields));
    }
    // The line end after the last line opens no line of its own.
    if (!lines.empty() && lines.back().isEmpty()) lines.pop_back();
    return lines;
}

QString Field(const QStringList& fields, int index) {
    return index < fields.size() ? fields[index] : QString();
}

}  // namespace

std::vector<NameRecord> ParseFencerNames(const QByteArray& bytes) {
    const std::vector<QStringList> lines = CsvLines(bytes);
    std::vector<NameRecord> names;
    for (std::size_t i = 1; i < lines.size() && names.size() < static_cast<std::size_t>(kNameRoom); ++i) {
        const QStringList& fields = lines[i];
        if (fields.isEmpty()) continue;  // a blank line holds nobody
        NameRecord name{Field(fields, 0), Field(fields, 1), Field(fields, 2)};
        if (name.LastName.isEmpty()) break;
        names.push_back(std::move(name));
    }
    return names;
}

std::vector<ClubRecord> ParseClubs(const QByteArray& bytes) {
    const std::vector<QStringList> lines = CsvLines(bytes);
    std::vector<ClubRecord> clubs;
    for (std::size_t i = 1; i < lines.size() && clubs.size() < static_cast<std::size_t>(kClubRoom); ++i) {
        if (lines[i].isEmpty()) continue;
        clubs.push_back({Field(lines[i], 0), Field(lines[i], 1)});
    }
    return clubs;
}

std::vector<CountryRecord> ParseCountries(const QByteArray& bytes) {
    const std::vector<QStringList> lines = CsvLines(bytes);
    std::vector<CountryRecord> countries;
    for (const QStringList& fields : lines) {
        if (countries.size() >= static_cast<std::size_t>(kCountryRoom)) break;
        if (fields.isEmpty()) continue;
        countries.push_back({Field(fields, 0), Field(fields, 1), Field(fields, 2)});
    }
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
    if (code.trimmed().isEmpty()) return -1;
    for (std::size_t i = 0; i < lists.Countries.size(); ++i)
        if (lists.Countries[i].CountryCode.compare(code, cs) == 0) return static_cast<int>(i);
    return -1;
}

}  // namespace kaq::competition
