/*
 * Pins down the byte layout of saved records and the rule that a state file is replaced whole or
 * not at all. The codec tests compare what RecordWriter produced with hex literals, or hand it to
 * RecordReader, which must ask for the fields in the order they were written because the bytes
 * carry no names or types. A failed read sticks, so ok() can be asked once after a row of reads.
 * The file tests work in a temporary folder, and two of them list it afterwards to catch
 * leftovers.
 */
#include <gtest/gtest.h>

#include <vector>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/record_codec.h"
#include "core/state_file.h"
#include "support/file_size_limit.h"

namespace kaq {
namespace {

QByteArray Hex(const char* hex) {
    // Adjacent literals join into one string, so callers can split the expected bytes with one
    // field or part to a line.
    return QByteArray::fromHex(hex);
}

TEST(RecordCodec, WritesLittleEndianFieldsWithCountedWindowsText) {
    // Integers take two bytes and Longs four, low byte first: 65432 is 0xff98 and becomes
    // 98ff0000. True is ffff, not 1. A text's count is of Windows-1252 bytes: R, é and € make 3,
    // where UTF-8 would need 6.
    RecordWriter w;
    w.Integer(3);
    w.Integer(-2);
    w.Boolean(true);
    w.Boolean(false);
    w.Long(65432);
    w.Long(-1);
    w.String(QString::fromUtf8("Ré€"));
    w.String("");
    EXPECT_EQ(w.data(), Hex("0300"
                            "feff"
                            "ffff"
                            "0000"
                            "98ff0000"
                            "ffffffff"
                            "0300"
                            "52e980"
                            "0000"));
}

TEST(RecordCodec, TheWriterGivesWhatWasWrittenWhateverRoomItKept) {
    // The first two fields take 7 bytes, so 0 and 3 are too little room and 64 is enough. The
    // later writes bring the record to 93 bytes, past the reserved room in all three rounds.
    for (const qsizetype reserved : {0, 3, 64}) {
        SCOPED_TRACE(reserved);
        RecordWriter w;
        w.Reserve(reserved);
        w.Integer(1);
        w.String("abc");
        const QByteArray first = w.data();
        EXPECT_EQ(first, Hex("0100"
                             "0300"
                             "616263"));
        // Writing on after a look: the copy taken stays as it was.
        const std::int32_t column[2] = {-1, 2};
        w.Longs(column, 2);
        // Bytes() adds the text bare, whereas String() puts a count first: 70 is 0x46, hence the
        // 4600 below.
        w.Bytes("xy");
        w.String(QString(70, 'z'));
        w.Long(3);
        EXPECT_EQ(first, Hex("0100"
                             "0300"
                             "616263"));
        EXPECT_EQ(w.data(), first +
                                Hex("ffffffff"
                                    "02000000") +
                                "xy" + Hex("4600") + QByteArray(70, 'z') + Hex("03000000"));
    }
}

TEST(RecordCodec, ReadsBackWhatItWrote) {
    RecordWriter w;
    w.Integer(-32768);
    w.Long(2147483647);
    w.Boolean(true);
    w.String(QString::fromUtf8("Müller, Zoë"));
    RecordReader r(w.data());
    EXPECT_EQ(r.Integer(), -32768);
    EXPECT_EQ(r.Long(), 2147483647);
    EXPECT_TRUE(r.Boolean());
    EXPECT_EQ(r.String(), QString::fromUtf8("Müller, Zoë"));
    EXPECT_TRUE(r.ok());
    EXPECT_TRUE(r.atEnd());
}

TEST(RecordCodec, ABadCountOrAShortFileFailsTheWholeRead) {
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"string runs past the end", Hex("0500"
                                         "414243")},
        {"negative string count", Hex("ffff"
                                      "41")},
        {"long cut short", Hex("0100"
                               "0200"
                               "03")},
        {"nothing at all", QByteArray()},
    };
    for (const auto& c : cases) {
        RecordReader r(c.bytes);
        r.Integer();
        r.String();
        r.Long();
        EXPECT_FALSE(r.ok()) << c.name;
        // After a failure the reader keeps giving 0 and empty text, and ok() stays false, so later
        // reads cannot hide the error.
        EXPECT_EQ(r.Integer(), 0) << c.name << ": reads after a failure give nothing";
        EXPECT_EQ(r.String(), QString()) << c.name;
        EXPECT_FALSE(r.ok()) << c.name;
    }
}

