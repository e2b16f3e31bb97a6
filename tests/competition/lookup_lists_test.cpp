/*
 * Feeds small comma-separated texts to the list parsers and compares the rows that come out, then
 * checks the items kept beside the name rows. LoadFencerLists reads from a folder, so one test
 * writes a name file into a temporary one before it goes on to AddName and FindName, which answer
 * with row indexes.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "competition/lookup_lists.h"

namespace kaq::competition {
namespace {

// Works on a copy, as replace changes the array itself. The text passed must hold bare LF, or a
// line would end in two CRs.
QByteArray Crlf(const QByteArray& text) {
    QByteArray bytes = text;
    return bytes.replace("\n", "\r\n");
}

struct NamesCase {
    const char* what;
    QByteArray file;
    std::vector<NameRecord> rows;
};

class FencerNames : public ::testing::TestWithParam<NamesCase> {};

TEST_P(FencerNames, ReadAsTheHeaderAnnounces) {
    EXPECT_EQ(ParseFencerNames(GetParam().file), GetParam().rows) << GetParam().what;
}

// The header is skipped whatever its titles. An empty line is passed over, but a line with
// separators and a blank last name ends the list: after ",Nobody," the row of Doe is not read.
// Blanks are trimmed first, so the quoted tab ends its list too. Byte FC is ü in the Windows code
// page.
INSTANTIATE_TEST_SUITE_P(
    Files, FencerNames,
    ::testing::Values(NamesCase{"only the header", Crlf("Last,First,Middle\n"), {}},
                      NamesCase{"three columns",
                                Crlf("Last,First,Middle\nSmith,John,Allan\nDoe,Jane,\n"),
                                {{"Smith", "John", "Allan"}, {"Doe", "Jane", ""}}},
                      NamesCase{"a fourth column is passed over",
                                Crlf("Last,First,Middle,Club\nSmith,John,A,RED\n"),
                                {{"Smith", "John", "A"}}},
                      NamesCase{"quoted commas and doubled quotes",
                                Crlf("L,F,M\n\"Smith, Jr.\",\"John \"\"Jack\"\"\", A\n  O'Neil ,  Mary ,\n"),
                                {{"Smith, Jr.", "John \"Jack\"", "A"}, {"O'Neil", "Mary", ""}}},
                      NamesCase{"blanks inside quotes are dropped too",
                                Crlf("L,F,M\n\"  Smith \",\" \",\"\"\n \"\t\",Jane,\n"),
                                {{"Smith", "", ""}}},
                      NamesCase{"a line without a last name ends the list",
                                Crlf("L,F,M\nSmith,John,\n,Nobody,\nDoe,Jane,\n"),
                                {{"Smith", "John", ""}}},
                      NamesCase{"blank lines hold nobody and LF alone ends a line",
                                "L,F,M\n\nSmith,John,\n\r\nDoe,Jane,X",
                                {{"Smith", "John", ""}, {"Doe", "Jane", "X"}}},
                      NamesCase{"short lines keep their fields in place",
                                Crlf("L,F,M\nSmith\nDoe,Jane,Q\n"),
                                {{"Smith", "", ""}, {"Doe", "Jane", "Q"}}},
                      NamesCase{
                          "Windows code page", Crlf("L,F,M\nM\xFCller,J\xFCrgen,\n"), {{"Müller", "Jürgen", ""}}}));

// Club files start with a header and country files do not, so FRA must come out as row 0. Unlike a
// fencer, a club without a name is kept and does not end the list.
TEST(LookupLists, ClubsKeepEmptyNamesAndCountriesTheirFirstLine) {
    EXPECT_EQ(ParseClubs(Crlf("Club,Abbrev,City\n\"Red, Blue\",RB,Paris\n,NONE,\nSalle,SA\n")),
              (std::vector<ClubRecord>{{"Red, Blue", "RB"}, {"", "NONE"}, {"Salle", "SA"}}));
    EXPECT_EQ(ParseCountries(Crlf("FRA,France,fra.gif\nITA,Italy,ita.gif\n")),
              (std::vector<CountryRecord>{{"FRA", "France", "fra.gif"}, {"ITA", "Italy", "ita.gif"}}));
}

TEST(LookupLists, ReadingStopsAtTheTablesRoom) {
    QByteArray countries;
    // Forty lines more than fit. The parser keeps the first kCountryRoom and drops the rest, so
    // the last row kept is numbered kCountryRoom - 1.
    for (int i = 0; i < kCountryRoom + 40; ++i) countries += "C" + QByteArray::number(i) + ",Name,flag\r\n";
    const auto rows = ParseCountries(countries);
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(kCountryRoom));
    EXPECT_EQ(rows.back().CountryCode, QString("C%1").arg(kCountryRoom - 1));

    QByteArray names = "L,F,M\r\n";
    for (int i = 0; i < kNameRoom + 5; ++i) names += "N" + QByteArray::number(i) + ",F,\r\n";
    EXPECT_EQ(ParseFencerNames(names).size(), static_cast<std::size_t>(kNameRoom));
}

TEST(LookupLists, ItemsStayAlignedWithRowsAsNamesAreAdded) {
    QTemporaryDir dir;
    const QString folder = dir.path() + "/";
    QFile file(folder + "fencers.csv");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(Crlf("Last,First,Middle\nSmith,John,Allan\nDoe,Jane,\nSolo,,\n"));
    file.close();
    LookupLists lists = LoadFencerLists(folder);
    EXPECT_TRUE(lists.Clubs.empty());
    EXPECT_TRUE(lists.Countries.empty());
    // An item is the last name, a comma, the first name and the first letter of the middle name.
    // The blanks stay when a part is missing: Doe has one at the end, Solo two.
    EXPECT_EQ(lists.NameItems, (QStringList{"Smith, John A", "Doe, Jane ", "Solo,  "}));

    const NameRecord added{"Brown", "Ann", "B"};
    EXPECT_EQ(FindName(lists, added), -1);
    // Three rows were loaded, at 0 to 2, so the new one is at 3.
    EXPECT_EQ(AddName(lists, added, TypedNameItem(added)), 3);
    EXPECT_EQ(FindName(lists, NameRecord{"brown", "Ann", "B"}), -1) << "names differing in case are different";
    ASSERT_EQ(lists.NameItems.size(), static_cast<qsizetype>(lists.FencerNames.size()));
    for (int k = 0; k < lists.NameItems.size(); ++k) {
        const NameRecord& row = lists.FencerNames[k];
        EXPECT_TRUE(lists.NameItems[k].startsWith(row.LastName)) << k;
    }
    EXPECT_EQ(lists.NameItems.last(), "Brown, Ann B");
}

TEST(LookupLists, EveryCountryRowIsFoundTheFirstToo) {
    LookupLists lists;
    lists.Countries = {{"FRA", "France", "fra"}, {"ITA", "Italy", "ita"}};
    // Row 0 is a find like any other, so a miss must be -1 and not 0.
    EXPECT_EQ(FindCountry(lists, "FRA", Qt::CaseSensitive), 0);
    EXPECT_EQ(FindCountry(lists, "ita", Qt::CaseInsensitive), 1);
    EXPECT_EQ(FindCountry(lists, "ita", Qt::CaseSensitive), -1);
    EXPECT_EQ(FindCountry(lists, " ", Qt::CaseInsensitive), -1);
}

TEST(LookupLists, MissingFilesGiveEmptyLists) {
    const LookupLists lists = LoadFencerLists(QDir::tempPath() + "/kaq-no-such-folder/");
    EXPECT_TRUE(lists.FencerNames.empty());
    EXPECT_TRUE(lists.NameItems.isEmpty());
    EXPECT_TRUE(lists.Clubs.empty());
    EXPECT_TRUE(lists.Countries.empty());
}

}  // namespace
}  // namespace kaq::competition
