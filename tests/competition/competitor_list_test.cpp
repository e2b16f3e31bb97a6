/*
 * Pins down the competitor list file: its bytes when written, what a reader accepts or refuses,
 * and how a decoded list is laid over the fencers' slots. A list travels from the fencer records
 * through EncodeCompetitorList to bytes, back through DecodeCompetitorList, and into the records
 * through ApplyCompetitorList, which also consults the name options and the look-up lists. The
 * file holds sixteen slots of eight fields, then the bout type and, for the nine-bout team match,
 * the fence-all-9 box. The last tests cover the file name alone.
 */
#include <gtest/gtest.h>

#include <string>

#include "competition/competitor_list.h"

namespace kaq::competition {
namespace {

constexpr NameOptions kInitial{false, false};
constexpr NameOptions kFull{true, false};
constexpr NameOptions kSurnameFirst{true, true};

// The literals are UTF-8 here, while the file holds one byte a character; the conversion to that
// form is part of what the tests compare.
FencerRecord Fencer(const char* last, const char* first, const char* middle, const char* display, const char* code,
                    const char* flag, const char* club, const char* abbrev) {
    FencerRecord f;
    f.LastName = QString::fromUtf8(last);
    f.FirstName = QString::fromUtf8(first);
    f.MiddleName = QString::fromUtf8(middle);
    f.DisplayName = QString::fromUtf8(display);
    f.CountryCode = QString::fromUtf8(code);
    f.FlagName = QString::fromUtf8(flag);
    f.ClubName = QString::fromUtf8(club);
    f.ClubAbbrev = QString::fromUtf8(abbrev);
    return f;
}

// The three fencers cover a full record, one with blank fields, and one whose quotes, comma and
// umlaut need care in the file. The slots after them stay default.
std::array<FencerRecord, kListSlots> ThreeFencers() {
    std::array<FencerRecord, kListSlots> fencers{};
    fencers[0] = Fencer("Smith", "John", "A", "J.Smith", "FRA", "fra.gif", "Salle Rouge", "SR");
    fencers[1] = Fencer("Doe", "Jane", "", "J.Doe", "ITA", "ita.gif", "", "");
    fencers[2] = Fencer("O\"Neil", "Pät", "", "P.O\"Neil", "", "", "Club \"A, B\"", "AB");
    // What the list does not keep.
    fencers[0].Withdrawn = -1;
    // Both values differ from what a load gives, so a reader that wrongly took them from the list
    // would show up in the read-back test.
    fencers[0].FTFencerID = "1234";
    return fencers;
}

// An empty field is still written as a pair of quotes on its own line, four bytes with the line
// end, so one empty slot is 32 bytes. The tolerance cases cut into it by that measure.
QByteArray EmptySlots(int count) {
    QByteArray bytes;
    for (int i = 0; i < count * kSlotFields; ++i) bytes += "\"\"\r\n";
    return bytes;
}

// The expected bytes of the first three slots, in the field order of Fencer(). A quote inside a
// field is doubled, the comma needs no escape within the quotes, and the umlaut is the single byte
// E4.
const QByteArray kThreeFencerSlots =
    "\"Smith\"\r\n\"John\"\r\n\"A\"\r\n\"J.Smith\"\r\n\"FRA\"\r\n\"fra.gif\"\r\n\"Salle Rouge\"\r\n\"SR\"\r\n"
    "\"Doe\"\r\n\"Jane\"\r\n\"\"\r\n\"J.Doe\"\r\n\"ITA\"\r\n\"ita.gif\"\r\n\"\"\r\n\"\"\r\n"
    "\"O\"\"Neil\"\r\n\"P\xE4t\"\r\n\"\"\r\n\"P.O\"\"Neil\"\r\n\"\"\r\n\"\"\r\n\"Club \"\"A, B\"\"\"\r\n\"AB\"\r\n";

TEST(CompetitorListFile, APoolListByteForByte) {
    const QByteArray bytes = EncodeCompetitorList(ThreeFencers(), BoutType::Pool, true);
    EXPECT_EQ(bytes, kThreeFencerSlots + EmptySlots(13) + "\"2\"\r\n");
    // 16 slots of 8 fields make 128 lines, and the bout type is one more. The box passed as true
    // leaves no line, since a pool does not write it.
    EXPECT_EQ(bytes.count("\r\n"), 129);
}

TEST(CompetitorListFile, ATeamListFencingAll9EndsInItsBox) {
    const QByteArray all9 = EncodeCompetitorList(ThreeFencers(), BoutType::TeamNineBouts, true);
    EXPECT_EQ(all9, kThreeFencerSlots + EmptySlots(13) + "\"7\"\r\n\"1\"\r\n");
    // One line more than the pool's 129, for the box: 1 when set, 0 when not.
    EXPECT_EQ(all9.count("\r\n"), 130);
    EXPECT_TRUE(EncodeCompetitorList(ThreeFencers(), BoutType::TeamNineBouts, false).endsWith("\"7\"\r\n\"0\"\r\n"));
}

struct ReadBackCase {
    NameOptions options;
    std::array<const char*, 3> displays;
};

class ReadBack : public ::testing::TestWithParam<ReadBackCase> {};

// Saves the three fencers, loads them over slots that already hold something, and compares. The
// name parts must not depend on the options; the display name does.
TEST_P(ReadBack, NamesComeBackWholeAndDisplayNamesFollowTheOptions) {
    const auto list = DecodeCompetitorList(EncodeCompetitorList(ThreeFencers(), BoutType::TeamNineBouts, true));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->EventType, BoutType::TeamNineBouts);
    EXPECT_EQ(list->FenceAll9, true);
    LookupLists lists;
    // The list knows FRA under another flag file than the saved one and does not know ITA, so both
    // ways of finding the flag are exercised.
    lists.Countries = {{"FRA", "France", "france.png"}};
    std::array<FencerRecord, kListSlots> fencers{};
    // Slot 5 is empty in the file. Loading must wipe its old name and mark it withdrawn (-1), yet
    // leave its FTFencerID, which the file does not carry.
    fencers[5].DisplayName = "Stale";
    fencers[5].FTFencerID = "kept";
    ApplyCompetitorList(*list, fencers, GetParam().options, lists);

