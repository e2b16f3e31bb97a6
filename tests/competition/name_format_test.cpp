/*
 * Checks how a fencer's name becomes the short form for the display, by two routes. A typed name
 * is split by SplitTypedName and joined by EntryDisplayName; a received one goes whole to
 * FormatFencerName, which also rewrites the string passed in and fills LastName and FirstName of a
 * given fencer. Both routes run under the same three name options.
 */
#include <gtest/gtest.h>

#include "competition/name_format.h"

namespace kaq::competition {
namespace {

// The first flag asks for the full given name, the second for the surname in front; with both off
// the given name shrinks to an initial.
constexpr NameOptions kInitial{false, false};
constexpr NameOptions kFull{true, false};
constexpr NameOptions kSurnameFirst{true, true};

struct TypedCase {
    const char* typed;
    NameOptions options;
    const char* display;
};

class EntryNames : public ::testing::TestWithParam<TypedCase> {};

TEST_P(EntryNames, MadeFromTheTypedName) {
    const TypedName name = SplitTypedName(QString::fromUtf8(GetParam().typed));
    EXPECT_EQ(EntryDisplayName(name.Last, name.First, GetParam().options), QString::fromUtf8(GetParam().display))
        << GetParam().typed;
}

// Results are cut at 14 characters: "E." leaves 12 for the surname, "Elizabeth " leaves 4. A
// missing part takes its separator with it, so "Smith" gets no dot or blank, and ", John" gives
// the whole "John" even under kInitial. Without a comma the whole text is the surname, hence "John
// Smith" unshortened.
INSTANTIATE_TEST_SUITE_P(Styles, EntryNames,
                         ::testing::Values(TypedCase{"Smith, John", kSurnameFirst, "Smith John"},
                                           TypedCase{"Smith, John", kFull, "John Smith"},
                                           TypedCase{"Smith, John", kInitial, "J.Smith"},
                                           TypedCase{"Smith", kInitial, "Smith"}, TypedCase{"Smith", kFull, "Smith"},
                                           TypedCase{"Smith", kSurnameFirst, "Smith"},
                                           TypedCase{"  Smith ,  John  A ", kInitial, "J.Smith"},
                                           TypedCase{"John Smith", kInitial, "John Smith"},
                                           TypedCase{"Brown-Worthington, Elizabeth", kInitial, "E.Brown-Worthi"},
                                           TypedCase{"Brown-Worthington, Elizabeth", kFull, "Elizabeth Brow"},
                                           TypedCase{", John", kInitial, "John"}, TypedCase{", John", kFull, "John"},
                                           TypedCase{"Müller, Jürgen", kInitial, "J.Müller"},
                                           TypedCase{"", kInitial, ""}, TypedCase{"", kFull, ""}));

TEST(EntryNames, TheTypedNameSplitsAtTheCommaAndTheFirstBlank) {
    const TypedName name = SplitTypedName("Smith , John Allan Bob");
    EXPECT_EQ(name.Last, "Smith");
    EXPECT_EQ(name.First, "John");
    // The given name ends at the first blank after the comma; what follows is the middle name,
    // further blanks included.
    EXPECT_EQ(name.Middle, "Allan Bob");
    const TypedName plain = SplitTypedName("John Smith");
    EXPECT_EQ(plain.Last, "John Smith");
    EXPECT_TRUE(plain.First.isEmpty());
}

struct ReceivedCase {
    const char* received;
    NameOptions options;
    const char* rewritten;
    const char* display;
    const char* last;
    const char* first;
};

class ReceivedNames : public ::testing::TestWithParam<ReceivedCase> {};

TEST_P(ReceivedNames, FormattedAsARefereeWritesThem) {
    const ReceivedCase& c = GetParam();
    QString name = QString::fromUtf8(c.received);
    FencerRecord fencer;
    // A value to find again afterwards: filling in the names must not touch it.
    fencer.FTFencerID = "77";
    EXPECT_EQ(FormatFencerName(name, &fencer, c.options, false), QString::fromUtf8(c.display)) << c.received;
    EXPECT_EQ(name, QString::fromUtf8(c.rewritten)) << c.received;
    EXPECT_EQ(fencer.LastName, QString::fromUtf8(c.last)) << c.received;
    EXPECT_EQ(fencer.FirstName, QString::fromUtf8(c.first)) << c.received;
    EXPECT_EQ(fencer.FTFencerID, "77");
    // By now name holds the rewritten form, so this formats "Smith, John" and not "SMITH John".
    // With a null fencer there is no record to fill.
    EXPECT_LE(FormatFencerName(name, nullptr, c.options, false).size(), kDisplayNameLength);
}

// Capitals mark the surname, and the rewritten form lowers all but its first letter: DUPONT-MOREAU
// is stored as Dupont-moreau, while the display raises the letter after the hyphen. Behind an
// initial the surname is cut at 10 characters, not at 12 as for typed names: "O.Lindenbaum".
// Surname first takes 10 of the surname, a blank and 3 of the given name: "Brown-Wort Eli".
INSTANTIATE_TEST_SUITE_P(
    Names, ReceivedNames,
    ::testing::Values(
        ReceivedCase{"SMITH John", kInitial, "Smith, John", "J.Smith", "Smith", "John"},
        ReceivedCase{"SMITH John", kFull, "Smith, John", "John Smith", "Smith", "John"},
        ReceivedCase{"SMITH John", kSurnameFirst, "Smith, John", "Smith John", "Smith", "John"},
        ReceivedCase{"Smith, John", kInitial, "Smith, John", "J.Smith", "Smith", "John"},
        ReceivedCase{"LINDENBAUMER Oskar", kInitial, "Lindenbaumer, Oskar", "O.Lindenbaum", "Lindenbaumer", "Oskar"},
        ReceivedCase{"LINDENBAUMER Oskar", kFull, "Lindenbaumer, Oskar", "Oskar Lindenba", "Lindenbaumer", "Oskar"},
        ReceivedCase{"DUPONT-MOREAU Anne", kInitial, "Dupont-moreau, Anne", "A.Dupont-Mor", "Dupont-moreau", "Anne"},
        ReceivedCase{"Dupont-moreau, Anne-marie", kFull, "Dupont-moreau, Anne-marie", "Anne-Marie Dup", "Dupont-moreau",
                     "Anne-marie"},
        ReceivedCase{"Brown-Worthington, Elizabeth", kSurnameFirst, "Brown-Worthington, Elizabeth", "Brown-Wort Eli",
                     "Brown-Worthington", "Elizabeth"},
        // Blanks after the comma are no part of the given name.
        ReceivedCase{"Smith,John", kInitial, "Smith,John", "J.Smith", "Smith", "John"},
        ReceivedCase{"Smith,   John", kFull, "Smith,   John", "John Smith", "Smith", "John"},
        // All in capitals: the last word is the given name, written as a name is.
        ReceivedCase{"SMITH JOHN", kInitial, "Smith, John", "J.Smith", "Smith", "John"},
        ReceivedCase{"VAN DER BERG JOHN", kFull, "Van der berg, John", "John Van der b", "Van der berg", "John"},
        // A given name in brackets is the name inside them.
        ReceivedCase{"SMITH (John)", kInitial, "Smith, John", "J.Smith", "Smith", "John"},
        ReceivedCase{"SMITH (JOHN)", kFull, "Smith, John", "John Smith", "Smith", "John"},
        // Given names with a hyphen or a letter beyond a to z keep their first letter.
        ReceivedCase{"DUPONT Anne-Marie", kFull, "Dupont, Anne-Marie", "Anne-Marie Dup", "Dupont", "Anne-Marie"},
        ReceivedCase{"MÜLLER Jürgen", kInitial, "Müller, Jürgen", "J.Müller", "Müller", "Jürgen"},
        ReceivedCase{"SMITH", kInitial, "Smith", "Smith", "Smith", ""}, ReceivedCase{"", kFull, "", "", "", ""}));

TEST(ReceivedNames, TheCyranoProtocolUsesNamesAsSent) {
    QString name = "SMITH John";
    FencerRecord fencer;
    fencer.LastName = "Kept";
    // With the last argument true the name comes back as it is, the string is not rewritten and
    // the record passed is not filled.
    EXPECT_EQ(FormatFencerName(name, &fencer, kFull, true), "SMITH John");
    EXPECT_EQ(name, "SMITH John");
    EXPECT_EQ(fencer.LastName, "Kept");
}

TEST(ReceivedNames, OutsideTheFencerTableNoEntryChanges) {
    Competition() = {};
    Competition().Fencers[0].LastName = "Kept";
    // One below the table, the first index past its end, and one far beyond; the name is still
    // formatted.
    for (int fencer : {-1, 16, 99}) {
        QString name = "SMITH John";
        EXPECT_EQ(FormatFencerName(name, fencer), "J.Smith");
    }
    // LastName of slot 0 was filled by hand, so FirstName is what would show a stray write.
    for (const FencerRecord& f : Competition().Fencers) EXPECT_TRUE(f.FirstName.isEmpty());
    QString name = "DOE Jane";
    FormatFencerName(name, 0);
    EXPECT_EQ(Competition().Fencers[0].LastName, "Doe");
    EXPECT_EQ(Competition().Fencers[0].FirstName, "Jane");
}

}  // namespace
}  // namespace kaq::competition
