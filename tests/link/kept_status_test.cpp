// A status file whose tournament-link record is not what the link saved is refused as a damaged
// file is: kept aside as status.kaq.rejected, with a reason that names what the record holds, and
// the file left in place. The copy kept beside status.kaq is read so too.
#include <gtest/gtest.h>

#include <QFile>

#include "core/data_folder.h"
#include "core/kaq_state.h"
#include "core/provider.h"
#include "core/state_file.h"
#include "core/status_store.h"
#include "link/link_fixture.h"
#include "support/refused_status.h"

namespace kaq::link::test {
namespace {

// Match 1 of pool 4, 101 against 104, as the server showed it.
const QString kMatch =
    "|EFP1|DISP|5|EVT1|1|P4|1|1|10:30|3:00|I|E|N|W|R17|SMITH John|USA|%|"
    "101|DOE Jane|FRA|0|U|0|0|0|0|0|N|%|104|LEE Kim|GER|0|U|0|0|0|0|0|N|%|";

// Its end message at `right`-`left`, the statuses given; `from` made `to` in it (another match, event
// or fencer), or each fencer's part on the other side (an end sent while the board was turned).
QString End(int right, const char* rightStatus, int left, const char* leftStatus, const char* command = "INFO",
            const char* from = nullptr, const char* to = nullptr) {
    return QStringLiteral(
               "|EFP1|%1|5|EVT1|1|P4|1|1|10:30|2:57|I|E|N|E|R17|SMITH John|USA|%|"
               "101|DOE Jane|FRA|%2|%3|0|0|0|0|0|N|%|104|LEE Kim|GER|%4|%5|0|0|0|0|0|N|%|")
        .arg(QLatin1String(command))
        .arg(right)
        .arg(QLatin1String(rightStatus))
        .arg(left)
        .arg(QLatin1String(leftStatus))
        .replace(QLatin1String(from ? from : ""), QLatin1String(to ? to : ""));
}

// The end of a bout fenced on a turned board: the fencers' parts as the board showed them.
QString TurnedEnd(int right, const char* rightStatus, int left, const char* leftStatus) {
    return QStringLiteral(
               "|EFP1|INFO|5|EVT1|1|P4|1|1|10:30|2:57|I|E|N|E|R17|SMITH John|USA|%|"
               "104|LEE Kim|GER|%1|%2|0|0|0|0|0|N|%|101|DOE Jane|FRA|%3|%4|0|0|0|0|0|N|%|")
        .arg(right)
        .arg(QLatin1String(rightStatus))
        .arg(left)
        .arg(QLatin1String(leftStatus));
}

// What the link keeps: the end owed, the bout told, the server's host, the match told, the bouts
// told before.
struct Kept {
    QString owed, told, host, match;
    QStringList before = {};
};

// A pool of two under the protocol, to `poolMaxScore`, its bout recorded `recorded` (right-left,
// the right fencer winning when ahead, unless the row is `unmarked`, as a withdrawal leaves it) or
// not at all, with the link's record `kept`.
QByteArray StatusKeeping(const Kept& kept, int poolMaxScore = 5, std::optional<std::pair<int, int>> recorded = {},
                         bool unmarked = false) {
    StatusFileContent content;
    content.Record.CompetitionMode = CompetitionMode::Pool;
    content.Record.PoolMaxScore = static_cast<std::int16_t>(poolMaxScore);
    content.Record.PoolSize = 2;
    content.Record.PoolBoutTotal = 1;
    content.Record.FencerCount = 2;
    content.CyranoMatches = {AcceptDatagram(kMatch.toLatin1()).Record.value()};
    if (recorded) {
        const auto [right, left] = *recorded;
        content.Pool.BoutResults[1] = {1,
                                       2,
                                       1,
                                       static_cast<std::int16_t>(left),
                                       static_cast<std::int16_t>(right),
                                       static_cast<std::int16_t>(!unmarked && left > right ? -1 : 0),
                                       static_cast<std::int16_t>(!unmarked && right > left ? -1 : 0)};
    }
    content.Record.LinkEndUnanswered = kept.owed;
    content.Record.LinkBoutEnded = kept.told;
    content.Record.LinkServerHost = kept.host;
    content.Record.LinkMatchTold = kept.match;
    content.Record.LinkEndsBefore = kept.before;
    return EncodeStatusFile(content);
}

class KeptLinkInTheStatus : public LinkTest {
protected:
    RecordingSheets sheets;
    void SetUp() override {
        LinkTest::SetUp();
        SetUpDataFolder();
        DropPreviousStatus();
    }
};

TEST_F(KeptLinkInTheStatus, ARecordNoSaveWritesRefusesTheFileNamingWhatItHolds) {
    const QString end = End(5, "V", 2, "D");
    const struct {
        const char* what;
        Kept kept;
        const char* reason;  // empty: the file reads
        int poolMaxScore = 5;
        std::optional<std::pair<int, int>> recorded = {};
        bool unmarked = false;
    } cases[] = {
        {"nothing kept", {}, ""},
        {"what the link saves", {end, end, "127.0.0.1", kMatch}, ""},
        {"a file of the earlier version: the end and the bout told only", {end, end, "", ""}, ""},
        {"the bout told, recorded as it ended", {"", end, "127.0.0.1", kMatch}, "", 5, std::pair{5, 2}},
        {"10-7 in a pool to 10", {End(10, "V", 7, "D"), "", "", ""}, "", 10},
        {"the end owed made a NEXT", {End(5, "V", 2, "D", "NEXT"), end, "", ""}, "end owed is \"NEXT\", not \"INFO\""},
        {"the end owed made a DISP", {End(5, "V", 2, "D", "DISP"), "", "", ""}, "end owed is \"DISP\", not \"INFO\""},
        {"the end owed no message", {"INFO 5-2", "", "", ""}, "end owed is no message of the link"},
        {"the end owed in state H", {QString(end).replace("|N|E|R17|", "|N|H|R17|"), "", "", ""}, "not an end"},
        {"9-2 in a pool to 5", {End(9, "V", 2, "D"), "", "", ""}, "score of \"9\" in a bout to 5"},
        {"a score that is no number", {"", End(5, "V", 2, "D").replace("|5|V|", "|5x|V|"), "", ""}, "score of \"5x\""},
        {"two winners", {"", End(5, "V", 2, "V"), "", ""}, "names two winners"},
        {"a status no end gives", {"", End(5, "W", 2, "D"), "", ""}, "the status \"W\""},
        {"the end owed and the bout told disagree", {end, End(5, "V", 3, "D"), "", ""}, "end owed tells 5 V 2 D"},
        {"the bout told not as the pool recorded it",
         {"", End(5, "V", 3, "D"), "", kMatch},
         "recorded it 5-2",
         5,
         std::pair{5, 2}},
        {"the match told made a HELLO", {"", "", "", QString(kMatch).replace("|DISP|", "|HELLO|")}, "match told"},
        {"a host that is no address", {end, end, "server.local", kMatch}, "\"server.local\" is no address"},
        {"a withdrawal's end naming no winner, the row the withdrawal left unmarked",
         {End(5, "A", 2, "D"), End(5, "A", 2, "D"), "127.0.0.1", kMatch},
         "",
         5,
         std::pair{5, 2},
         true},
        {"a withdrawal's end naming no winner, the row still marked",
         {End(5, "A", 2, "D"), End(5, "A", 2, "D"), "127.0.0.1", kMatch},
         "",
         5,
         std::pair{5, 2}},
        {"an end owed sent from a turned board, the bout told as the server names it",
         {TurnedEnd(2, "D", 5, "V"), end, "127.0.0.1", kMatch},
         "",
         5,
         std::pair{5, 2}},
        {"an end owed of a bout the strip fenced before this competition, nothing told",
         {End(5, "V", 2, "D", "INFO", "|EVT1|1|P4|1|1|", "|EVT7|2|T32|9|1|").replace("|104|", "|107|"), "", "", kMatch},
         ""},
        {"an end owed of another bout than the bout told",
         {End(5, "V", 2, "D", "INFO", "|P4|1|1|", "|P4|3|1|"), end, "", ""},
         "end owed is of another bout than the bout told"},
        {"an end owed of another event than the bout told",
         {End(5, "V", 2, "D", "INFO", "|EVT1|", "|EVT9|"), end, "", ""},
         "end owed is of another bout than the bout told"},
        {"an end owed naming a match of the pool for the pair of another",
         {End(5, "V", 2, "D", "INFO", "|P4|1|1|", "|P4|3|1|"), "", "", kMatch},
         "tells the bout of 101 and 104 as match 3; the competition has it as match 1"},
        {"an end owed naming a pair the match does not have",
         {End(5, "V", 2, "D", "INFO", "|104|LEE Kim|", "|103|LEE Kim|"), "", "", kMatch},
         "names 101 and 103 in match 1, whose fencers are 101 and 104"},
        {"a bout told naming a pair the match does not have",
         {"", End(5, "V", 2, "D", "INFO", "|101|DOE Jane|", "|102|DOE Jane|"), "", kMatch},
         "names 102 and 104 in match 1, whose fencers are 101 and 104"},
        {"an end owed of another event for a match of the competition",
         {End(5, "V", 2, "D", "INFO", "|EVT1|", "|EVT9|"), "", "", kMatch},
         "names event EVT9 for match 1 of P4, which is event EVT1's"},
        {"an end owed that contradicts the pool's row, nothing told",
         {End(5, "V", 3, "D"), "", "127.0.0.1", kMatch},
         "end owed tells 5 V 3 D; the status recorded it 5-2",
         5,
         std::pair{5, 2}},
        {"bouts told before the last, of matches the list no longer holds",
         {"",
          end,
          "127.0.0.1",
          kMatch,
          {End(5, "V", 4, "D", "INFO", "|P4|1|1|", "|P4|3|1|").replace("|104|", "|103|")}},
         "",
         5,
         std::pair{5, 2}},
        {"a bout told before the last in state H",
         {"", end, "", "", {QString(end).replace("|N|E|R17|", "|N|H|R17|")}},
         "bout told before is in state \"H\", not an end"},
        {"a bout told before the last with a score past the pool's",
         {"", end, "", "", {End(7, "V", 2, "D", "INFO", "|P4|1|1|", "|P4|3|1|")}},
         "bout told before tells a score of \"7\""},
        {"a bout told before the last naming a pair the match does not have",
         {"", "", "", kMatch, {End(5, "V", 2, "D", "INFO", "|104|LEE Kim|", "|103|LEE Kim|")}},
         "names 101 and 103 in match 1, whose fencers are 101 and 104"},
        {"the bout told with its fencers turned round, the match in the list",
         {"", TurnedEnd(2, "D", 5, "V"), "127.0.0.1", kMatch},
         "names 104 and 101 in match 1"},
        {"the bout told with its fencers turned round, beside the end owed from a turned board",
         {TurnedEnd(2, "D", 5, "V"), TurnedEnd(2, "D", 5, "V"), "127.0.0.1", kMatch},
         "names 104 and 101 in match 1"},
        {"the bout told with its fencers turned round, its match told but not in the list",
         {"", TurnedEnd(2, "D", 5, "V").replace("|P4|1|1|", "|P4|3|1|"), "127.0.0.1",
          QString(kMatch).replace("|P4|1|1|", "|P4|3|1|")},
         "names 104 and 101 in match 3"},
        {"an end owed from a turned board that contradicts the pool's row",
         {TurnedEnd(5, "V", 2, "D"), "", "127.0.0.1", kMatch},
         "end owed tells 2 D 5 V; the status recorded it 5-2",
         5,
         std::pair{5, 2}},
        // Each kept end, the ends before the last too: scores a board ends with its marks.
        {"a tie won on priority", {End(4, "V", 4, "D"), End(4, "V", 4, "D"), "127.0.0.1", kMatch}, ""},
        {"a withdrawal's winner with fewer touches", {"", End(1, "V", 3, "A"), "127.0.0.1", kMatch}, ""},
        {"the bout told naming the winner with fewer touches",
         {"", End(2, "V", 5, "D"), "", kMatch},
         "bout told names the winner with 2 touches, the loser with 5"},
        {"the end owed naming the winner with fewer touches",
         {TurnedEnd(5, "D", 2, "V"), "", "", kMatch},
         "end owed names the winner with 2 touches, the loser with 5"},
        {"a bout told before the last naming the winner with fewer touches",
         {"", end, "", kMatch, {End(2, "V", 5, "D", "INFO", "|P4|1|1|", "|P4|3|1|").replace("|104|", "|103|")}},
         "bout told before names the winner with 2 touches, the loser with 5"},
        // ... each bout once, ...
        {"a bout told before the last kept twice",
         {"",
          end,
          "",
          kMatch,
          {End(5, "V", 4, "D", "INFO", "|P4|1|1|", "|P4|3|1|").replace("|104|", "|103|"),
           End(5, "V", 4, "D", "INFO", "|P4|1|1|", "|P4|3|1|").replace("|104|", "|103|")}},
         "keeps two ends of match 3 of P4"},
        {"a bout told before the last that is the bout told",
         {"", end, "", kMatch, {end}},
         "keeps two ends of match 1"},
        // ... and, where the competition holds its match, told as the competition has it.
        {"a bout told before the last of another event for a match of the competition",
         {"", "", "", kMatch, {End(5, "V", 2, "D", "INFO", "|EVT1|", "|EVT9|")}},
         "names event EVT9 for match 1 of P4"},
        {"a bout told before the last naming the pair of a match of the competition as another",
         {"", "", "", kMatch, {End(5, "V", 2, "D", "INFO", "|P4|1|1|", "|P4|3|1|")}},
         "tells the bout of 101 and 104 as match 3"},
        {"a bout told before the last not as the pool recorded it",
         {"", "", "127.0.0.1", kMatch, {End(5, "V", 3, "D")}},
         "bout told before tells 5 V 3 D; the status recorded it 5-2",
         5,
         std::pair{5, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        kaq::test::ExpectStatusReadOrRefused(StatusKeeping(c.kept, c.poolMaxScore, c.recorded, c.unmarked), c.reason);
    }
}

// A team's reserve fences the same opponent in relays 2 and 6: the end owed of relay 6 names a pair
// relay 2 has too, and the status reads. The same end naming relay 6's pair for relay 5 is damage.
TEST_F(KeptLinkInTheStatus, AReservesSecondBoutAgainstOneOpponentIsNoPairOfAnotherRelay) {
    const auto relay = [](int round, const char* right, const char* left) {
        return QStringLiteral(
                   "|EFP1|DISP|5|TEQ|1|T4|1|%1|10:30|3:00|T|S|N|W|R17|SMITH John|USA|%|"
                   "%2|RIGHT|USA|10|U|0|0|0|0|0|N|%|%3|LEFT|FRA|12|U|0|0|0|0|0|N|%|")
            .arg(round)
            .arg(QLatin1String(right), QLatin1String(left));
    };
    StatusFileContent content;
    content.Record.CompetitionMode = CompetitionMode::Team;
    content.Record.FencerCount = 8;
    for (int round = 1; round <= 9; ++round) {
        const bool reserve = round == 2 || round == 6;
        content.CyranoMatches.push_back(
            AcceptDatagram(relay(round, reserve ? "A7" : "A1", reserve ? "B5" : "B6").toLatin1()).Record.value());
    }
    for (const auto& [round, reason] : {std::pair{6, ""}, std::pair{5, "names A7 and B5 in match 1, whose fencers"}}) {
        SCOPED_TRACE(round);
        content.Record.LinkEndUnanswered =
            relay(round, "A7", "B5").replace("|DISP|", "|INFO|").replace("|N|W|R17|", "|N|E|R17|");
        kaq::test::ExpectStatusReadOrRefused(EncodeStatusFile(content), reason);
    }
}

// The server was told the ends of 120 bouts before the last (a pool's most): the status keeps
// them all and reads back whole, and the restarted link takes them all up; the next end that goes
// puts the oldest out, the link keeping 120.
TEST_F(KeptLinkInTheStatus, TheEndsOfAPoolsBoutsToldBeforeTheLastReadBackWholeTheOldestGoingFirst) {
    // Bout `match` of pool P7, 5-2.
    const auto endOf = [](int match) {
        return End(5, "V", 2, "D").replace(QLatin1String("|P4|1|1|"), QStringLiteral("|P7|%1|1|").arg(match));
    };
    QStringList before;
    for (int match = 1; match <= kMaxLinkEndsBefore; ++match) before << endOf(match);
    const QString told = End(5, "V", 2, "D");
    const QByteArray bytes = StatusKeeping({"", told, "127.0.0.1", kMatch, before});
    kaq::test::ExpectStatusReadOrRefused(bytes, "");
    QString why;
    const std::optional<StatusFileContent> read = ReadStatusFile(QStringLiteral("status"), nullptr, &why);
    ASSERT_TRUE(read) << why.toStdString();
    EXPECT_EQ(read->Record.LinkEndsBefore, before);

    MainModule().StartingUp = true;
    provider->RestoreStatus(read->Record);
    MainModule().StartingUp = false;
    StatusRecord kept;
    provider->CaptureStatus(kept);
    EXPECT_EQ(kept.LinkEndsBefore, before) << "the link did not take every end up";
    EXPECT_EQ(kept.LinkBoutEnded, told);

    // Match 2 of pool P4 ends: the bout told until then is the last before it, and the oldest goes.
    CyranoRecord next = *AcceptDatagram(told.toLatin1()).Record;
    Field(next, H::Match) = "2";
    link().EndWent(next);
    provider->CaptureStatus(kept);
    QStringList expected = before.mid(1);
    expected << told;
    EXPECT_EQ(kept.LinkEndsBefore.size(), kMaxLinkEndsBefore);
    EXPECT_EQ(kept.LinkEndsBefore, expected);
}

// A restore that falls back to the copy takes it only when it reads whole, the link's record
// included.
TEST_F(KeptLinkInTheStatus, TheCopyIsReadSoToo) {
    for (const bool damaged : {false, true}) {
        SCOPED_TRACE(damaged ? "a damaged copy" : "a sound copy");
        ASSERT_TRUE(ReplaceFile(PreviousStatusPath(), StatusKeeping({End(damaged ? 9 : 5, "V", 2, "D"), "", "", ""})));
        EXPECT_EQ(RestorePreviousStatus().has_value(), !damaged);
    }
}

}  // namespace
}  // namespace kaq::link::test