    const auto saved = ThreeFencers();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(fencers[i].LastName, saved[i].LastName);
        EXPECT_EQ(fencers[i].FirstName, saved[i].FirstName);
        EXPECT_EQ(fencers[i].ClubName, saved[i].ClubName);
        EXPECT_EQ(fencers[i].ClubAbbrev, saved[i].ClubAbbrev);
        EXPECT_EQ(fencers[i].CountryCode, saved[i].CountryCode);
        EXPECT_EQ(fencers[i].DisplayName, QString::fromUtf8(GetParam().displays[i]));
        // Fencer 0 was saved with Withdrawn at -1; a slot with a name comes back as 0 whatever it
        // was before saving.
        EXPECT_EQ(fencers[i].Withdrawn, 0);
    }
    EXPECT_EQ(fencers[0].FlagName, "france.png") << "the country list's flag";
    EXPECT_EQ(fencers[1].FlagName, "ita.gif") << "a code the list lacks keeps the saved flag";
    EXPECT_TRUE(fencers[5].DisplayName.isEmpty());
    EXPECT_EQ(fencers[5].Withdrawn, -1);
    EXPECT_EQ(fencers[5].FTFencerID, "kept");
}

INSTANTIATE_TEST_SUITE_P(NameOptions, ReadBack,
                         ::testing::Values(ReadBackCase{kInitial, {"J.Smith", "J.Doe", "P.O\"Neil"}},
                                           ReadBackCase{kFull, {"John Smith", "Jane Doe", "Pät O\"Neil"}},
                                           ReadBackCase{kSurnameFirst, {"Smith John", "Doe Jane", "O\"Neil Pät"}}));

// The entry window's placeholder in the club field was never a club.
TEST(CompetitorListFile, TheClubPlaceholderLoadsAsNoClub) {
    // The placeholder is put into the saved record itself, so the file really contains it and the
    // load has to drop it. Fencer 0's real club shows that other clubs pass untouched.
    auto saved = ThreeFencers();
    saved[1].ClubName = "- Club";
    const auto list = DecodeCompetitorList(EncodeCompetitorList(saved, BoutType::Pool, false));
    ASSERT_TRUE(list);
    std::array<FencerRecord, kListSlots> fencers{};
    ApplyCompetitorList(*list, fencers, kInitial, LookupLists{});
    EXPECT_TRUE(fencers[1].ClubName.isEmpty());
    EXPECT_EQ(fencers[0].ClubName, "Salle Rouge");
}

// Pads the first slot's bytes to a whole list of sixteen. The caller must supply exactly eight
// fields, or the trailer that follows is read from the wrong place.
QByteArray Slots(const QByteArray& first) {
    return first + EmptySlots(15);
}

// The longest field a list may hold; one character more and the list is refused.
const std::string kLongestFirstName(255, 'n');

// eventType and fenceAll9 stay unset where the file gives no usable value. For a refused file they
// and firstName are not looked at.
struct ToleranceCase {
    const char* what;
    QByteArray file;
    bool read;
    std::optional<BoutType> eventType;
    std::optional<bool> fenceAll9;
    const char* firstName = "";
};

