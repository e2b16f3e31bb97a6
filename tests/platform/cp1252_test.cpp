#include <gtest/gtest.h>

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

}  // namespace
}  // namespace kaq::platform
