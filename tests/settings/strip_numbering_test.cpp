/*
 * Exercises the mapping from a strip's text to its number and from the number to its network
 * ports, then the path a chosen strip takes through the program. The plain tests call the mapping
 * functions directly, with a list of named strips that those functions may extend. The fixture
 * tests commit text through the configuration screen or the engine and read the result from the
 * engine's defaults, the box and the logged calls. Named strips are numbered by their place in a
 * shared list, so the order of commits decides the numbers, and a case that needs a known number
 * must start from a known list.
 */
#include "settings/strip_numbering.h"

#include "engine/time_defaults.h"
#include "settings/settings_fixture.h"

namespace kaq::settings::test {
namespace {

TEST(StripNumbers, EveryNameGetsANumberByItsKind) {
    const struct {
        const char* name;
        int number;
        const char* upper;
    } cases[] = {
        {"7", 7, "7"},     {"07", 7, "07"},         {"127", 127, "127"},  {"0", 0, "0"},     {"-3", -3, "-3"},
        {"6.5", 6, "6.5"}, {"7.5", 8, "7.5"},       {" 12 ", 12, " 12 "}, {"b2", 139, "B2"}, {"A0", 127, "A0"},
        {"A1", 128, "A1"}, {"Z9", 386, "Z9"},       {"128", 512, "128"},  {"AA", 513, "AA"}, {"A12", 514, "A12"},
        {"1A", 515, "1A"}, {"99999", 516, "99999"},
    };
    // Shared by the whole table on purpose: each new name is appended, so reordering the rows
    // would change the numbers expected from 512 up.
    QStringList named;
    for (const auto& c : cases) {
        // Must be a variable, because the call also rewrites the text in upper case; spaces around
        // it are kept.
        QString name = QString::fromLatin1(c.name);
        EXPECT_EQ(StripNameToNumber(name, named), c.number) << c.name;
        EXPECT_EQ(name, QString::fromLatin1(c.upper)) << c.name;
    }
    // Numbers and letter-digit strips must leave no entry here, or they would shift the number of
    // each name added after them.
    EXPECT_EQ(named, (QStringList{"128", "AA", "A12", "1A", "99999"}));
}

TEST(StripNumbers, NamedStripsKeepTheirPlaceAndNewOnesAreAddedOnce) {
    // FINAL holds 512 and RED 513 from the start, so the first new name gets 514. Lookup ignores
    // case, so BLUE finds the entry Blue made.
    QStringList named{"FINAL", "RED"};
    for (const auto& [name, number] : std::vector<std::pair<QString, int>>{
             {"red", 513}, {"Blue", 514}, {"BLUE", 514}, {"final", 512}, {"Green", 515}}) {
        QString text = name;
        EXPECT_EQ(StripNameToNumber(text, named), number) << name.toStdString();
    }
    EXPECT_EQ(named, (QStringList{"FINAL", "RED", "BLUE", "GREEN"}));
}

TEST(StripNumbers, PortsFollowTheNumberAndMustFit) {
    // The port is 65537 - 2 * number, so strip 140 gives 65537 - 280 = 65257. Strip 0 would give
    // 65537, above the highest port, 65535.
    EXPECT_EQ(StripLocalPort(1), 65535);
    EXPECT_EQ(StripLocalPort(2), 65533);
    EXPECT_EQ(StripLocalPort(140), 65257);
    const struct {
        int number;
        bool valid;
    } cases[] = {{1, true}, {127, true}, {512, true}, {32767, true}, {0, false}, {-3, false}, {32768, false}};
    for (const auto& c : cases) EXPECT_EQ(StripPortsValid(c.number), c.valid) << c.number;
}

// The number rules are the restore's too; only named strips are counted differently there.
TEST(StripNumbers, TheRestoresNumberTextAgreesForNumbersAndPods) {
    QStringList none;
    for (const char* name : {"7", "07", "127", "0", "B3", "A1", "Z9", "7.5"}) {
        QString upper = QString::fromLatin1(name);
        EXPECT_EQ(StripNumberTextFor(name, {}), QString::number(StripNameToNumber(upper, none))) << name;
    }
}

class StripChangeTest : public SettingsTest {};

TEST_F(StripChangeTest, ACommittedStripSetsNameNumberTitleAndPorts) {
    const struct {
        const char* text;
        int number;
    } cases[] = {{"1", 1}, {"7", 7}, {"b3", 140}, {"Z4", 381}, {"Final", 512}};
    for (const auto& c : cases) {
        // Empties the list of named strips as well, so Final gets 512 whatever ran before.
        Fresh();
        ASSERT_TRUE(TheConfigScreen().CommitStrip(c.text)) << c.text;
        // The default keeps the text as typed, b3 and not B3, although the mapping works in upper
        // case.
        EXPECT_EQ(engine::Defaults().StripName, c.text);
        EXPECT_EQ(engine::Defaults().StripNumberText, QString::number(c.number));
        EXPECT_EQ(TheConfigScreen().StripNumber(), c.number);
        EXPECT_EQ(Count("SetStripPorts " + std::to_string(c.number)), 1) << c.text;
        const CallLog titles = CallsStarting("ShowTitle ");
        ASSERT_FALSE(titles.empty());
        EXPECT_NE(titles.back().find(c.text), std::string::npos) << titles.back();
    }
}

TEST_F(StripChangeTest, AStripWithoutPortsIsRefusedAndTheStripInForceStays) {
    // The last of these rounds to 0 and is refused for the same reason as the first.
    for (const char* refused : {"0", "-3", "-0.4"}) {
        Fresh();
        ASSERT_TRUE(TheConfigScreen().CommitStrip("5"));
        calls.clear();
        EXPECT_FALSE(TheConfigScreen().CommitStrip(refused)) << refused;
        EXPECT_EQ(engine::Defaults().StripName, "5");
        EXPECT_EQ(engine::Defaults().StripNumberText, "5");
        EXPECT_EQ(TheConfigScreen().StripText(), "5") << "the box shows the strip in force again";
        EXPECT_EQ(TheConfigScreen().StripNumber(), 5);
        EXPECT_EQ(Count("SetStripPorts 0") + Count("SetStripPorts -3"), 0);
        EXPECT_TRUE(ToastShown().contains("gives no network port")) << ToastShown().toStdString();
    }
}

// Typing is not a change of strip: only what is committed counts, so a new name is added to the
// named strips once, and not each of its beginnings.
TEST_F(StripChangeTest, TypingRegistersOnlyTheCommittedName) {
    engine::StartUpFiles().StripNames = {"FINAL"};
    ASSERT_TRUE(TheConfigScreen().CommitStrip("1"));
    for (const char* typed : {"B", "BL", "BLU", "BLUE"}) TheConfigScreen().TypeStripText(typed);
    EXPECT_EQ(Count("SetStripPorts 513"), 0);
    ASSERT_TRUE(TheConfigScreen().CommitStrip("BLUE"));
    EXPECT_EQ(engine::StartUpFiles().StripNames, (QStringList{"FINAL", "BLUE"}));
    EXPECT_EQ(TheConfigScreen().StripNumber(), 513);
    EXPECT_EQ(Count("SetStripPorts 513"), 1);
}

// Leaving the box or restoring the same strip moves nothing: a remote in control keeps it.
TEST_F(StripChangeTest, TheSameStripAgainLeavesThePortsAlone) {
    ASSERT_TRUE(TheConfigScreen().CommitStrip("7"));
    ASSERT_TRUE(TheConfigScreen().CommitStrip("07"));
    Settings().ShowStripChoice("7");
    EXPECT_EQ(Count("SetStripPorts 7"), 1);
}

// Start-up and the status restore choose the strip through the engine: the box commits it,
// and a strip of a defaults file that has no ports leaves the one chosen before.
TEST_F(StripChangeTest, StartUpDefaultsAndTheRestoreCommitThroughTheBox) {
    // The refused 0 in between must not undo this choice or reach the ports. C2 then gives 127 +
    // 20 + 2 = 149, and comparing the whole list of port calls also proves their order.
    engine::SetStripChoice("1");
    engine::SetStripChoice("0");
    EXPECT_EQ(engine::Defaults().StripName, "1");
    EXPECT_EQ(engine::Defaults().StripNumberText, "1");
    EXPECT_TRUE(ToastShown().contains("\"0\""));
    engine::SetStripChoice("C2");
    EXPECT_EQ(engine::Defaults().StripName, "C2");
    EXPECT_EQ(engine::Defaults().StripNumberText, "149");
    EXPECT_EQ(CallsStarting("SetStripPorts"), (CallLog{"SetStripPorts 1", "SetStripPorts 149"}));
}

}  // namespace
}  // namespace kaq::settings::test
