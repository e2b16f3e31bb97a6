// The video-replay feed: each record byte by byte, written out by hand from the record layout,
// then the outputs (network, serial), the switches and the re-sends.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>
#include <QCoreApplication>
#include <functional>

#include "board/board_procedures.h"
#include "core/kaq_state.h"
#include "core/operator_input.h"
#include "core/settings_files.h"
#include "core/soft_timer.h"
#include "engine/bout_data.h"
#include "engine/bout_setters.h"
#include "engine/touch_decision.h"
#include "input/input_provider.h"
#include "input/replay_feed.h"
#include "input/reset_all.h"
#include "input/sound_settings.h"
#include "support/call_log.h"
#include "support/fake_ms_clock.h"
#include "support/fake_tournament_link.h"
#include "support/recorded_datagrams.h"
#include "support/wait_for.h"

namespace kaq::input {
namespace {

// Control characters by name, the rest as written: "{SOH}{DC4}R1G0W1w0{EOT}".
QByteArray Record(const std::string& text) {
    static const std::pair<const char*, char> names[] = {
        {"{SOH}", 1}, {"{STX}", 2}, {"{EOT}", 4}, {"{DC3}", 19}, {"{DC4}", 20}};
    QByteArray out;
    for (std::size_t i = 0; i < text.size();) {
        bool named = false;
        for (const auto& [name, code] : names) {
            if (text.compare(i, std::strlen(name), name) != 0) continue;
            out.append(code);
            i += std::strlen(name);
            named = true;
            break;
        }
        if (!named) out.append(text[i++]);
    }
    return out;
}

// The feed, the engine and the board keep their state outside the fixture, so it is put back
// before and after each test. `calls` comes before `link`, which is built from it, and
// `linkProvider` comes last, so that the provider goes before the link it points to.
class ReplayFeedTest : public ::testing::Test {
public:
    kaq::test::FakeMsClock ms{5'000'000};
    kaq::test::CallLog calls;
    kaq::test::FakeTournamentLink link{calls};
    ScopedProvider<TournamentLink> linkProvider{&link};

