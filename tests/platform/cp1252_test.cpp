#include <gtest/gtest.h>

#include <QList>
#include <QStringList>

#include "platform/cp1252.h"

namespace kaq::platform {
namespace {

TEST(Cp1252, EveryByteSurvivesTheRoundTrip) {
    QByteArray all;
    for (int b = 0; b < 256; ++b) all.append(static_cast<char>(b));
    const QString text = FromCp1252(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(ToCp1252(text), all);
}

TEST(Cp1252, CharactersMapToTheirWindowsBytes) {
    struct Case {
        char32_t character;
        unsigned char byte;
    };
    const Case cases[] = {
        {U'A', 0x41},      {U'\u20AC', 0x80}, {U'\u0178', 0x9F}, {U'\u2019', 0x92},
        {U'\u00E9', 0xE9}, {U'\u00FF', 0xFF}, {U'\u0081', 0x81},  // unassigned byte keeps its C1 value
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUcs4(&c.character, 1);
        EXPECT_EQ(ToCp1252(text), QByteArray(1, static_cast<char>(c.byte))) << int(c.byte);
        EXPECT_EQ(FromCp1252(QByteArray(1, static_cast<char>(c.byte))), text) << int(c.byte);
    }
}

TEST(Cp1252, CharactersWithoutAByteBecomeOneQuestionMarkEach) {
    EXPECT_EQ(ToCp1252(QString::fromUtf8("a\u4E2Db")), QByteArray("a?b"));
    EXPECT_EQ(ToCp1252(QString::fromUtf8("x\U0001F93Ay")), QByteArray("x?y"));  // one character, two UTF-16 units
    EXPECT_EQ(ToCp1252(QString()), QByteArray());
}

TEST(SharedTexts, DropsTheBlanksThatTrimmingDrops) {
    // Every byte at both ends of a text, alone and around another character.
    for (int b = 0; b < 256; ++b) {
        const char byte = static_cast<char>(b);
        for (const QByteArray& bytes : {QByteArray(1, byte), QByteArray(1, byte) + "x" + byte}) {
            SharedTexts texts(bytes.size() + 1);
            texts.Append(bytes);
            const QString text = texts.Take(SharedTexts::Blanks::Dropped);
            EXPECT_EQ(text, FromCp1252(bytes).trimmed()) << b;
            EXPECT_FALSE(text.isNull()) << b;
            texts.Append(bytes);
            EXPECT_EQ(texts.Take(SharedTexts::Blanks::Kept), FromCp1252(bytes)) << b;
        }
    }
}

TEST(SharedTexts, EachTextIsAStringOfItsOwn) {
    // Estimates short, exact and long; texts built in several parts; empty texts between.
    const QList<QByteArrayView> parts = {"ab", "", " c\xE9 ", "d", "", "efghijklmnop", "q"};
    for (qsizetype units : {0, 3, 20, 1000}) {
        QStringList texts;
        {
            SharedTexts shared(units);
            for (qsizetype i = 0; i < parts.size(); ++i) {
                shared.Append(parts[i]);
                // Every second part is built in two appends.
                if (i % 2 == 0) shared.Append(parts[i]);
                EXPECT_EQ(shared.Building(), !parts[i].isEmpty());
                texts << shared.Take(SharedTexts::Blanks::Kept);
            }
        }
        // The texts outlive the reader that made them, each ended by a null character.
        const QStringList expected = {"abab", "", QString::fromUtf8(" c\u00E9  c\u00E9 "), "d", "",
                                      "efghijklmnop", "qq"};
        EXPECT_EQ(texts, expected) << units;
        for (const QString& text : texts) EXPECT_EQ(text.utf16()[text.size()], 0) << units;
        // A change to one text leaves the others as they were.
        texts[0].append(u'!');
        texts[3][0] = u'D';
        texts[6] += QStringLiteral("rstuvwxyz");
        EXPECT_EQ(texts, (QStringList{"abab!", "", expected[2], "D", "", expected[5], "qqrstuvwxyz"})) << units;
    }
}

}  // namespace
}  // namespace kaq::platform
