// The network-remote messages byte by byte, written out by hand from the protocol: what a remote
// reads for each state of the bout.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "board/board_procedures.h"
#include "core/data_folder.h"
#include "core/kaq_state.h"
#include "core/settings_windows.h"
#include "engine/bout_data.h"
#include "engine/box_transport.h"
#include "engine/sounds.h"
#include "engine/time_defaults.h"
#include "engine/touch_decision.h"
#include "input/net_remote.h"
#include "input/remote_window.h"
#include "input/reset_all.h"
#include "platform/system_info.h"
#include "support/call_log.h"
#include "support/fake_competition_sheets.h"
#include "support/fake_settings_windows.h"
#include "support/mode_bout_formats.h"

namespace kaq::input {
namespace {

// Each value keeps only its low eight bits, so 200 or 255 becomes the right byte even where char
// is signed. Appending one char at a time also keeps zeros, which a QByteArray built from a plain
// C string would stop at.
QByteArray Bytes(std::initializer_list<int> values) {
    QByteArray out;
    for (int v : values) out.append(static_cast<char>(v));
    return out;
}

// A text as the remote reads it: the length in four bytes, low byte first, then the characters.
QByteArray Text(const QByteArray& characters) {
    const auto n = static_cast<int>(characters.size());
    // 300 characters would give 44, 1, 0, 0, since 300 = 1 * 256 + 44. The length counts bytes of
    // the encoded text.
    return Bytes({n & 0xFF, (n >> 8) & 0xFF, (n >> 16) & 0xFF, n >> 24}) + characters;
}
// What the remote gets in place of an empty text: the five bytes 1, 0, 0, 0, 32, so a text with
// nothing in it still has a length of one.
const QByteArray kSpace = Text(" ");

// Member order matters here. The fakes take the call log by reference and the providers take the
// fakes' addresses, so each is declared after what it needs. Destruction runs in reverse, so the
// providers go before the fakes they point to.
class NetRemoteMessagesTest : public ::testing::Test {
public:
    kaq::test::CallLog calls;
    kaq::test::FakeCompetitionSheets sheets{calls, kaq::test::BoutFormatOfModeInUse};
    kaq::test::FakeSettingsWindows settings{calls};
    ScopedProvider<CompetitionSheets> sheetsProvider{&sheets};
    ScopedProvider<SettingsWindows> settingsProvider{&settings};

    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    // The state lives behind functions that return references, outside the fixture, so it outlasts
    // a test and has to be put back by hand. Nothing here assigns to the fakes directly: a row
    // that depends on boutsToGo or on the format has to set it itself.
    static void Reset() {
        input::ResetAll();
        engine::SoundModule() = engine::SoundModuleState{};
        engine::Parameters() = engine::ProgramParameters{};
        board::FencerDisplay() = board::FencerDisplayState{};
        NetRemote() = NetRemoteState{};
        Paths() = DataPaths{};
    }
};

// One row of a table: the state to set up, the call to make and the bytes expected. The setter
// receives the fixture so that even a lambda without captures can reach the fakes.
struct Golden {
    const char* what;
    std::function<void(NetRemoteMessagesTest&)> set;
    NetRemoteMessage kind;
    int param;
    QByteArray bytes;
};

void ExpectGolden(NetRemoteMessagesTest& test, const Golden& g) {
    SCOPED_TRACE(g.what);
    // GoogleTest runs SetUp once per test, not per row. Without this call the state set by one row
    // would leak into the next.
    test.SetUp();
    g.set(test);
    // Both sides are compared as spaced hex so that a mismatch prints as readable byte values.
    // EXPECT rather than ASSERT lets the remaining rows run, and the trace above says which row
    // failed.
    EXPECT_EQ(NetRemoteMessageBytes(g.kind, g.param).toHex(' ').toStdString(), g.bytes.toHex(' ').toStdString());
}

// The expected message is a five-byte head (1, the report sequence, a code for the kind of bout,
// the bouts to come, 0) followed by thirteen texts: the logo, then six for the left fencer and six
// for the right.
TEST_F(NetRemoteMessagesTest, NamesAndPictures) {
    const QByteArray logo = Text("\\\\REF-PC\\home\\ref\\Documents\\REZIRader\\graphics\\pix\\logo.png");
    auto fencers = [](NetRemoteMessagesTest&) {
        NetRemote().NetRemoteLogoPath = "\\\\REF-PC\\home\\ref\\Documents\\REZIRader\\graphics\\pix\\logo.png";
        auto& d = board::FencerDisplay();
        // The values are listed here in the order of the struct, which is not the order sent: the
        // message moves the third and fifth values, "FRA" and "Lyon", ahead of the two picture
        // paths.
        d.NetRemoteLeft = {QString::fromUtf8("LÉON A"),
                           "\\\\REF-PC\\pix\\LEONAnna.jpg",
                           "FRA",
                           "\\\\REF-PC\\flags\\FRA.png",
                           "Lyon",
                           ""};
        d.NetRemoteRight = {"BERG K", "", "NED", "", "", "\\\\REF-PC\\pix\\HAA.png"};
    };
    // The name is sent as Latin-1, so É is the single byte C9 and "LÉON A" has length 6, where
    // UTF-8 would give 7. The hex escape ends at the O only because O is no hex digit; a letter
    // from A to F there would be read as part of it.
    const QByteArray withFencers = logo + Text("L\xC9ON A") + Text("FRA") + Text("Lyon") +
                                   Text("\\\\REF-PC\\pix\\LEONAnna.jpg") + Text("\\\\REF-PC\\flags\\FRA.png") + kSpace +
                                   Text("BERG K") + Text("NED") + kSpace + kSpace + kSpace +
                                   Text("\\\\REF-PC\\pix\\HAA.png");
    // Six empty texts for each side make the twelve spaces. The row without a logo cuts the logo
    // off this value with mid and puts one more space in its place.
    QByteArray blank = logo;
    for (int i = 0; i < 12; ++i) blank += kSpace;
    const Golden cases[] = {
        {"a blank board: twelve single spaces after the logo",
         [](NetRemoteMessagesTest&) {
             NetRemote().NetRemoteLogoPath = "\\\\REF-PC\\home\\ref\\Documents\\REZIRader\\graphics\\pix\\logo.png";
             // The sequence number turns up as the second byte, the 7 in 1, 7, 1, 0, 0.
             engine::BoxLink().ReportSeq = 7;
         },
         NetRemoteMessage::Names, 255, Bytes({1, 7, 1, 0, 0}) + blank},
        {"no logo found: even the logo path is a space", [](NetRemoteMessagesTest&) {}, NetRemoteMessage::Names, 255,
         Bytes({1, 0, 1, 0, 0}) + kSpace + QByteArray(blank.mid(logo.size()))},
        {"a pool with twelve bouts to come",
         [&](NetRemoteMessagesTest& t) {
             fencers(t);
             Competition().CompetitionMode = CompetitionMode::Pool;
             Competition().BoutType = BoutType::Pool;
             t.sheets.boutsToGo = 12;
         },
         NetRemoteMessage::Names, 255, Bytes({1, 0, 2, 12, 0}) + withFencers},
        {"a DE of 8 with five bouts to come",
         [&](NetRemoteMessagesTest& t) {
             fencers(t);
             Competition().CompetitionMode = CompetitionMode::DirectElimination;
             // The third byte tells the two direct elimination types apart: DeThreePeriods gives 3
             // and DeTwoPeriods, in the next row, gives 4, with the same competition mode.
             Competition().BoutType = BoutType::DeThreePeriods;
             t.sheets.boutsToGo = 5;
         },
         NetRemoteMessage::Names, 255, Bytes({1, 0, 3, 5, 0}) + withFencers},
        {"a DE of 16 with three bouts to come",
         [&](NetRemoteMessagesTest& t) {
             fencers(t);
             Competition().CompetitionMode = CompetitionMode::DirectElimination;
             Competition().BoutType = BoutType::DeTwoPeriods;
             t.sheets.boutsToGo = 3;
         },
         NetRemoteMessage::Names, 255, Bytes({1, 0, 4, 3, 0}) + withFencers},
        {"a DE past its last bout: none to come",
         [&](NetRemoteMessagesTest& t) {
             fencers(t);
             Competition().CompetitionMode = CompetitionMode::DirectElimination;
             Competition().BoutType = BoutType::DeThreePeriods;
             // A negative count is sent as 0. Cut down to its low byte, -1 would reach the remote
             // as 255 bouts.
             t.sheets.boutsToGo = -1;
         },
         NetRemoteMessage::Names, 255, Bytes({1, 0, 3, 0, 0}) + withFencers},
        {"a team match with six relay bouts to come",
         [&](NetRemoteMessagesTest& t) {
             fencers(t);
             Competition().CompetitionMode = CompetitionMode::Team;
             Competition().BoutType = BoutType::TeamRelay;
             // The number of the relay bout does not show in this message: the fourth byte is the
             // 6 from boutsToGo, not this 4.
             Competition().TeamBout = 4;
             t.sheets.boutsToGo = 6;
         },
         NetRemoteMessage::Names, 255, Bytes({1, 0, 6, 6, 0}) + withFencers},
        {"bouts to come below none and above a byte stay in 0..255",
         [&](NetRemoteMessagesTest& t) {
             fencers(t);
             Competition().CompetitionMode = CompetitionMode::Pool;
             Competition().BoutType = BoutType::Pool;
             // 300 is held at 255. Keeping just the low byte would give 44, a believable but wrong
             // count.
             t.sheets.boutsToGo = 300;
         },
         NetRemoteMessage::Names, 255, Bytes({1, 0, 2, 255, 0}) + withFencers},
    };
    for (const Golden& g : cases) ExpectGolden(*this, g);
}

// Eleven bytes: 2, the sequence, a byte of flags, the periods with more flags, left and right
// score, left and right match score, the weapon, the param and 0. In the flags, 1 is halted, 2
// sound on, 4 priority left and 8 priority right.
TEST_F(NetRemoteMessagesTest, ScoresAndFlags) {
    const Golden cases[] = {
        {"a fresh bout: halted, sound on, one period", [](NetRemoteMessagesTest&) {}, NetRemoteMessage::Scores, 255,
         Bytes({2, 0, 1 + 2, 1, 0, 0, 0, 0, 0, 255, 0})},
        {"priority left, yellow left, red right, flipped, in the priority minute",
         [](NetRemoteMessagesTest&) {
             engine::BoxLink().ReportSeq = 200;
             engine::Bout().Priority = Side::Left;
             engine::Bout().CardLeft = 1;
             engine::Bout().CardRight = 2;
             // Flipping the sides adds a flag to the fourth byte but swaps nothing: the left score
             // 12 still goes before the right score 3, and priority left is still sent as 4.
             engine::Bout().SidesFlipped = true;
             engine::Clock().PriorityMinute = true;
             engine::Clock().PeriodCount = 3;
             engine::Bout().ScoreLeft = 12;
             engine::Bout().ScoreRight = 3;
             engine::Bout().Weapon = Weapon::Sabre;
         },
         NetRemoteMessage::Scores, 5, Bytes({2, 200, 1 + 2 + 4 + 16 + 128, 3 + 64 + 128, 12, 3, 0, 0, 2, 5, 0})},
        {"running, muted, priority right, red left, yellow right; a team's bout and match scores",
         [](NetRemoteMessagesTest&) {
             engine::Clock().ClockHalted = false;
             engine::SoundModule().SoundOn = false;
             engine::Bout().Priority = Side::Right;
             engine::Bout().CardLeft = 2;
             engine::Bout().CardRight = 1;
             // The team bout shares the fourth byte with the period count, shifted up by two bits:
             // 7 * 4 = 28, plus 1 period, gives 29. The period count therefore has just the two
             // lowest bits.
             Competition().TeamBout = 7;
             engine::Clock().PeriodCount = 1;
             engine::Bout().MatchLeft = 30;
             engine::Bout().MatchRight = 35;
             engine::Bout().Weapon = Weapon::Epee;
         },
         NetRemoteMessage::Scores, 3, Bytes({2, 0, 8 + 32 + 64, 1 + 28, 0, 0, 30, 35, 1, 3, 0})},
        {"a score over a byte goes as 0, the rest as usual",
         [](NetRemoteMessagesTest&) {
             // 256 is the first score that no longer fits in a byte. Its place is still filled, so
             // the 14 beside it and the bytes after it do not move.
             engine::Bout().ScoreLeft = 256;
             engine::Bout().ScoreRight = 14;
         },
         NetRemoteMessage::Scores, 254, Bytes({2, 0, 3, 1, 0, 14, 0, 0, 0, 254, 0})},
    };
    for (const Golden& g : cases) ExpectGolden(*this, g);
}

// One byte carries the eight lamps, between the sequence and the param. The two lit rows share no
// lamp and no bit, and together they use the whole byte: 133 + 122 = 255.
TEST_F(NetRemoteMessagesTest, Lamps) {
    const Golden cases[] = {
        {"dark", [](NetRemoteMessagesTest&) {}, NetRemoteMessage::Lamps, 254, Bytes({3, 0, 0, 254, 0})},
        {"left valid, right off target, right SBC",
         [](NetRemoteMessagesTest&) {
             engine::BoxLink().ReportSeq = 9;
             engine::Lamps().LampLeftValid = true;
             engine::Lamps().LampRightOffTarget = true;
             engine::Lamps().LampRightSBC = true;
         },
         NetRemoteMessage::Lamps, 2, Bytes({3, 9, 1 + 4 + 128, 2, 0})},
        {"both blocking, left off target and SBC, right valid",
         [](NetRemoteMessagesTest&) {
             auto& l = engine::Lamps();
             l.LampLeftBlocking = l.LampRightBlocking = l.LampLeftOffTarget = l.LampLeftSBC = l.LampRightValid = true;
         },
         NetRemoteMessage::Lamps, 10, Bytes({3, 0, 2 + 8 + 16 + 32 + 64, 10, 0})},
    };
    for (const Golden& g : cases) ExpectGolden(*this, g);
}

TEST_F(NetRemoteMessagesTest, Clock) {
    // The clock holds its minutes and seconds beside the milliseconds, so the helper sets them
    // together to agree. 125780 ms gives 2 minutes and 125 % 60 = 5 seconds; the 780 ms left over
    // are sent as 7 tenths, cut off and not rounded up to 8.
    auto at = [](std::int64_t ms, bool halted) {
        engine::Clock().TimeLeftMs = ms;
        engine::Clock().ClockMins = static_cast<int>(ms / 60000);
        engine::Clock().ClockSecs = static_cast<int>(ms / 1000 % 60);
        engine::Clock().ClockHalted = halted;
    };
    const Golden cases[] = {
        {"running at 2:05.7: tenths", [&](NetRemoteMessagesTest&) { at(125780, false); }, NetRemoteMessage::Clock, 255,
         Bytes({4, 0, 2, 5, 7, 1, 0, 255, 0, 0})},
        {"halted at 0:09.46: hundredths", [&](NetRemoteMessagesTest&) { at(9460, true); }, NetRemoteMessage::Clock, 255,
         Bytes({4, 0, 0, 9, 46, 1, 0, 255, 0, 0})},
        {"twelve minutes shown as their last digit; the period's time up; the P-clock expired",
         [&](NetRemoteMessagesTest&) {
             // 725000 ms is 12:05, and the minutes byte carries 12 % 10 = 2. The seventh byte goes
             // from 0 to 255 when the period's time is up, and the ninth carries PClockState.
             at(725000, true);
             engine::Clock().CurrentPeriod = 2;
             engine::Lamps().PeriodTimeUp = true;
             engine::Clock().PClockState = 2;
             engine::BoxLink().ReportSeq = 77;
         },
         NetRemoteMessage::Clock, 255, Bytes({4, 77, 2, 5, 0, 2, 255, 255, 2, 0})},
        {"a best of 3 names its match, not the period",
         [&](NetRemoteMessagesTest& t) {
             at(60000, true);
             Competition().CompetitionMode = CompetitionMode::DirectElimination;
             FormatOptions format;
             format.Kind = FormatKind::DirectElimination;
             format.De = DeFormat::BestOf3;
             // The format reaches the message through the settings provider, not the competition
             // state, so the fake has to be told as well. The sixth byte is then BestOf3Match, 3,
             // where the other rows send the period.
             t.settings.SetFormat(format);
             engine::Bout().BestOf3Match = 3;
         },
         NetRemoteMessage::Clock, 255, Bytes({4, 0, 1, 0, 0, 3, 0, 255, 0, 0})},
    };
    for (const Golden& g : cases) ExpectGolden(*this, g);
}

TEST_F(NetRemoteMessagesTest, HandshakeReplies) {
    EXPECT_EQ(HandshakeBytes("Okay"), Bytes({5, 'O', 'k', 'a', 'y', 0}));
    EXPECT_EQ(HandshakeBytes("Nope"), Bytes({5, 'N', 'o', 'p', 'e', 0}));
    EXPECT_EQ(HandshakeBytes("Cant"), Bytes({5, 'C', 'a', 'n', 't', 0}));
    // A handshake needs its four-letter word, which the general function has no argument for. It
    // returns no bytes for this kind, and the replies come from HandshakeBytes.
    EXPECT_TRUE(NetRemoteMessageBytes(NetRemoteMessage::HandshakeReply, 0).isEmpty());
}

TEST_F(NetRemoteMessagesTest, StatusFilePath) {
    // The name differs from one computer to the next, so the expected path is built from it at run
    // time. The data path is sent as a network path: the machine name in front, slashes turned to
    // backslashes, the file name at the end.
    const QByteArray machine = platform::MachineName().toLatin1();
    const Golden cases[] = {
        {"single bout", [](NetRemoteMessagesTest&) { Paths().DataPath = "/home/ref/Documents/REZIRader/"; },
         NetRemoteMessage::StatusPath, 255,
         Bytes({6, 0, 0}) + Text("\\\\" + machine + "\\home\\ref\\Documents\\REZIRader\\status.kaq")},
        {"a team competition",
         [](NetRemoteMessagesTest&) {
             Paths().DataPath = "/srv/kaq/";
             Competition().CompetitionMode = CompetitionMode::Team;
         },
         NetRemoteMessage::StatusPath, 255, Bytes({6, 3, 0}) + Text("\\\\" + machine + "\\srv\\kaq\\status.kaq")},
    };
    for (const Golden& g : cases) ExpectGolden(*this, g);
}

// Here the param is the seconds left, and the time goes as five characters with no length before
// them. Values out of range keep that width: -5 is sent as 00:00, and 6000, a hundred minutes, as
// 10:00.
TEST_F(NetRemoteMessagesTest, BreakCountdown) {
    const struct {
        int seconds;
        const char* shown;
    } cases[] = {{75, "01:15"}, {0, "00:00"}, {600, "10:00"}, {59, "00:59"}, {6000, "10:00"}, {-5, "00:00"}};
    for (const auto& c : cases)
        EXPECT_EQ(NetRemoteMessageBytes(NetRemoteMessage::BreakCountdown, c.seconds),
                  Bytes({7}) + QByteArray(c.shown) + Bytes({0}))
            << c.seconds;
}

// The time left goes in milliseconds as two bytes, high byte first, the reverse of the text
// lengths: 60000 = 234 * 256 + 96. The most they hold is 65535, so 100000 is sent as 255, 255.
TEST_F(NetRemoteMessagesTest, PCards) {
    const Golden cases[] = {
        {"a minute to go, nothing elapsed", [](NetRemoteMessagesTest&) { engine::Parameters().PCardMs = 60000; },
         NetRemoteMessage::PCards, 255, Bytes({8, 0, 0, 234, 96, 0})},
        {"levels of both sides, 15.5 s to go",
         [](NetRemoteMessagesTest&) {
             engine::Bout().PCardLeft = 2;
             engine::Bout().PCardRight = 4;
             engine::Parameters().PCardMs = 60000;
             // 60000 - 44500 leaves 15500 ms, which is 0x3C8C and so goes as 3C, 8C.
             engine::Clock().PClockElapsedMs = 44500;
         },
         NetRemoteMessage::PCards, 255, Bytes({8, 2, 4, 0x3C, 0x8C, 0})},
        {"past its time: both bytes 0",
         [](NetRemoteMessagesTest&) {
             engine::Parameters().PCardMs = 60000;
             // One second past the limit the difference is -1000. It is sent as 0, since its low
             // two bytes would read as more than a minute still to go.
             engine::Clock().PClockElapsedMs = 61000;
         },
         NetRemoteMessage::PCards, 255, Bytes({8, 0, 0, 0, 0, 0})},
        {"more than two bytes hold: the most they hold",
         [](NetRemoteMessagesTest&) { engine::Parameters().PCardMs = 100000; }, NetRemoteMessage::PCards, 255,
         Bytes({8, 0, 0, 255, 255, 0})},
    };
    for (const Golden& g : cases) ExpectGolden(*this, g);
}

}  // namespace
}  // namespace kaq::input