TEST(RecordCodec, ABlockOfLongsReadsInOrderOrFailsWhole) {
    RecordWriter w;
    // The lowest 32-bit value is written as a subtraction because the literal 2147483648 does not
    // fit a 32-bit int.
    for (std::int32_t v : {1, -2, 2147483647, -2147483647 - 1}) w.Long(v);
    w.Integer(7);
    // A column written as a block gives the same bytes as its Longs one by one.
    const std::int32_t column[8] = {1, 5, -2, 5, 2147483647, 5, -2147483647 - 1, 5};
    RecordWriter block;
    // Four values taken two cells apart: the 5s between them are skipped and must not reach the
    // bytes.
    block.Longs(column, 4, 2);
    block.Integer(7);
    EXPECT_EQ(block.data(), w.data());
    for (const bool whole : {true, false}) {
        // Four Longs need 16 bytes. With 15 the first three are complete, yet the block fails as
        // one and leaves every cell at 99.
        const QByteArray bytes = whole ? w.data() : w.data().left(15);
        RecordReader r(bytes);
        // Read as a column of a two-wide table: every other cell, the others untouched.
        std::vector<std::int32_t> got(8, 99);
        r.Longs(got.data(), 4, 2);
        if (whole) {
            EXPECT_EQ(got, (std::vector<std::int32_t>{1, 99, -2, 99, 2147483647, 99, -2147483647 - 1, 99}));
            EXPECT_EQ(r.Integer(), 7);
            EXPECT_TRUE(r.ok());
        } else {
            EXPECT_EQ(got, (std::vector<std::int32_t>(8, 99))) << "a short block stores nothing";
            EXPECT_FALSE(r.ok());
        }
    }
}

TEST(RecordCodec, ABlockOfIntegersReadsInOrderOrFailsWhole) {
    RecordWriter w;
    for (std::int16_t v : {1, -2, 32767, -32768}) w.Integer(v);
    w.Long(7);
    const std::int16_t column[8] = {1, 5, -2, 5, 32767, 5, -32768, 5};
    RecordWriter block;
    block.Integers(column, 4, 2);
    block.Long(7);
    EXPECT_EQ(block.data(), w.data());
    for (const bool whole : {true, false}) {
        // Four Integers need 8 bytes, so 7 cut the last one in half and nothing may be stored.
        const QByteArray bytes = whole ? w.data() : w.data().left(7);
        RecordReader r(bytes);
        std::vector<std::int16_t> got(8, 99);
        r.Integers(got.data(), 4, 2);
        if (whole) {
            EXPECT_EQ(got, (std::vector<std::int16_t>{1, 99, -2, 99, 32767, 99, -32768, 99}));
            EXPECT_EQ(r.Long(), 7);
            EXPECT_TRUE(r.ok());
        } else {
            EXPECT_EQ(got, (std::vector<std::int16_t>(8, 99))) << "a short block stores nothing";
            EXPECT_FALSE(r.ok());
        }
    }
}

