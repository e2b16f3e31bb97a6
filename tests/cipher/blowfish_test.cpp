/*
 * Checks the Blowfish code from the single block up to the text form in which values are stored. A
 * value is turned into Windows-1252 bytes, padded to whole blocks of 8, enciphered block by block
 * and written as hex; reading goes the same way back. The key is shared by all these functions and
 * several tests replace it, so the BlowfishTest fixture sets the stored-value key again before
 * each test. Padding and hex need no key and are tested without the fixture.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "cipher/blowfish.h"

namespace kaq::cipher {
namespace {

// Uses Qt's own hex reader, so the expected bytes do not depend on the HexToBytes tested further
// down.
QByteArray Hex(const char* digits) {
    return QByteArray::fromHex(digits);
}

class BlowfishTest : public ::testing::Test {
protected:
    void SetUp() override { UseStoredValueKey(); }

    // The first block of a fixed plain text under the current key.
    static QString ProbeBlock() { return BytesToHex(*BlfCryptBytesECB(Hex("0011223344556677"), true)); }
};

TEST_F(BlowfishTest, PublishedVectorsEncipherAndDecipher) {
    struct Case {
        const char* key;
        const char* plain;
        const char* cipher;
    };
    const Case cases[] = {
        {"0000000000000000", "0000000000000000", "4EF997456198DD78"},
        {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A"},
        {"3000000000000000", "1000000000000001", "7D856F9A613063F2"},
        {"0123456789ABCDEF", "1111111111111111", "61F9C3802281B096"},
        {"FEDCBA9876543210", "0123456789ABCDEF", "0ACEAB0FC6A0A28D"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        ASSERT_TRUE(BlfSetKey(Hex(c.key)));
        // True enciphers. This level adds no padding: 8 bytes in give 8 bytes out, which is why
        // the result can be compared with the vector directly.
        const std::optional<QByteArray> enciphered = BlfCryptBytesECB(Hex(c.plain), true);
        ASSERT_TRUE(enciphered);
        EXPECT_EQ(BytesToHex(*enciphered), c.cipher);

        uint32_t left = 0, right = 0;
        const QByteArray cipher = Hex(c.cipher);
        // The first byte ends up highest, so 4E F9 97 45 becomes 0x4EF99745. Without the cast a
        // byte such as 0xF9 could be sign-extended where char is signed, and would overwrite the
        // bytes already shifted in.
        for (int i = 0; i < 4; ++i) left = (left << 8) | static_cast<unsigned char>(cipher[i]);
        for (int i = 4; i < 8; ++i) right = (right << 8) | static_cast<unsigned char>(cipher[i]);
        // Works in place: both halves go in as cipher text and come out as plain text.
        BlfDecipher(left, right);
        EXPECT_EQ(QString::asprintf("%08X%08X", left, right), c.plain);
    }
}

// Stored forms under the program's own 18-byte key, checked against an independent
// Blowfish implementation. They exercise the cyclic use of a key longer than 8
// bytes, the padding and the text form together.
TEST_F(BlowfishTest, StoredFormsMatchKnownAnswers) {
    struct Case {
        const char* value;
        const char* stored;
    };
    const Case cases[] = {
        {"", kEmptySlotMarker},
        {"0:05.00", "055F869E8B9F21B5"},
        // ECB: the whole padding block of an 8-character value enciphers like an empty value.
        {"12345678", "91FCBC9645D6123AC0B179B27DF1F8AC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(EncipherValue(QString::fromLatin1(c.value)), c.stored);
        EXPECT_EQ(DecipherValue(QString::fromLatin1(c.stored)), QString::fromLatin1(c.value));
    }
}

TEST_F(BlowfishTest, EmptySlotMarkerIsAnEncipheredEmptyValue) {
    // Ties the constant to the key: change the key alone and the marker no longer reads as an
    // empty value.
    EXPECT_EQ(QString::fromLatin1(kEmptySlotMarker), EncipherValue(QString()));
    EXPECT_EQ(QByteArray(kStoredValueKey).size(), 18);
}

TEST_F(BlowfishTest, ValuesRoundTripAsUpperCaseHexOfWholeBlocks) {
    const QString values[] = {
        QStringLiteral("1"),
        QStringLiteral("0:05.00"),
        QStringLiteral("12345678"),
        QStringLiteral("123456789012345"),
        QStringLiteral("1234567890123456"),
        QStringLiteral("Épée – 5€"),  // Windows-1252 characters outside ASCII
    };
    static const QRegularExpression upperHex(QStringLiteral("^[0-9A-F]+$"));
    for (const QString& value : values) {
        SCOPED_TRACE(value.toStdString());
        const QString stored = EncipherValue(value);
        // Padding always adds at least one byte, so a full block brings another: 7 characters give
        // 16 digits, 8 give 32 and 16 give 48. Counting characters works because each of these
        // takes one byte in the code page.
        EXPECT_EQ(stored.size(), 16 * (value.size() / 8 + 1));
        EXPECT_TRUE(upperHex.match(stored).hasMatch()) << stored.toStdString();
        EXPECT_EQ(DecipherValue(stored), value);
    }
}

TEST_F(BlowfishTest, StoredTextIsReadLeniently) {
    // An odd-length text reads as if it began with "0": drop the leading "0" of a stored block.
    EXPECT_EQ(DecipherValue(QStringLiteral("55F869E8B9F21B5")), QStringLiteral("0:05.00"));
    EXPECT_EQ(DecipherValue(QStringLiteral("055f869e8b9f21b5")), QStringLiteral("0:05.00"));
    // A trailing partial block is dropped.
    EXPECT_EQ(DecipherValue(QStringLiteral("91FCBC9645D6123AC0B179B27DF1F8AC12")), QStringLiteral("12345678"));
}

TEST_F(BlowfishTest, InputShorterThanOneBlockFailsToDecipher) {
    for (int n = 0; n < 8; ++n) {
        SCOPED_TRACE(n);
        EXPECT_FALSE(BlfDecryptBytes(QByteArray(n, 'A')));
        EXPECT_FALSE(BlfCryptBytesECB(QByteArray(n, 'A'), true));
    }
    // An empty stored text is a failure, not an empty value; an empty value is stored as a whole
    // block, the marker.
    EXPECT_FALSE(DecipherValue(QString()));
    EXPECT_FALSE(DecipherValue(QStringLiteral("ABCDEF")));
    EXPECT_FALSE(DecipherValue(QStringLiteral("zz")));  // one byte, whatever its digits
}

TEST(BlowfishPadding, PadAddsOneToEightBytesOfTheirCount) {
    struct Case {
        int length;
        int added;
    };
    // Lengths 0, 8 and 16 get a full 8 bytes, so the last byte is a count in every case and can be
    // taken off without knowing the length.
    const Case cases[] = {{0, 8}, {1, 7}, {7, 1}, {8, 8}, {9, 7}, {15, 1}, {16, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        const QByteArray data(c.length, 'x');
        const QByteArray padded = PadBytes8(data);
        ASSERT_EQ(padded.size(), c.length + c.added);
        EXPECT_TRUE(padded.startsWith(data));
        EXPECT_EQ(padded.mid(c.length), QByteArray(c.added, static_cast<char>(c.added)));
        EXPECT_EQ(UnpadBytes8(padded), data);
    }
}

TEST(BlowfishPadding, UnpadTrustsOnlyTheLastByte) {
    struct Case {
        QByteArray in;
        QByteArray out;
    };
    const Case cases[] = {
        {QByteArray("abcde\x03\x03\x03"), QByteArray("abcde")},
        {QByteArray("abcdefg\x03"), QByteArray("abcde")},        // padding bytes are not checked
        {QByteArray("abcdefg\x09"), QByteArray("abcdefg\x09")},  // 9 or more removes nothing
        {QByteArray("abcdefg\xFF"), QByteArray("abcdefg\xFF")},
        {QByteArray("abcdefg", 7) + '\0', QByteArray("abcdefg", 7) + '\0'},  // 0 removes nothing
        {QByteArray(8, '\x08'), QByteArray()},
        {QByteArray("\x05\x05"), QByteArray()},  // more than there is: empty
        {QByteArray(), QByteArray()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in.toHex().toStdString());
        // A last byte from 1 to 8 removes that many bytes, whatever they are: in "abcdefg"
        // followed by 3, the f and g go along with the 3.
        EXPECT_EQ(UnpadBytes8(c.in), c.out);
    }
}

TEST(BlowfishHex, HexToBytesReadsPairsFromTheLeft) {
    struct Case {
        const char* text;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"", QByteArray()}, {"0a1B", Hex("0A1B")}, {"ABC", Hex("0ABC")},  // odd length: "0" in front
        {"F", Hex("0F")},   {"1G", Hex("01")},                            // reading stops at the first non-digit
        {"G1", Hex("00")},  {"zz12", Hex("0012")}, {"1 2", Hex("0100")},  // odd: "01 2" -> "01", " 2"
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A pair with a bad digit still yields a byte from the digits before it: "1G" gives 01 and
        // "G1" gives 00. Later pairs are read as usual, so "zz12" becomes 00 12.
        EXPECT_EQ(HexToBytes(QString::fromLatin1(c.text)), c.bytes);
    }
}

TEST(BlowfishHex, BytesToHexWritesTwoUpperCaseDigitsPerByte) {
    // No bytes give an empty text; below, zero bytes and small values keep their leading 0, so the
    // digits can be paired again.
    EXPECT_EQ(BytesToHex(QByteArray()), QString());
    EXPECT_EQ(BytesToHex(Hex("000FA0FF7c")), QStringLiteral("000FA0FF7C"));
}

TEST_F(BlowfishTest, KeyLongerThan56BytesIsRefusedAndPreviousKeyKept) {
    const QString before = ProbeBlock();
    // One byte over the limit. The refusal must come before the current key is touched, which the
    // unchanged probe block shows.
    EXPECT_FALSE(BlfSetKey(QByteArray(57, 'k')));
    EXPECT_TRUE(BlfHasKey());
    EXPECT_EQ(ProbeBlock(), before);

    // 56 bytes is the longest key accepted, and it does replace the old one.
    EXPECT_TRUE(BlfSetKey(QByteArray(56, 'k')));
    EXPECT_NE(ProbeBlock(), before);
}

TEST_F(BlowfishTest, KeyIsUsedCyclically) {
    // Key setup repeats the key until it has enough bytes, so AB and ABABABAB give the same
    // stream. ABA repeats as ABAABA, which differs from the fourth byte on.
    ASSERT_TRUE(BlfSetKey("AB"));
    const QString shortKey = ProbeBlock();
    ASSERT_TRUE(BlfSetKey("ABABABAB"));
    EXPECT_EQ(ProbeBlock(), shortKey);
    ASSERT_TRUE(BlfSetKey("ABA"));
    EXPECT_NE(ProbeBlock(), shortKey);
}

TEST_F(BlowfishTest, EmptyKeyLeavesNoKeyAndValuesAreNotStoredInClear) {
    // Unlike a key that is too long, an empty one also drops the key that was set.
    EXPECT_FALSE(BlfSetKey(QByteArray()));
    EXPECT_FALSE(BlfHasKey());
    // Without a key the result is empty rather than the readable value, and deciphering fails
    // instead of returning the stored text.
    EXPECT_EQ(EncipherValue(QStringLiteral("0:05.00")), QString());
    EXPECT_FALSE(DecipherValue(QStringLiteral("055F869E8B9F21B5")));

    UseStoredValueKey();
    EXPECT_TRUE(BlfHasKey());
    EXPECT_EQ(DecipherValue(QStringLiteral("055F869E8B9F21B5")), QStringLiteral("0:05.00"));
}

}  // namespace
}  // namespace kaq::cipher