    void SetUp() override { Reset(); }
    void TearDown() override {
        CloseReplay();
        Reset();
    }
    static void Reset() {
        input::ResetAll();
        board::FencerDisplay() = board::FencerDisplayState{};
        Replay() = ReplaySettings{};
        // No serial port of this machine is ever opened by a test.
        Replay().ComPort = 255;
        ReplaySent() = ReplayStamps{};
    }
    // Sets the total and the minutes and seconds derived from it together, so they cannot
    // disagree: 125000 gives 2 and 5, 754000 gives 12 and 34. Fractions stay in the total alone,
    // so 7250 gives 0 and 7.
    static void ClockAt(std::int64_t ms, bool halted) {
        engine::Clock().TimeLeftMs = ms;
        engine::Clock().ClockMins = static_cast<int>(ms / 60000);
        engine::Clock().ClockSecs = static_cast<int>(ms / 1000 % 60);
        engine::Clock().ClockHalted = halted;
    }
};

struct Golden {
    const char* what;
    std::function<void(ReplayFeedTest&)> set;
    ReplayMessage kind;
    std::string record;
};

TEST_F(ReplayFeedTest, EveryRecordByteByByte) {
    // In the clock rows N is halted and R running. From ten seconds up the time is minutes and
    // seconds, below that seconds and hundredths, so 10000 gives " 0:10" and 7250 gives " 7.25".
    // The minutes have one place, filled by their first digit: 754000 is 12:34 and goes out as
    // 1:34.
    const Golden cases[] = {
        {"lamps dark", [](ReplayFeedTest&) {}, ReplayMessage::Lamps, "{SOH}{DC4}R0G0W0w0{EOT}"},
        {"left valid and right off target",
         [](ReplayFeedTest&) {
             // R and G are the left and right valid lamps; the capital W is the right off-target
             // lamp and the small w the left one.
             engine::Lamps().LampLeftValid = true;
             engine::Lamps().LampRightOffTarget = true;
         },
         ReplayMessage::Lamps, "{SOH}{DC4}R1G0W1w0{EOT}"},
        {"right valid and left off target",
         [](ReplayFeedTest&) {
             engine::Lamps().LampRightValid = true;
             engine::Lamps().LampLeftOffTarget = true;
             engine::Lamps().LampLeftSBC = true;  // no field of its own
         },
         ReplayMessage::Lamps, "{SOH}{DC4}R0G1W0w1{EOT}"},
        {"halted at 2:05", [](ReplayFeedTest&) { ClockAt(125000, true); }, ReplayMessage::Clock,
         "{SOH}{DC3}N{STX} 2:05{EOT}"},
        {"running at 0:07.25", [](ReplayFeedTest&) { ClockAt(7250, false); }, ReplayMessage::Clock,
         "{SOH}{DC3}R{STX} 7.25{EOT}"},
        {"exactly ten seconds: the minutes form", [](ReplayFeedTest&) { ClockAt(10000, false); }, ReplayMessage::Clock,
         "{SOH}{DC3}R{STX} 0:10{EOT}"},
        {"hundredths below ten", [](ReplayFeedTest&) { ClockAt(50, true); }, ReplayMessage::Clock,
         "{SOH}{DC3}N{STX} 0.05{EOT}"},
        {"twelve minutes: the first digit", [](ReplayFeedTest&) { ClockAt(754000, true); }, ReplayMessage::Clock,
         "{SOH}{DC3}N{STX} 1:34{EOT}"},
        {"a fresh single bout", [](ReplayFeedTest&) {}, ReplayMessage::BoutState,
         "{SOH}{DC3}D{STX}00:00{STX}00000{STX}00000{STX}0{STX}1{STX}  {EOT}"},
        {"left 3, right 12; red right, yellow left; priority left; period 2",
         [](ReplayFeedTest&) {
             // The record puts the right score first, 12:03, each in two digits. Scores and cards
             // differ between the sides so that a swap would show.
             engine::Bout().ScoreLeft = 3;
             engine::Bout().ScoreRight = 12;
             engine::Bout().CardRight = 2;
             engine::Bout().CardLeft = 1;
             // Left goes out as 2, right as 1 in the next row, and no priority as 0.
             engine::Bout().Priority = Side::Left;
             engine::Clock().CurrentPeriod = 2;
         },
         ReplayMessage::BoutState, "{SOH}{DC3}D{STX}12:03{STX}00010{STX}01000{STX}2{STX}2{STX}  {EOT}"},
        {"priority right in a pool: period 1 whatever the clock says",
         [](ReplayFeedTest&) {
             engine::Bout().Priority = Side::Right;
             Competition().CompetitionMode = CompetitionMode::Pool;
             engine::Clock().CurrentPeriod = 3;
             engine::Bout().ScoreLeft = 100;  // three digits: the first and the last
         },
         ReplayMessage::BoutState, "{SOH}{DC3}D{STX}00:10{STX}00000{STX}00000{STX}1{STX}1{STX}  {EOT}"},
        {"a team match tells its bout",
         [](ReplayFeedTest&) {
             Competition().CompetitionMode = CompetitionMode::Team;
             // The bout number takes the field that holds the period in a single bout.
             Competition().TeamBout = 7;
         },
         ReplayMessage::BoutState, "{SOH}{DC3}D{STX}00:00{STX}00000{STX}00000{STX}0{STX}7{STX}  {EOT}"},
        {"the priority minute whatever the mode",
         [](ReplayFeedTest&) {
             Competition().CompetitionMode = CompetitionMode::Team;
             // Wins over the team mode: X stands where the bout number would.
             engine::Clock().PriorityMinute = true;
         },
         ReplayMessage::BoutState, "{SOH}{DC3}D{STX}00:00{STX}00000{STX}00000{STX}0{STX}X{STX}  {EOT}"},
        {"foil", [](ReplayFeedTest&) {}, ReplayMessage::Weapon, "{SOH}{DC3}I{STX}0{STX}3{STX}0{STX}0{EOT}"},
        {"épée", [](ReplayFeedTest&) { engine::Bout().Weapon = Weapon::Epee; }, ReplayMessage::Weapon,
         "{SOH}{DC3}I{STX}0{STX}1{STX}0{STX}0{EOT}"},
        {"sabre", [](ReplayFeedTest&) { engine::Bout().Weapon = Weapon::Sabre; }, ReplayMessage::Weapon,
         "{SOH}{DC3}I{STX}0{STX}2{STX}0{STX}0{EOT}"},
        {"a blank board: empty name and country", [](ReplayFeedTest&) {}, ReplayMessage::LeftName,
         "{SOH}{DC3}NL{STX}{STX}{STX}{EOT}"},
        {"the left fencer",
         [](ReplayFeedTest&) { board::FencerDisplay().NetRemoteLeft = {"DUPONT M", "", "FRA", "", "", ""}; },
         ReplayMessage::LeftName, "{SOH}{DC3}NL{STX}{STX}DUPONT M{STX}FRA{EOT}"},
        {"a flipped board names the fencer shown on the right",
         [](ReplayFeedTest&) {
             board::FencerDisplay().NetRemoteLeft = {"DUPONT M", "", "FRA", "", "", ""};
             board::FencerDisplay().NetRemoteRight = {"BERG K", "", "NED", "", "", ""};
             // The fencer held as left is now drawn on the right, so the right-hand record names
             // DUPONT, not BERG.
             engine::Bout().SidesFlipped = true;
         },
         ReplayMessage::RightName, "{SOH}{DC3}NR{STX}{STX}DUPONT M{STX}FRA{EOT}"},
        {"name and country cut to 32 characters together",
         [](ReplayFeedTest&) {
             // The name has 31 characters, which leaves 1 of the 32 for the country: NED becomes
             // N. The separator between them does not count.
             board::FencerDisplay().NetRemoteRight = {"VANDERBERGHE-OOSTERHUIZEN MARIE", "", "NED", "", "", ""};
         },
         ReplayMessage::RightName, "{SOH}{DC3}NR{STX}{STX}VANDERBERGHE-OOSTERHUIZEN MARIE{STX}N{EOT}"},
        {"an accented name in the Windows code page",
         [](ReplayFeedTest&) {
             // É is the single byte C9 here, where UTF-8 needs two. In the expected text the
             // escape ends by itself because the O after it is no hex digit; a letter from A to F
             // there would be read into it.
             board::FencerDisplay().NetRemoteLeft = {QString::fromUtf8("LÉON A"), "", "FRA", "", "", ""};
         },
         ReplayMessage::LeftName, "{SOH}{DC3}NL{STX}{STX}L\xC9ON A{STX}FRA{EOT}"},
        {"the link off: four empty match fields",
         [](ReplayFeedTest& t) {
             // The link stays off but holds a match, so empty fields show that the switch decides,
             // not the contents.
             t.link.match = {"Cadet Cup", "Pools", "3", "12"};
         },
         ReplayMessage::Match, "{SOH}{DC3}MC{STX}{STX}{STX}{STX}{EOT}"},
        {"the link on: the assignment",
         [](ReplayFeedTest& t) {
             t.link.on = true;
             t.link.match = {"Cadet Cup", "Pools", "3", "12"};
         },
         ReplayMessage::Match, "{SOH}{DC3}MC{STX}Cadet Cup{STX}Pools{STX}3{STX}12{EOT}"},
        {"match fields cut to 22 characters together",
         [](ReplayFeedTest& t) {
             t.link.on = true;
             // The first field takes 21 of the 22 characters, so the second keeps its T and the
             // last two are empty. Their separators stay, which keeps the number of fields.
             t.link.match = {"National Championship", "Table of 64", "T64", "7"};
         },
         ReplayMessage::Match, "{SOH}{DC3}MC{STX}National Championship{STX}T{STX}{STX}{EOT}"},
    };
    for (const Golden& g : cases) {
        SCOPED_TRACE(g.what);
        Reset();
        // The link is a member of the fixture that Reset() does not touch. A match left in it by
        // an earlier row stays unseen while it is off.
        link.on = false;
        g.set(*this);
        // Compared as hex so that control characters can be read when a row fails.
        EXPECT_EQ(ReplayMessageBytes(g.kind).toHex(' ').toStdString(), Record(g.record).toHex(' ').toStdString());
    }
}

TEST_F(ReplayFeedTest, GoesToTheReplayPortOfTheWholeNetworkWhileOn) {
    kaq::test::RecordedDatagrams datagrams;
    OpenReplayPort();
    SendReplayData(ReplayMessage::Weapon);
    ASSERT_EQ(datagrams.sent.size(), 1u);
    EXPECT_EQ(datagrams.sent[0].to, QHostAddress("127.0.0.1"));  // KAQ_BROADCAST_ADDRESS of the tests
    EXPECT_EQ(datagrams.sent[0].port, 50101);
    EXPECT_EQ(datagrams.sent[0].bytes, ReplayMessageBytes(ReplayMessage::Weapon));

    // The port is looked up for each send, so the change counts without opening the port again.
    Replay().UdpPort = 50227;
    SendReplayData(ReplayMessage::Lamps);
    EXPECT_EQ(datagrams.sent.back().port, 50227);

    // Off: nothing is built, no stamp moves.
    Replay().On = false;
    // Half a second later, so that a stamp moved by mistake would differ from the copy taken next.
    ms.Advance(500);
    const ReplayStamps before = ReplaySent();
    for (int kind = 1; kind <= 7; ++kind) SendReplayData(static_cast<ReplayMessage>(kind));
    EXPECT_EQ(datagrams.sent.size(), 2u);
    EXPECT_EQ(ReplaySent().ReplayLightsSentMs, before.ReplayLightsSentMs);
}

TEST_F(ReplayFeedTest, ASerialPortChosenButClosedSendsNothingAndKeepsTheStamps) {
    kaq::test::RecordedDatagrams datagrams;
    OpenReplayPort();  // COM 255: no such port
    // The choice of serial holds even with the port closed: the record must not go out over the
    // network instead.
    Replay().UseSerial = true;
    // A send that counted would move the stamp to 5'000'700.
    ms.Advance(700);
    SendReplayData(ReplayMessage::Clock);
    EXPECT_TRUE(datagrams.sent.empty());
    EXPECT_EQ(ReplaySent().ReplayClockSentMs, 5'000'000);
    EXPECT_TRUE(ReplayPortLocation(255).isEmpty());
}

// A pseudo-terminal stands for the serial line: what the feed writes, the other end reads.
TEST_F(ReplayFeedTest, TheSerialOutputCarriesTheSameRecords) {
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    // The other end can be opened only once the terminal has been granted and unlocked.
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    const QString line = QString::fromLatin1(ptsname(master));
    ASSERT_TRUE(OpenReplaySerial(line)) << line.toStdString();
    Replay().UseSerial = true;
    SendReplayData(ReplayMessage::Lamps);
    SendReplayData(ReplayMessage::Weapon);
    const QByteArray expected = ReplayMessageBytes(ReplayMessage::Lamps) + ReplayMessageBytes(ReplayMessage::Weapon);
    QByteArray got;
    // Reads must return at once when nothing has arrived, or a missing record would hang the test
    // instead of running out its time.
    fcntl(master, F_SETFL, O_NONBLOCK);
    kaq::test::WaitFor(
        [&] {
            char buffer[256];
            const ssize_t n = read(master, buffer, sizeof buffer);
            if (n > 0) got.append(buffer, n);
            // The line may hand the bytes over in pieces, so they are gathered until the length is
            // reached; the comparison below decides.
            return got.size() >= expected.size();
        },
        kaq::test::kPatienceMs, 1);
    EXPECT_EQ(got.toHex(' ').toStdString(), expected.toHex(' ').toStdString());
    CloseReplay();
    close(master);
}

TEST_F(ReplayFeedTest, LampsClockAndScoresGoAgainWhenStaleTheRestEveryTwelveSeconds) {
    kaq::test::RecordedDatagrams datagrams;
    OpenReplayPort();
    // Sums up the datagrams since the last call and empties the list. A second byte of 20 marks a
    // lamps record, told as 1; the others are told by their third byte, so both names give N.
    auto kinds = [&] {
        std::vector<int> out;
        for (const auto& d : datagrams.sent) out.push_back(d.bytes.at(1) == 20 ? 1 : d.bytes.at(2));
        datagrams.sent.clear();
        return out;
    };
    auto after = [&](std::int64_t msOn) {
        ms.Advance(msOn);
        SoftTimer::ServeDue();
        return kinds();
    };
    const int lamps = 1, clock = 'R', scores = 'D';  // the clock runs in this test
    // A halted clock would be told as N too, and could not be kept apart from the names.
    engine::Clock().ClockHalted = false;
    EXPECT_EQ(after(1199), std::vector<int>{});
    EXPECT_EQ(after(1), (std::vector<int>{lamps, clock, scores}));
    // The clock kept fresh by its own sends is not repeated.
    ms.Advance(1000);
    // The clock is sent by hand 2200 ms from the start. 200 ms later the lamps and scores, last
    // sent at 1200, are 1200 ms old and the clock only 200.
    SendReplayData(ReplayMessage::Clock);
    kinds();
    EXPECT_EQ(after(200), (std::vector<int>{lamps, scores}));
    // Every 12 s the weapon, both names and the match, whatever changed.
    datagrams.sent.clear();
    // Stops at 11999 ms, one short of the twelve seconds. The overdue lamps, clock and scores go
    // out here and are thrown away, so they are still fresh at 12000 and the other four records
    // stand alone.
    ms.Advance(12000 - 2400 - 1);
    SoftTimer::ServeDue();
    kinds();
    EXPECT_EQ(after(1), (std::vector<int>{'I', 'N', 'N', 'M'}));
}

// A clock set while halted (the tournament link's stopwatch) is told at once, and the feed's own
// re-sends go on telling it, not the time drawn before.
TEST_F(ReplayFeedTest, AClockSetWhileHaltedIsToldAtOnceAndAfter) {
    kaq::test::RecordedDatagrams datagrams;
    InstallInputProvider();
    // A destructor, so that the provider is taken out even when an ASSERT leaves the test early.
    struct Uninstall {
        ~Uninstall() { Provider<OperatorInput>::Install(nullptr); }
    } uninstall;
    OpenReplayPort();
    // 3:00 stands for the time drawn before; a feed that went on telling it would fail the checks
    // below.
    ClockAt(180000, true);
    const std::string told = Record("{SOH}{DC3}N{STX} 2:05{EOT}").toHex(' ').toStdString();
    auto clockRecords = [&] {
        std::vector<std::string> out;
        // The fourth byte tells a halted clock from a name: N is followed by STX in the one, by L
        // or R in the other. The length is tested first because at() needs the index to exist.
        for (const QByteArray& d : datagrams.Bytes())
            if (d.size() > 3 && d.at(1) == 19 && (d.at(2) == 'N' || d.at(2) == 'R') && d.at(3) == 2)
                out.push_back(d.toHex(' ').toStdString());
        datagrams.sent.clear();
        return out;
    };

    ASSERT_TRUE(engine::SetClockFromText("2:05"));
    EXPECT_EQ(clockRecords(), std::vector{told});
    ms.Advance(kReplayFreshMs);
    SoftTimer::ServeDue();
    EXPECT_EQ(clockRecords(), std::vector{told});
}

TEST_F(ReplayFeedTest, TheSoundFileSetsTheSwitchesWithinTheAcceptedPorts) {
    // Both ends of the range are taken. 49151 and 65024, one beyond each, give 50101, and so does
    // 50100 although it lies within.
    const struct {
        int udpPort;
        quint16 taken;
    } ports[] = {{49152, 49152}, {65023, 65023}, {49151, 50101}, {50100, 50101}, {65024, 50101}};
    for (const auto& p : ports) {
        // Fresh settings for each row, so that none sees the port of the one before.
        Replay() = ReplaySettings{};
        SoundSettingsFile file;
        file.ReplayUdpPort = p.udpPort;
        ApplyReplaySettings(file);
        EXPECT_EQ(Replay().UdpPort, p.taken) << p.udpPort;
    }
    Replay() = ReplaySettings{};
    SoundSettingsFile file;
    file.ReplayOn = 0;
    file.ReplayUseCommPort = true;
    file.ReplayComPort = 3;
    ApplyReplaySettings(file);
    EXPECT_FALSE(Replay().On);
    EXPECT_TRUE(Replay().UseSerial);
    EXPECT_EQ(Replay().ComPort, 3);
    // A file without the items keeps the design values: on, network, 50101.
    Replay() = ReplaySettings{};
    ApplyReplaySettings(SoundSettingsFile{});
    EXPECT_TRUE(Replay().On);
    EXPECT_FALSE(Replay().UseSerial);
    EXPECT_EQ(Replay().UdpPort, 50101);
}

}  // namespace
}  // namespace kaq::input