class ListReader : public ::testing::TestWithParam<ToleranceCase> {};

// A refused file must say why. An accepted one is judged by its trailer and by the first slot's
// first name, which shows whether the fields were split and trimmed in the right places.
TEST_P(ListReader, ReadsWhatItCanTrust) {
    const ToleranceCase& c = GetParam();
    QString why;
    const auto list = DecodeCompetitorList(c.file, &why);
    ASSERT_EQ(list.has_value(), c.read) << c.what << ": " << why.toStdString();
    if (!list) {
        EXPECT_FALSE(why.isEmpty()) << c.what;
        return;
    }
    EXPECT_EQ(list->EventType, c.eventType) << c.what;
    EXPECT_EQ(list->FenceAll9, c.fenceAll9) << c.what;
    EXPECT_EQ(list->Slots[0].FirstName, QString::fromUtf8(c.firstName)) << c.what;
}

// A bad trailer costs just the bout type, while missing slots or an overlong field cost the whole
// list. In the 255 and 256 character cases one empty field, the long one and the six left by
// mid(8) make up the eight. The garbage starts with a zero byte, so its length of 7 is given
// explicitly; without it the array would be empty.
INSTANTIATE_TEST_SUITE_P(
    Files, ListReader,
    ::testing::Values(
        ToleranceCase{"unquoted, several fields a line, LF line ends",
                      Slots("Smith, John ,A,J.Smith\nFRA,fra,  Salle ,SR\n") + "3\n",
                      true,
                      BoutType::DeThreePeriods,
                      {},
                      "John"},
        ToleranceCase{"no trailer", Slots(EmptySlots(1)), true, {}, {}},
        ToleranceCase{"a trailer that is no bout type", Slots(EmptySlots(1)) + "\"x\"\r\n", true, {}, {}},
        ToleranceCase{"a bout type out of range", Slots(EmptySlots(1)) + "\"99999\"\r\n", true, {}, {}},
        ToleranceCase{"a bout type rounded", Slots(EmptySlots(1)) + "\"4.6\"\r\n", true, BoutType::DeBestOf3, {}},
        ToleranceCase{"all 9 other than 1 clears it", Slots(EmptySlots(1)) + "\"7\"\r\n\"2\"\r\n", true,
                      BoutType::TeamNineBouts, false},
        ToleranceCase{"type 7 without its box", Slots(EmptySlots(1)) + "\"7\"\r\n", true, BoutType::TeamNineBouts, {}},
        ToleranceCase{"cut off in the middle of the slots", EmptySlots(12) + "\"Smi", false, {}, {}},
        ToleranceCase{"empty", "", false, {}, {}},
        ToleranceCase{"a field of 255 characters",
                      Slots(QByteArray("\"\"\r\n") + QByteArray::fromStdString(kLongestFirstName) + "\r\n" +
                            EmptySlots(1).mid(8)),
                      true,
                      {},
                      {},
                      kLongestFirstName.c_str()},
        ToleranceCase{"a field of 256 characters",
                      Slots(QByteArray("\"\"\r\n") + QByteArray::fromStdString(kLongestFirstName) + "n\r\n" +
                            EmptySlots(1).mid(8)),
                      false,
                      {},
                      {}},
        ToleranceCase{
            "a line of a megabyte", Slots(QByteArray(1 << 20, 'x') + "\r\n" + EmptySlots(1).mid(4)), false, {}, {}},
        ToleranceCase{"binary garbage", QByteArray("\x00\xff\"\x01,,\r", 7).repeated(40), false, {}, {}}));

struct PathCase {
    const char* chosen;
    const char* saved;
    bool list;
};

class ListPaths : public ::testing::TestWithParam<PathCase> {};

// The extension is added first and the result is then judged, as with a path chosen for saving.
TEST_P(ListPaths, TheFileNameDecides) {
    EXPECT_EQ(WithListExtension(GetParam().chosen), GetParam().saved);
    EXPECT_EQ(IsListPath(GetParam().saved), GetParam().list);
}

// The extension is added where the file name has none, and the dot in the folder v1.2 does not
// count as one. Another extension is kept, and the path is then no list; .TVL in capitals is.
INSTANTIATE_TEST_SUITE_P(Names, ListPaths,
                         ::testing::Values(PathCase{"/data/pools/first", "/data/pools/first.tvl", true},
                                           PathCase{"/data/v1.2/first", "/data/v1.2/first.tvl", true},
                                           PathCase{"/data/LIST.TVL", "/data/LIST.TVL", true},
                                           PathCase{"/data/list.txt", "/data/list.txt", false},
                                           PathCase{"/data/pool.pfti", "/data/pool.pfti", false}));

}  // namespace
}  // namespace kaq::competition