TEST(RecordCodec, ATextReadIntoAFieldReplacesItUnlessItIsTheSame) {
    RecordWriter w;
    for (const char* text : {"KAQ", "KAX", "", "Off", "x"}) w.String(QString::fromUtf8(text));
    w.String(QString::fromUtf8("Zoë"));
    w.Integer(9);  // a count of 9 with one byte after it
    w.Integer(65);
    struct Case {
        const char* name;
        QString before;
        QString after;
    };
    // One reader serves the rows in turn, so they must stay in the order of the writes above. The
    // last row meets the count past the end, which is why ok() is false afterwards.
    const Case cases[] = {
        {"same text kept", QStringLiteral("KAQ"), QStringLiteral("KAQ")},
        {"same length, other text", QStringLiteral("KAQ"), QStringLiteral("KAX")},
        {"nothing read empties it", QStringLiteral("0"), QString()},
        {"a longer field", QStringLiteral("Offside"), QStringLiteral("Off")},
        {"an empty field", QString(), QStringLiteral("x")},
        {"beyond plain ASCII", QString::fromUtf8("Zoe"), QString::fromUtf8("Zoë")},
        {"a count past the end empties it", QStringLiteral("A"), QString()},
    };
    RecordReader r(w.data());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString field = c.before;
        r.String(field);
        EXPECT_EQ(field, c.after);
        // QString compares a null and an empty text as equal, so this separate check is needed to
        // show that an emptied field becomes null.
        EXPECT_EQ(field.isNull(), c.after.isNull());
    }
    EXPECT_FALSE(r.ok());
}

TEST(RecordCodec, OverlongTextIsCutToAValidCount) {
    RecordWriter w;
    w.String(QString(40000, 'x'));
    RecordReader r(w.data());
    // 32767 is the largest count a signed two-byte Integer holds; 40000 would read back as a
    // negative one. That ok() holds shows the count matches the bytes written.
    EXPECT_EQ(r.String().size(), 32767);
    EXPECT_TRUE(r.ok());
}

TEST(StateFile, ReplacesWholeAndKeepsTheOldFileWhenWritingFails) {
    QTemporaryDir dir;
    const QString path = dir.filePath("status.kaq");
    ASSERT_TRUE(ReplaceFile(path, "first"));
    ASSERT_TRUE(ReplaceFile(path, "second, longer"));
    EXPECT_EQ(ReadWholeFile(path).value_or(""), "second, longer");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"status.kaq"}) << "no temporary file left";

    // A name as long as a folder entry may be leaves no room for the temporary file's, so the
    // write fails whoever runs it, root included.
    const QString longest = dir.filePath(QString(255, 's'));
    // Written directly, because ReplaceFile cannot produce a file of this name; it stands for the
    // old content that has to survive.
    QFile old(longest);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("second, longer");
    old.close();
    QString error;
    EXPECT_FALSE(ReplaceFile(longest, "third", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(ReadWholeFile(longest).value_or(""), "second, longer");
    // The two files are status.kaq from above and the long-named one.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2) << "no temporary file left";
}

TEST(StateFile, AWriteCutShortLeavesTheOldFileWhole) {
    QTemporaryDir dir;
    const QString path = dir.filePath("status.kaq");
    ASSERT_TRUE(ReplaceFile(path, "first"));
    QString error;
    bool written = true;
    {
        // The limit lasts only for this block, so the checks below run without it. The old file's
        // 5 bytes fit under 16, the new 300 do not.
        const test::FileSizeLimit full(16);  // the disk fills after 16 bytes
        written = ReplaceFile(path, QByteArray(300, 'x'), &error);
    }
    EXPECT_FALSE(written);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(ReadWholeFile(path).value_or(""), "first");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"status.kaq"}) << "no temporary file left";
}

TEST(StateFile, AFolderThatIsNotThereIsAReportedFailure) {
    QTemporaryDir dir;
    QString error;
    // The missing parent folder is not created on the way; the caller gets false and a text in
    // error.
    EXPECT_FALSE(ReplaceFile(dir.filePath("gone/status.kaq"), "x", &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(StateFile, MissingFileReadsAsNothing) {
    QTemporaryDir dir;
    // A missing file gives an optional without a value, so callers can tell it apart without an
    // error text.
    EXPECT_FALSE(ReadWholeFile(dir.filePath("absent.kaq")).has_value());
}

}  // namespace
}  // namespace kaq
