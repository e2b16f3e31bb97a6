#include <gtest/gtest.h>

#include "link/cyrano_message.h"

namespace kaq::link {
namespace {

int Count(const QString& text, QChar c) {
    return static_cast<int>(text.count(c));
}

CyranoRecord Sample() {
    CyranoRecord r;
    for (int i = 0; i < 17; ++i) r.Header[i] = QStringLiteral("h%1").arg(i);
    for (int i = 0; i < 11; ++i) {
        r.RightFencer[i] = QStringLiteral("r%1").arg(i);
        r.LeftFencer[i] = QStringLiteral("l%1").arg(i);
    }
    Field(r, H::Protocol) = QStringLiteral("EFP1");
    return r;
}

struct KindCase {
    char kind;
    int pipes;
    int percents;
};

class SerializeKinds : public ::testing::TestWithParam<KindCase> {};

TEST_P(SerializeKinds, FullOnlyForUpperCaseFAndE) {
    CyranoRecord r = Sample();
    const QString text = SerializeCyranoMessage(r, GetParam().kind);
    EXPECT_TRUE(text.startsWith(QStringLiteral("|EFP1|h1|")));
    EXPECT_EQ(Count(text, '|'), GetParam().pipes);
    EXPECT_EQ(Count(text, '%'), GetParam().percents);
    EXPECT_TRUE(text.endsWith(QStringLiteral("%|")));
}

INSTANTIATE_TEST_SUITE_P(Kinds, SerializeKinds,
                         ::testing::Values(KindCase{'F', 43, 3}, KindCase{'E', 43, 3}, KindCase{'I', 19, 1},
                                           KindCase{'f', 19, 1}, KindCase{'e', 19, 1}));

TEST(CyranoMessage, HeaderOnlyNextOfAnEmptyRecord) {
    CyranoRecord r;
    Field(r, H::Protocol) = QStringLiteral("EFP1");
    Field(r, H::Command) = QStringLiteral("NEXT");
    EXPECT_EQ(SerializeCyranoMessage(r, 'I'), QStringLiteral("|EFP1|NEXT|") + QString(15, '|') + QStringLiteral("%|"));
}

TEST(CyranoMessage, EndKindCarriesTheOldStateAndLeavesE) {
    CyranoRecord r = Sample();
    Field(r, H::State) = QStringLiteral("H");
    const QString text = SerializeCyranoMessage(r, 'E');
    EXPECT_TRUE(text.contains(QStringLiteral("|H|h14|")));
    EXPECT_EQ(Field(r, H::State), QStringLiteral("E"));
}

TEST(CyranoMessage, SeparatorsInAFieldBecomeBlanks) {
    CyranoRecord r = Sample();
    Field(r.RightFencer, F::Name) = QStringLiteral("O|BRIEN 100%");
    const QString text = SerializeCyranoMessage(r, 'F');
    EXPECT_EQ(Count(text, '|'), 43);
    EXPECT_EQ(Count(text, '%'), 3);
    EXPECT_TRUE(text.contains(QStringLiteral("|O BRIEN 100 |")));
}

TEST(CyranoMessage, WrittenTextReadsBackIntoTheSameRecord) {
    CyranoRecord r = Sample();
    const QString text = SerializeCyranoMessage(r, 'F');
    const Accepted a = AcceptDatagram(text.toLatin1());
    ASSERT_TRUE(a.Record);
    EXPECT_EQ(*a.Record, r);
}

struct ParseCase {
    const char* name;
    QString header, right;
    QString protocol, command, rightName, rightReserve;
};

class ParseSections : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseSections, FieldsByTheirSeparators) {
    const ParseCase& c = GetParam();
    const CyranoRecord r = ParseCyranoMessage(c.header, c.right, QString());
    EXPECT_EQ(Field(r, H::Protocol), c.protocol);
    EXPECT_EQ(Field(r, H::Command), c.command);
    EXPECT_EQ(Field(r.RightFencer, F::Name), c.rightName);
    EXPECT_EQ(Field(r.RightFencer, F::Reserve), c.rightReserve);
}

INSTANTIATE_TEST_SUITE_P(
    Sections, ParseSections,
    ::testing::Values(ParseCase{"plain", "|EFP1|HELLO|", "|1|ANNA|", "EFP1", "HELLO", "ANNA", ""},
                      // Without its leading "|" the first field is the discarded field 0.
                      ParseCase{"noLeadingBar", "EFP1|HELLO|", "1|ANNA|", "HELLO", "", "", ""},
                      ParseCase{"twelveFields", "|EFP1|DISP|", "|1|A|B|C|D|E|F|G|H|I|RES|extra|", "EFP1", "DISP", "A",
                                "RES"},
                      ParseCase{"tenFields", "|EFP1|DISP|", "|1|A|B|C|D|E|F|G|H|I|", "EFP1", "DISP", "A", ""},
                      ParseCase{"trailingText", "|EFP1|ACK|tail", "|1|ANNA|rest", "EFP1", "ACK", "ANNA", ""}),
    [](const auto& info) { return std::string(info.param.name); });

struct AcceptCase {
    const char* name;
    QByteArray datagram;
    Refusal why;
};

class Acceptance : public ::testing::TestWithParam<AcceptCase> {};

TEST_P(Acceptance, RefusesWhatIsNoMessage) {
    const Accepted a = AcceptDatagram(GetParam().datagram);
    EXPECT_EQ(a.Why, GetParam().why);
    EXPECT_EQ(a.Record.has_value(), GetParam().why == Refusal::None);
}

INSTANTIATE_TEST_SUITE_P(
    Datagrams, Acceptance,
    ::testing::Values(AcceptCase{"headerOnlyHello", "|EFP1|HELLO|3|||||||||||||||%|", Refusal::None},
                      AcceptCase{"ack", "|EFP1|ACK|%|", Refusal::None},
                      AcceptCase{"noSeparatorFirst", "EFP1|HELLO|%|", Refusal::NotEfp1},
                      AcceptCase{"otherProtocol", "|EFP2|HELLO|%|", Refusal::NotEfp1},
                      AcceptCase{"empty", "", Refusal::NotEfp1},
                      AcceptCase{"noPercent", "|EFP1|DISP|3|C1|", Refusal::NoSections},
                      AcceptCase{"longSection", "|EFP1|DISP|" + QByteArray(32767, 'x') + "|%|", Refusal::TooLong},
                      AcceptCase{"largestDatagram", "|EFP1|" + QByteArray(65507 - 6, '|'), Refusal::NoSections},
                      AcceptCase{"largestWithPercent", "|EFP1|" + QByteArray(65500, 'x') + "%", Refusal::TooLong},
                      AcceptCase{"longLeftPart", "|EFP1|DISP|%|%|" + QByteArray(32767, 'x') + "%|", Refusal::TooLong},
                      // Only header, right and left are read: a long text after them is no matter.
                      AcceptCase{"longTextAfterTheParts", "|EFP1|DISP|%|%|%" + QByteArray(40000, 'x'), Refusal::None}),
    [](const auto& info) { return std::string(info.param.name); });

// The bytes above 127 are characters of their own: each field and part ends where its mark
// stands.
TEST(CyranoMessage, HighBytesDecodeInTheirFields) {
    const QByteArray datagram("|EFP1|DISP|\x80\x9a|%|7|M\xdcLLER|%|8|\x81|%|\xff");
    const Accepted a = AcceptDatagram(datagram);
    ASSERT_TRUE(a.Record);
    EXPECT_EQ(Field(*a.Record, H::Piste), QStringView(u"\u20ac\u0161"));
    EXPECT_EQ(Field(a.Record->RightFencer, F::Name), QStringView(u"M\u00dcLLER"));
    EXPECT_EQ(Field(a.Record->LeftFencer, F::Name), QStringView(u"\u0081"));
}

}  // namespace
}  // namespace kaq::link
