/*
 * Checks how StreamReader cuts a byte stream into double-strip messages, whatever the sizes of the
 * reads that bring it. Bytes go in through Feed and whole messages come out, either queued for
 * HasMessage and TakeMessage or passed to a callback given to Feed. The expected texts come from
 * the BuildDS functions, so both sides of a comparison share one wire format. Pending, the count
 * of bytes held back, shows that garbage and overlong messages do not pile up.
 */
#include <gtest/gtest.h>

#include "doublestrip/ds_messages.h"
#include "doublestrip/ds_stream.h"

namespace kaq::doublestrip {
namespace {

class DoubleStripStream : public ::testing::Test {
protected:
    const QString kStop = BuildDSStopMessage("A2", "0.5");
    const QString kAck = BuildDSAckMessage("DSStop", "0.5");
    const QString kToDo = BuildDSToDoMessage({"A1", "A2", "foil", 2, {"X", "X", "", "", "", "", "", ""},
                                              {"Y", "Y", "", "", "", "", "", ""}, "0.125"});
};

// Drains the reader after each piece, so messages come out in arrival order. The reader lives for
// one call: an unfinished tail is dropped with it and cannot reach the next case.
QStringList Read(const QList<QByteArray>& pieces) {
    StreamReader reader;
    QStringList out;
    for (const QByteArray& piece : pieces) {
        reader.Feed(piece);
        while (reader.HasMessage()) out << reader.TakeMessage();
    }
    return out;
}

// Latin-1 gives one byte per character, so a cut at character n of the text is also a cut at byte
// n.
QByteArray B(const QString& s) {
    return s.toLatin1();
}

TEST_F(DoubleStripStream, CutsWholeMessagesHoweverTheyArrive) {
    struct Case {
        const char* what;
        QList<QByteArray> pieces;
        QStringList expected;
    };
    // A message ends only at its last bar: "|KAQDS|DSStop|A2|0.5" yields nothing until the final
    // "|" arrives. A new tag met before that drops the message already begun.
    const Case cases[] = {
        {"one whole", {B(kStop)}, {kStop}},
        {"two in one read", {B(kStop + kAck)}, {kStop, kAck}},
        {"split inside the tag", {B(kToDo.left(3)), B(kToDo.mid(3))}, {kToDo}},
        {"split inside a field", {B(kToDo.left(40)), B(kToDo.mid(40))}, {kToDo}},
        {"split before the last bar", {B(kStop.chopped(1)), "|"}, {kStop}},
        {"garbage before", {"GET / HTTP/1.0\r\n" + B(kStop)}, {kStop}},
        {"garbage between", {B(kStop) + "xx|yy|" + B(kAck)}, {kStop, kAck}},
        {"unknown kind skipped", {"|KAQDS|DSHalt|A2|" + B(kAck)}, {kAck}},
        {"a kind with a byte beyond ASCII skipped", {"|KAQDS|DSSt\xF6p|A2|0.5|" + B(kAck)}, {kAck}},
        {"a kind's prefix is no kind", {"|KAQDS|DSSto|A2|0.5|" + B(kAck)}, {kAck}},
        {"garbage before a tag cut over reads", {"xxxxxxxxxx|KAQ", "DS|DSAck|DSStop|0.5|"}, {kAck}},
        {"cut short by a new message", {B(kToDo.left(60)) + B(kStop)}, {kStop}},
        {"partial kept pending", {B(kStop + kAck.left(10))}, {kStop}},
        {"nothing but garbage", {"hello|world|", "KAQ"}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(Read(c.pieces), c.expected) << c.what;
}

TEST_F(DoubleStripStream, AnyCutGivesTheSameMessages) {
    // The nine bytes of kStop are "|KAQDS|DS", a message broken off by the ack's tag; the bare
    // "|KAQDS|" is broken off by the stop's. Three messages therefore remain.
    const QByteArray bytes = "zz" + B(kToDo) + B(kStop.left(9)) + B(kAck) + "|KAQDS|" + B(kStop) + "||";
    const QStringList whole = Read({bytes});
    ASSERT_EQ(whole, QStringList({kToDo, kAck, kStop}));
    // Three pieces with both cuts moving; the first, middle or last may be empty. The second cut
    // moves by 7 to limit the number of pairs.
    for (qsizetype a = 0; a <= bytes.size(); ++a)
        for (qsizetype b = a; b <= bytes.size(); b += 7)
            ASSERT_EQ(Read({bytes.left(a), bytes.mid(a, b - a), bytes.mid(b)}), whole) << a << " " << b;
    QList<QByteArray> singles;
    for (char c : bytes) singles << QByteArray(1, c);
    EXPECT_EQ(Read(singles), whole);
}

TEST_F(DoubleStripStream, AMessageThatNeverEndsIsDroppedAndReadingGoesOn) {
    StreamReader reader;
    // The header is 14 bytes and "|b|" is 3, so the input is kMaxMessage + 17 bytes: one more than
    // the bound below, which a reader keeping everything would break.
    reader.Feed("|KAQDS|DSToDo|" + QByteArray(StreamReader::kMaxMessage, 'a') + "|b|");
    EXPECT_FALSE(reader.HasMessage());
    EXPECT_LE(reader.Pending(), StreamReader::kMaxMessage + 16);
    reader.Feed(B(kAck));
    ASSERT_TRUE(reader.HasMessage());
    EXPECT_EQ(reader.TakeMessage(), kAck);
    EXPECT_EQ(reader.Pending(), 0);
}

TEST_F(DoubleStripStream, AFloodOfGarbageKeepsNothing) {
    StreamReader reader;
    for (int i = 0; i < 1000; ++i) reader.Feed(QByteArray(1000, '|'));
    EXPECT_FALSE(reader.HasMessage());
    // An unfinished tag is at most the 6 bytes "|KAQDS", so a million bars must leave fewer than
    // 8.
    EXPECT_LT(reader.Pending(), 8);
}

TEST_F(DoubleStripStream, MessagesTakenAsBytesAreTheTextsAsTheyArrived) {
    // A message longer than the room a reader starts with, and bytes beyond Windows-1252's ASCII.
    const QString longToDo = BuildDSToDoMessage({"A1", "A2", "foil", 2, {QString(700, 'x'), "X", "", "", "", "", "", ""},
                                                 {"Y", "Y\u00e9", "", "", "", "", "", ""}, "0.125"});
    // Two broken beginnings, "|KAQDS|DS" and "|KA", must vanish, while the last 300 bytes start a
    // message that stays open.
    const QByteArray bytes = "zz" + B(longToDo) + B(kStop.left(9)) + B(kAck) + "|KA" + B(kStop) + B(longToDo.left(300));
    const QStringList texts = Read({bytes});
    ASSERT_EQ(texts, QStringList({longToDo, kAck, kStop}));
    for (const qsizetype piece : {qsizetype{1}, qsizetype{5}, qsizetype{64}, bytes.size()}) {
        StreamReader reader;
        QList<QByteArray> taken;
        for (qsizetype at = 0; at < bytes.size(); at += piece)
            reader.Feed(QByteArrayView(bytes).sliced(at, std::min(piece, bytes.size() - at)),
                        [&taken](QByteArrayView message) { taken << message.toByteArray(); });
        EXPECT_EQ(taken, QList<QByteArray>({B(longToDo), B(kAck), B(kStop)})) << piece;
        // Messages handed to the callback are not queued as well.
        EXPECT_FALSE(reader.HasMessage()) << piece;
        EXPECT_EQ(reader.Pending(), 300) << piece;
    }
}

TEST_F(DoubleStripStream, BetweenMessagesOnlyTheBeginningOfATagIsKept) {
    struct Case {
        const char* what;
        QList<QByteArray> pieces;
        qsizetype pending;
    };
    // In "|K|KAQ" the second bar rules out the first beginning, so the 4 bytes "|KAQ" are kept.
    const Case cases[] = {
        {"bytes without a bar", {"hello", "x"}, 0},
        {"a bar", {"abc|"}, 1},
        {"a tag's first letters", {"xx|KA"}, 3},
        {"a tag's first letters over reads", {"x|", "K", "A", "QDS"}, 6},
        {"a beginning that goes wrong", {"xx|KA", "x"}, 0},
        {"a beginning that goes wrong in the same read", {"|KAx"}, 0},
        {"only the last bar can begin a tag", {"|K|KAQ"}, 4},
        {"a new beginning after a wrong one", {"|KAx", "|K"}, 2},
        {"a whole message leaves nothing", {B(kStop)}, 0},
        {"bars", {"||||||||"}, 1},
    };
    for (const Case& c : cases) {
        StreamReader reader;
        for (const QByteArray& piece : c.pieces) reader.Feed(piece);
        EXPECT_EQ(reader.Pending(), c.pending) << c.what;
    }
}

TEST_F(DoubleStripStream, AClearedReaderStartsAfresh) {
    StreamReader reader;
    reader.Feed("|KAQDS|DSToDo|" + QByteArray(2000, 'a') + "|");
    EXPECT_GT(reader.Pending(), 2000);
    reader.Clear();
    EXPECT_EQ(reader.Pending(), 0);
    // Had the 2015 bytes or the state of the open message survived Clear, this ack, cut inside its
    // tag, would not come out alone with nothing pending.
    reader.Feed(B(kAck.left(5)));
    reader.Feed(B(kAck.mid(5)));
    ASSERT_TRUE(reader.HasMessage());
    EXPECT_EQ(reader.TakeMessage(), kAck);
    EXPECT_EQ(reader.Pending(), 0);
}

}  // namespace
}  // namespace kaq::doublestrip
