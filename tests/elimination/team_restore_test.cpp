#include <optional>
#include <string>

#include "core/status_record.h"
#include "elimination/team_mode_sheet.h"
#include "team_fixture.h"

namespace kaq::elimination::test {
namespace {

// What the sheet and the board show of the bout that is up.
struct Shows {
    int bout;
    QString pair, upA, upB, nextA, nextB;
    std::array<QString, 4> nameA, nameB;
    std::pair<QString, QString> board;  // right, left
    bool operator==(const Shows&) const = default;
    friend void PrintTo(const Shows& s, std::ostream* os) {
        *os << s.bout << " " << s.pair.toStdString() << " up " << s.upA.toStdString() << "/" << s.upB.toStdString()
            << " next " << s.nextA.toStdString() << "/" << s.nextB.toStdString() << " A:";
        for (const QString& n : s.nameA) *os << n.toStdString() << ",";
        *os << " B:";
        for (const QString& n : s.nameB) *os << n.toStdString() << ",";
        *os << " board " << s.board.first.toStdString() << "/" << s.board.second.toStdString();
    }
};

class Restore : public TeamTest {
public:
    Shows Now() const {
        const auto [right, left] = Shown();
        auto name = [](int n) { return n >= 1 ? Competition().Fencers[n - 1].DisplayName : QString(); };
        return {Bout(),      M().RoundPair, M().TeamAUp,
                M().TeamBUp, M().TeamANext, M().TeamBNext,
                M().NameA,   M().NameB,     {name(right), name(left)}};
    }
    // A fresh relay match through its first three bouts, then its sides swapped and its team
    // numbers switched as asked: bout 4 is up.
    void FencedToBoutFour(bool swapped, bool switched) {
        SetUp();
        Start();
        Fence(5, 2);
        Fence(8, 10);
        Fence(15, 11);
        if (swapped) match.SwitchTeamSides();
        if (switched) match.SwitchTeamNumbers();
    }
    // The status as the engine saves it, through the file codec, restored into a fresh match as
    // the start-up does: the team sheet takes its tables from the file, under the tournament
    // link's protocol when the link saved it so.
    void SaveAndRestart(bool protocol = false) {
        StatusFileContent content;
        content.Record.CompetitionMode = CompetitionMode::Team;
        content.Record.CyranoProtocolOn = protocol;
        content.Record.TeamBout = static_cast<std::int16_t>(Bout());
        content.Record.FencerCount = static_cast<std::int16_t>(Competition().FencerCount);
        match.CaptureStatus(content.Record);
        content.Fencers = Competition().Fencers;
        content.Team = CompetitionData().Team;
        content.CyranoMatches = CompetitionData().CyranoMatches;
        const auto read = DecodeStatusFile(EncodeStatusFile(content));
        ASSERT_TRUE(read);
        const StatusRecord& s = read->Record;

        SetUp();
        Competition().CompetitionMode = CompetitionMode::Team;
        Competition().TeamBout = s.TeamBout;
        Competition().FencerCount = s.FencerCount;
        Competition().Fencers = read->Fencers;
        CompetitionData().CyranoMatches = read->CyranoMatches;
        SavedStatus() = s;
        TeamModeSheet().TakeRestoredTables(*read);
        settings::TheFormat().Select(settings::FormatOption::Team);
        settings::TheFormat().Select(settings::FormatOption::Relay);
        match.RestoreStatus(s);
        MainModule().RestoringStatus = true;
        match.SetUpRestored();
    }
};

TEST_F(Restore, RestartShowsTheSamePairAndGoesOn) {
    struct Case {
        const char* name;
        bool swapped, switched, substituted;
    };
    const Case cases[] = {
        {"standard", false, false, false},
        {"sides swapped", true, false, false},
        {"numbers switched", false, true, false},
        {"both, and a substitution", true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FencedToBoutFour(c.swapped, c.switched);
        match.Activate();
        if (c.substituted) match.Substitute(Team::B);
        const Shows before = Now();
        const auto records = CompetitionData().Team.TeamBouts;
        ASSERT_EQ(before.bout, 4);

        SaveAndRestart();
        EXPECT_EQ(Now(), before);
        EXPECT_EQ(S().TeamSidesSwapped, c.swapped);
        EXPECT_EQ(S().TeamNumbersSwitched, c.switched);
        EXPECT_EQ(S().TeamBSubstituted, c.substituted);
        EXPECT_EQ(M().FrameALeft, c.swapped);
        EXPECT_FALSE(MainModule().RestoringStatus);
        EXPECT_TRUE(CompetitionData().Team.TeamBouts == records);
        for (int k = 0; k < 3; ++k) EXPECT_EQ(List()[k], "---");

        // Bout 4 ends at 20 for team A and is recorded with the fencers who were up.
        if (c.swapped)
            Fence(20, 14);
        else
            Fence(14, 20);
        EXPECT_EQ(Record(4).FencerNameA, before.upA);
        EXPECT_EQ(Record(4).FencerNameB, before.upB);
        EXPECT_EQ(Record(4).WonA, -1);
        EXPECT_EQ(Bout(), 5);
        EXPECT_EQ(List()[3], "---");
    }
}

// With the tournament link on, a restart comes back on the relay the strip was fencing, and a
// link that steps the server through the match brings it to that relay.
TEST_F(Restore, WithTheLinkOnARestartComesBackOnTheRelayItWasFencing) {
    for (const bool protocol : {false, true}) {
        SCOPED_TRACE(protocol ? "one relay at a time" : "the whole match");
        SetUp();
        Start();
        CompetitionData().CyranoMatches.resize(kRelayBouts);
        Fence(5, 2);
        Fence(8, 10);
        Fence(15, 11);
        const Shows before = Now();
        ASSERT_EQ(before.bout, 4);

        RecordingLink link;
        link.protocol = protocol;
        link.state = LinkState::Active;
        ScopedProvider<TournamentLink> installed(&link);
        SaveAndRestart();
        EXPECT_EQ(Now(), before);
        EXPECT_EQ(link.calls, protocol ? std::vector<QString>{} : std::vector<QString>{"Sync 3"});
        if (protocol) continue;

        // Relay 4 ends and the server is stepped to relay 5.
        link.calls.clear();
        Fence(14, 20);
        EXPECT_EQ(Record(4).WonA, -1);
        EXPECT_EQ(Bout(), 5);
        EXPECT_EQ(link.calls, std::vector<QString>{"Sync 4"});
    }
}

// Under the tournament link's protocol the relay list comes back as the standard order, each
// pair turned as the sides and numbers were turned (one of them turns it, both leave it); without
// it, as it was saved, the fenced bouts marked. Either way the pair up is the one that was up.
TEST_F(Restore, ARestoredRelayListIsTurnedAsTheSidesAndNumbersWere) {
    const struct {
        const char* name;
        bool swapped, switched;
        const char* first;   // the first pair under the protocol
        const char* fourth;  // the pair up, bout 4
    } cases[] = {
        {"standard", false, false, "6-3", "6-1"},
        {"sides swapped", true, false, "3-6", "1-6"},
        {"numbers switched", false, true, "3-6", "1-6"},
        {"both", true, true, "6-3", "6-1"},
    };
    for (const auto& c : cases) {
        for (const bool protocol : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (protocol ? ", under the protocol" : ", without the protocol"));
            FencedToBoutFour(c.swapped, c.switched);
            const Shows before = Now();
            ASSERT_EQ(before.bout, 4);
            ASSERT_EQ(List()[3], c.fourth);

            RecordingLink link;
            link.protocol = true;
            link.state = LinkState::Active;
            std::optional<ScopedProvider<TournamentLink>> installed;
            if (protocol) installed.emplace(&link);
            SaveAndRestart(protocol);
            EXPECT_EQ(Now(), before);
            EXPECT_EQ(List()[3], c.fourth);
            EXPECT_EQ(List()[0], protocol ? c.first : "---");
        }
    }
}

TEST_F(Restore, DamagedRecordNeverAddressesABoxOutsideTheTeam) {
    // A pair and numbering that do not fit each other, as a damaged or foreign file may hold.
    Start();
    Fence(5, 2);
    StatusRecord s;
    match.CaptureStatus(s);
    s.Reserved1 = 7;
    CompetitionData().Team.RelayOrder = {"---", "9-1", "1-2", "", "x", "6-3", "6-3", "6-3", "6-3"};
    match.RestoreStatus(s);
    MainModule().RestoringStatus = true;
    match.SetUpRestored();
    EXPECT_EQ(M().TeamAUp, "");
    EXPECT_EQ(M().TeamBUp, "");
    match.Substitute(Team::A);
    prompter.answers = {1, 1};
    match.Withdraw(Team::B);
    EXPECT_TRUE(prompter.asked.empty());
    EXPECT_EQ(Competition().Fencers[6].DisplayName, "A7 Gus");
}

}  // namespace
}  // namespace kaq::elimination::test
