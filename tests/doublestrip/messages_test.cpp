#include <gtest/gtest.h>

#include "doublestrip/ds_messages.h"
#include "four_kinds_reader.h"

namespace kaq::doublestrip {
namespace {

FencerBlock Block(const QString& name) {
    return {name + " D.", name, "First", "", "Club of " + name, "CLB", "FRA", "fra.png"};
}

ToDoMessage PoolBout() {
    return {"A1", "A2", "epee", 2, Block("THREE"), Block("FIVE"), "0.7055475"};
}

DoneMessage FiveThree() {
    return {"A2",
            "A1",
            2,
            {"ONE D.", "ONE", "Ann", "", 5, false, false, true},
            {"TWO D.", "TWO", "Bea", "Mary", 3, false, false, false},
            "0.25"};
}

TEST(DoubleStripMessages, ToDoCarriesItsTwentyFiveFieldsInOrder) {
    const QString text = BuildDSToDoMessage(PoolBout());
    EXPECT_EQ(text.count('|'), 26);
    const QStringList f = SplitFields(text);
    ASSERT_EQ(f.size(), 25);
    EXPECT_EQ(f.mid(0, 7), QStringList({"KAQDS", "DSToDo", "A1", "A2", "epee", "2", "RtFencerID"}));
    EXPECT_EQ(f.mid(7, 8), QStringList({"THREE D.", "THREE", "First", "", "Club of THREE", "CLB", "FRA", "fra.png"}));
    EXPECT_EQ(f[15], "LtFencerID");
    EXPECT_EQ(f[16], "FIVE D.");
    EXPECT_EQ(f[19], "");  // no middle name: two bars with nothing between
    EXPECT_EQ(f[24], "0.7055475");
    EXPECT_EQ(ParseMessage(text), Message(PoolBout()));
}

TEST(DoubleStripMessages, DoneCarriesScoresAndFlagsOfBothFencers) {
    const QString text = BuildDSDoneMessage(FiveThree());
    const QStringList f = SplitFields(text);
    ASSERT_EQ(f.size(), 24);
    EXPECT_EQ(f.mid(0, 6), QStringList({"KAQDS", "DSDone", "A2", "A1", "2", "RtFencerID"}));
    EXPECT_EQ(f.mid(10, 4), QStringList({"5", "False", "False", "True"}));
    EXPECT_EQ(f[14], "LtFencerID");
    EXPECT_EQ(f.mid(19, 4), QStringList({"3", "False", "False", "False"}));
    EXPECT_EQ(f[23], "0.25");
    EXPECT_EQ(ParseMessage(text), Message(FiveThree()));
}

TEST(DoubleStripMessages, StopAndAckAreFourFields) {
    EXPECT_EQ(BuildDSStopMessage("A2", "0.5"), "|KAQDS|DSStop|A2|0.5|");
    const QString ack = BuildDSAckMessage("DSStop", "0.5");
    EXPECT_EQ(ack, "|KAQDS|DSAck|DSStop|0.5|");
    EXPECT_EQ(DSField(ack), "KAQDS");
    EXPECT_TRUE(ack.mid(DSField(ack).size() + 1).startsWith("|DSAck|"));
    EXPECT_EQ(ParseMessage(ack), Message(AckMessage{"DSStop", "0.5"}));
}

// What follows a message in the same write is read as messages of their own here, and discarded
// by a peer that knows only the four kinds, which acts on the message the write begins with as if
// it had come alone.
TEST(DoubleStripMessages, WhatFollowsAMessageInItsWriteIsDiscardedByAPeerOfTheFourKinds) {
    const QString todo = BuildDSToDoMessage(PoolBout());
    const QString master = BuildDSMasterMessage({"A1", "A2", "T8", 3, "0.7055475"});
    const QString done = BuildDSDoneMessage(FiveThree());
    const QString partner = BuildDSPartnerMessage({"A2", "0.25"});
    EXPECT_EQ(partner, "|KAQDS|DSPartner|A2|0.25|");
    EXPECT_EQ(ParseMessage(partner), Message(PartnerMessage{"A2", "0.25"}));
    const struct {
        test::FourKindsReader::Role reader;
        QString alone;
        QString followedBy;
    } cases[] = {{test::FourKindsReader::Role::Partner, todo, master},
                 {test::FourKindsReader::Role::Master, done, partner}};
    for (const auto& c : cases) {
        test::FourKindsReader alone(c.reader), followed(c.reader);
        const auto expected = alone.DataEvent(c.alone.toLatin1());
        ASSERT_TRUE(expected);
        EXPECT_EQ(followed.DataEvent((c.alone + c.followedBy).toLatin1()), expected) << c.followedBy.toStdString();
        EXPECT_EQ(*expected, SplitFields(c.alone));
        EXPECT_TRUE(followed.Pending().isEmpty());
    }
    for (const QString& extra : {master, partner})
        EXPECT_TRUE(ShowsItReadsMore(*ParseMessage(extra))) << extra.toStdString();
    for (const QString& four : {todo, done, BuildDSStopMessage("A2", "0.5"), BuildDSAckMessage(kStop, "0.5")})
        EXPECT_FALSE(ShowsItReadsMore(*ParseMessage(four))) << four.toStdString();
}

// The same message sent on its own is left pending by such a peer and spoils the next one: none
// goes to a peer that has not shown it reads it.
TEST(DoubleStripMessages, AMessageAPeerOfTheFourKindsDoesNotReadSpoilsTheNextOne) {
    test::FourKindsReader partner(test::FourKindsReader::Role::Partner);
    EXPECT_FALSE(partner.DataEvent(BuildDSAckMessage(kDone, "0.25").toLatin1()));
    const auto cut = partner.DataEvent(BuildDSToDoMessage(PoolBout()).toLatin1());
    ASSERT_TRUE(cut);
    EXPECT_NE(*cut, SplitFields(BuildDSToDoMessage(PoolBout())));
    EXPECT_EQ(cut->mid(0, 4), QStringList({"KAQDS", "DSAck", "DSDone", "0.25"}));
}

TEST(DoubleStripMessages, AnEarlierVersionsSignOfLifeReadsAsOne) {
    EXPECT_EQ(ParseMessage("|KAQDS|DSAlive|A2|"), Message(AliveMessage{"A2"}));
    EXPECT_TRUE(ShowsItReadsMore(AliveMessage{"A2"}));
    EXPECT_FALSE(ParseMessage("|KAQDS|DSAlive||"));
    EXPECT_FALSE(ParseMessage("|KAQDS|DSAlive|A2|x|"));
    EXPECT_FALSE(ParseMessage("|KAQDS|DSPartner|A2||"));
}

TEST(DoubleStripMessages, ABarInANameTravelsAsABlank) {
    ToDoMessage m = PoolBout();
    m.Right.LastName = "VAN|DER";
    const auto back = ParseMessage(BuildDSToDoMessage(m));
    ASSERT_TRUE(back);
    EXPECT_EQ(std::get<ToDoMessage>(*back).Right.LastName, "VAN DER");
}

TEST(DoubleStripMessages, MalformedMessagesAreRefused) {
    const QString done = BuildDSDoneMessage(FiveThree());
    const QString cases[] = {
        "",
        "|KAQDS|",
        "KAQDS|DSStop|A2|0.5|",                              // no leading bar
        "|KAQDS|DSStop|A2|0.5",                              // cut before the last bar
        "|KAQDS|DSStop|A2|0.5|x|",                           // a field too many
        "|",                                                 // a lone bar
        "||",                                                // one empty field
        "|KAQDS|DSToDo" + QString("|x").repeated(24) + "|",  // more fields than any kind has
        "|KAQDS|DSStop|A2||",                                // no token
        "|KAQDX|DSStop|A2|0.5|",                             // wrong tag
        "|KAQDS|DSHalt|A2|0.5|",                             // unknown kind
        QString(done).replace("|5|False", "|five|False"),    // score not a number
        QString(done).replace("|3|False", "|3|no"),          // flag not True/False
        QString(done).replace("|RtFencerID|", "|Right|"),    // fixed word wrong
        QString(done).replace("|A1|2|", "|A1|x|"),           // bout type not a number
        BuildDSToDoMessage(PoolBout()).replace("|epee|2|", "|epee||"),
    };
    for (const QString& text : cases) EXPECT_FALSE(ParseMessage(text)) << text.toStdString();
}

// A result's values are read as they came: whether the bout could end so is the master's check.
TEST(DoubleStripMessages, NegativeScoresTwoWinnersAndWordsRoundTrip) {
    DoneMessage m = FiveThree();
    m.Right.Score = -1;
    m.Right.BlackCard = true;
    m.Left.Withdrawn = true;
    EXPECT_EQ(ParseMessage(BuildDSDoneMessage(m)), Message(m));
    DoneMessage bothWon = FiveThree();
    bothWon.Left.Won = true;
    EXPECT_EQ(ParseMessage(BuildDSDoneMessage(bothWon)), Message(bothWon));
    for (Weapon w : {Weapon::Foil, Weapon::Epee, Weapon::Sabre}) EXPECT_EQ(WeaponFromWord(WeaponWord(w)), w);
    EXPECT_EQ(WeaponWord(Weapon::Sabre), "saber");
    EXPECT_FALSE(WeaponFromWord("Epee"));
}

TEST(DoubleStripMessages, TokensAreShortNumbersThatDiffer) {
    const QString a = DSToken();
    const QString b = DSToken();
    EXPECT_NE(a, b);
    for (const QString& t : {a, b}) {
        bool ok = false;
        const double v = t.toDouble(&ok);
        EXPECT_TRUE(ok && v >= 0.0 && v < 1.0) << t.toStdString();
        EXPECT_LE(t.size(), 14);
    }
}

}  // namespace
}  // namespace kaq::doublestrip
