#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

// The look-up lists of the competitor entry: names, clubs and countries that the organiser puts
// in the data folder as fencers.csv, clubs.csv and countries.csv. Row k of a table is item k of
// its drop-down list, for as long as the program runs.
namespace kaq::competition {

struct NameRecord {
    QString LastName;
    QString FirstName;
    QString MiddleName;  // only its first letter is listed
    bool operator==(const NameRecord&) const = default;
};

struct ClubRecord {
    QString ClubName;
    QString ClubAbbrev;  // also the base name of the club's logo
    bool operator==(const ClubRecord&) const = default;
};

struct CountryRecord {
    QString CountryCode;  // the key countries are found by
    QString CountryName;  // what the list shows
    QString FlagName;     // base name of the flag picture
    bool operator==(const CountryRecord&) const = default;
};

// The rows a table holds at most: the drop-down lists count their items in 16 bits, so the names
// stop there; the clubs and countries have less room.
inline constexpr int kNameRoom = 32767;
inline constexpr int kClubRoom = 5001;
inline constexpr int kCountryRoom = 301;

struct LookupLists {
    std::vector<NameRecord> FencerNames;
    QStringList NameItems;  // what the name list shows of each row
    std::vector<ClubRecord> Clubs;
    std::vector<CountryRecord> Countries;
};

// fencers.csv: a header line, then last, first and middle name a line; more columns are passed
// over and a line without a last name ends the list.
std::vector<NameRecord> ParseFencerNames(const QByteArray& bytes);
// clubs.csv: a header line, then club name and abbreviation a line.
std::vector<ClubRecord> ParseClubs(const QByteArray& bytes);
// countries.csv: no header; code, name and flag a line, the first line included.
std::vector<CountryRecord> ParseCountries(const QByteArray& bytes);
// Reads the three files of `folder`; a missing or unreadable file gives an empty list.
LookupLists LoadFencerLists(const QString& folder);

// The lists of this run.
LookupLists& Lookups();

// How a name of fencers.csv is listed: last name, ", ", first name, " ", first letter of the
// middle name (blanks at the end kept).
QString NameItem(const NameRecord& name);
// How a name typed in the entry window is listed: the last name, ", " and the first name when
// there is one, " " and the middle name's first letter when there is one.
QString TypedNameItem(const NameRecord& name);
// What the club and country lists show, item k for row k.
QStringList ClubItems(const LookupLists& lists);
QStringList CountryItems(const LookupLists& lists);
// The row of a name equal in all three parts; -1 when it is not listed.
int FindName(const LookupLists& lists, const NameRecord& name);
// Appends a name and its item, keeping row k item k; its row, or -1 when the list is full.
int AddName(LookupLists& lists, const NameRecord& name, const QString& item);
// The first country row whose code equals `code` (a blank code finds nothing); -1 when none.
int FindCountry(const LookupLists& lists, const QString& code, Qt::CaseSensitivity cs);

}  // namespace kaq::competition
