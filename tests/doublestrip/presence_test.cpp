/*
 * Pins down how strips announce themselves to each other and how one picks a partner from what it
 * hears. The text of a datagram is built and parsed first; a parsed notice is what the strip table
 * takes in, together with the sender's address, a time and the listener's own name. The table
 * keeps its list of heard strips apart from the fixed row numbering: a name without a row is still
 * listed and still expires, but has no address and is not picked as nearest. Times are passed in
 * as plain numbers, so expiry is tested without waiting. The port check at the end stands on its
 * own.
 */
#include <gtest/gtest.h>

#include "doublestrip/presence.h"

namespace kaq::doublestrip {
namespace {

// The first name goes into the Available and NotAvailable forms, the second into Serving, so
// swapping the two arguments shows up in each line.
TEST(DoubleStripPresence, DatagramForms) {
    EXPECT_EQ(PresenceDatagram(PresenceForm::Available, "A2", "A1"), "%% A2 DSAvail");
    EXPECT_EQ(PresenceDatagram(PresenceForm::Serving, "A2", "A1"), "%% DS:A1");
    EXPECT_EQ(PresenceDatagram(PresenceForm::NotAvailable, "A2", "A1"), "%% A2 DSNotAvail");
    EXPECT_EQ(PresenceFormFor(true, true), PresenceForm::Available);
    EXPECT_EQ(PresenceFormFor(false, true), PresenceForm::Serving);
    EXPECT_EQ(PresenceFormFor(false, false), PresenceForm::NotAvailable);
}

// The keyword matches in either case and the name may hold a single inner space, but an empty
// name, a doubled space, a bar or a zero byte gives no notice. The Serving form is refused too,
// although PresenceDatagram builds it.
TEST(DoubleStripPresence, ParsesOnlyTheTwoNamedForms) {
    struct Case {
        QByteArray text;
        std::optional<PresenceNotice> expected;
    };
    // The entry with the zero byte states its length of 13, since a plain literal would be cut at
    // that byte.
    const Case cases[] = {
        {"%% A2 DSAvail", PresenceNotice{true, "A2"}},
        {"%% C1 dsavail", PresenceNotice{true, "C1"}},
        {"%% FINAL PISTE DSNotAvail", PresenceNotice{false, "FINAL PISTE"}},
        {"%% 7 DSNOTAVAIL", PresenceNotice{false, "7"}},
        {"%% DS:A1", std::nullopt},
        {"DSAvail from A1", std::nullopt},
        {"%% DSAvail", std::nullopt},
        {"%%  DSAvail", std::nullopt},
        {"%%A2 DSAvail", std::nullopt},
        {"%% A2  DSAvail", std::nullopt},
        {"%% A2 DSAvailable", std::nullopt},
        {"%% A|2 DSAvail", std::nullopt},
        {QByteArray("%% A\0 DSAvail", 13), std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ParsePresence(c.text), c.expected) << c.text.toStdString();
}

// Numbers take rows 1 to 127, then each letter takes four: B3 is 128 + 1 * 4 + 2 = 134 and Z4 is
// 128 + 25 * 4 + 3 = 231. The table's own names follow from 232 in the order given, matched with
// their case.
TEST(DoubleStripPresence, RowsFollowNumbersLettersThenNames) {
    const StripRows rows({"FINAL", "red"});
    EXPECT_EQ(rows.RowOf("1"), 1);
    EXPECT_EQ(rows.RowOf("127"), 127);
    EXPECT_EQ(rows.RowOf("A1"), 128);
    EXPECT_EQ(rows.RowOf("B3"), 134);
    EXPECT_EQ(rows.RowOf("Z4"), 231);
    EXPECT_EQ(rows.RowOf("FINAL"), 232);
    EXPECT_EQ(rows.RowOf("red"), 233);
    EXPECT_FALSE(rows.RowOf("RED"));
    EXPECT_FALSE(rows.RowOf("Q7"));
    EXPECT_FALSE(rows.RowOf(""));
    // The count includes row 0, whose name is empty and which no lookup returns; hence the loop
    // below starts at 1.
    EXPECT_EQ(rows.Count(), 234);
    EXPECT_EQ(rows.Name(0), "");
    EXPECT_EQ(rows.Name(231), "Z4");
    EXPECT_EQ(rows.Name(233), "red");
    // Each table has its own named rows after the same fixed ones.
    const StripRows other({"blue"});
    EXPECT_EQ(other.Count(), 233);
    EXPECT_EQ(other.RowOf("blue"), 232);
    EXPECT_FALSE(other.RowOf("FINAL"));
    // Asked again after the second table exists, so names shared between tables would fail here.
    EXPECT_EQ(rows.RowOf("FINAL"), 232);
    // Every row is found by its own name, and names only near one have none.
    for (int row = 1; row < rows.Count(); ++row) EXPECT_EQ(rows.RowOf(rows.Name(row)), row) << row;
    for (const char* near : {"0", "01", "128", "999", "1a", " 1", "+1", "a1", "A0", "A5", "AA", "A12", "Z"})
        EXPECT_FALSE(rows.RowOf(near)) << near;
}

// Hear returns true when the list of names changes: a new strip, or the removal of a listed one. A
// repeat, the listener's own name and a second removal return false, even where the repeat brings
// a new address.
TEST(DoubleStripPresence, ListSortedCaseIgnoredAndNeverSelf) {
    StripTable table({});
    EXPECT_TRUE(table.Hear({true, "b2"}, "10.0.0.2", 0, "A1"));
    EXPECT_TRUE(table.Hear({true, "A3"}, "10.0.0.3", 0, "A1"));
    EXPECT_FALSE(table.Hear({true, "A1"}, "10.0.0.1", 0, "A1"));
    EXPECT_FALSE(table.Hear({true, "A3"}, "10.0.0.9", 5, "A1"));  // heard again: one entry, new address
    EXPECT_EQ(table.Listed(), QStringList({kNoPartner, "A3", "b2"}));
    EXPECT_EQ(table.AddressOf("A3"), "10.0.0.9");
    EXPECT_EQ(table.AddressOf("b2"), "");  // no row for a lower-case name
    EXPECT_TRUE(table.Hear({false, "A3"}, "10.0.0.9", 6, "A1"));
    EXPECT_FALSE(table.Hear({false, "A3"}, "10.0.0.9", 6, "A1"));
    EXPECT_EQ(table.Listed(), QStringList({kNoPartner, "b2"}));
    EXPECT_EQ(table.AddressOf("A3"), "");
}

// An entry stays at exactly 30000 and goes at 30001: at 31001, B3 heard at 1000 is dropped while
// Q7 heard at 1001 is kept for one more tick.
TEST(DoubleStripPresence, ForgottenAfterThirtySecondsRowOrNot) {
    StripTable table({});
    table.Hear({true, "B3"}, "10.0.0.3", 1000, "A1");
    table.Hear({true, "Q7"}, "10.0.0.7", 1001, "A1");
    EXPECT_TRUE(table.Expire(31000).isEmpty());
    EXPECT_EQ(table.Expire(31001), QStringList({"B3"}));
    EXPECT_EQ(table.Expire(31002), QStringList({"Q7"}));
    EXPECT_EQ(table.Listed(), QStringList({kNoPartner}));
}

// The 5000 notices carry 3000 different names, X0 to X1999 arriving twice, so both the repeats and
// the limit are exercised.
TEST(DoubleStripPresence, AFloodKeepsOneEntryPerStripAndABoundedTable) {
    StripTable table({});
    for (int i = 0; i < 5000; ++i) table.Hear({true, "X" + QString::number(i % 3000)}, "10.0.0.1", i, "A1");
    // The one extra entry is kNoPartner, which heads the list and does not count towards the
    // limit.
    EXPECT_EQ(table.Listed().size(), static_cast<qsizetype>(StripTable::kMaxHeard) + 1);
    QStringList listed = table.Listed();
    EXPECT_EQ(listed.removeDuplicates(), 0);
}

// Distance is the difference in rows, not in the text: from A2 (129), A1 (128) is one away and 127
// is two, so A1 wins.
TEST(DoubleStripPresence, NearestStripByRows) {
    struct Case {
        QString own;
        QStringList heard;
        QString expected;
    };
    const Case cases[] = {
        {"5", {"3", "8"}, "3"},
        {"5", {"6", "4"}, "4"},  // tie: the name that sorts first
        {"A2", {"127", "A1"}, "A1"},
        {"5", {"Q7"}, kNoPartner},  // no row: never chosen
        {"5", {}, kNoPartner},
        {"FINAL", {"1", "Z4"}, "Z4"},
    };
    for (const Case& c : cases) {
        StripTable table({"FINAL"});
        for (const QString& name : c.heard) table.Hear({true, name}, "10.0.0.1", 0, c.own);
        // Nearest gives a position in Listed, where 0 is kNoPartner, so it must be read against
        // the same unchanged table.
        EXPECT_EQ(table.Listed()[table.Nearest(c.own)], c.expected) << c.own.toStdString();
    }
}

// Both ends of the range, 49152 and 65020, are accepted, and 50098 and 50100 are refused inside
// it. Spaces around the digits are ignored, while 5e4 is refused although its value, 50000, would
// lie in the range.
TEST(DoubleStripPresence, PortChoice) {
    struct Case {
        QString text;
        std::optional<int> port;
    };
    const Case cases[] = {{"50110", 50110}, {"50113", 50113}, {" 50140 ", 50140}, {"49152", 49152},
                          {"65020", 65020}, {"49151", {}},    {"65021", {}},      {"50098", {}},
                          {"50100", {}},    {"50101", 50101}, {"abc", {}},        {"", {}},
                          {"5e4", {}},      {"-50110", {}},   {"5011000", {}}};
    for (const Case& c : cases) EXPECT_EQ(ChooseDSPort(c.text), c.port) << c.text.toStdString();
}

}  // namespace
}  // namespace kaq::doublestrip
