/*
 * Checks how a reserve comes into a team, by substitution or by withdrawal of the fencer who is
 * up, and how a one-bout substitution is taken back. Most tests bring a relay to bout 2, the pair
 * 5-1, act on the match and compare three places that must agree: the sheet's model, the
 * competition's fencer records and the numbers on the board. A fencer number is a place in the
 * team, so an exchange moves the records and leaves the board's numbers alone. Where a tournament
 * link is installed, it logs its calls in order.
 */
#include <QCoreApplication>
#include <QFile>
#include <functional>

#include "core/provider.h"
#include "core/tournament_link.h"
#include "team_fixture.h"

namespace kaq::elimination::test {
namespace {

// A link that is on and fencing and writes each report into calls. The protocol flag is the test's
// to set, and calls keeps the order in which the reports arrived.
class LinkOn final : public TournamentLink {
public:
    bool protocol = false;
    std::vector<QString> calls;
    bool On() override { return true; }
    bool ProtocolOn() override { return protocol; }
    LinkState State() override { return LinkState::Fencing; }
    void SendInfo(char kind) override { calls.push_back(QStringLiteral("Info ") + QLatin1Char(kind)); }
    void BoutChanged(ChangeSender, LinkReport) override {
        SendInfo('F');
        // Runs inside the report, after its entry is logged, so a test can see the state of the
        // match at that very moment.
        if (onInfo) onInfo();
    }
    void SyncToMatch(int index) override { calls.push_back(QStringLiteral("Sync %1").arg(index)); }
    std::function<void()> onInfo;  // what the test looks at as the report is asked for
};

// Relay bout 2 ("5-1") is up.
class Subs : public TeamTest {
public:
    void AtBoutTwo(bool swapped = false) {
        Start();
        if (swapped) match.SwitchTeamSides();
        // Fence takes the left score first. The numbers are turned with the sides, so team B leads
        // 5 to 3 in both cases.
        Fence(swapped ? 3 : 5, swapped ? 5 : 3);
        ASSERT_EQ(Bout(), 2);
    }
    static QString FencerName(int number) { return Competition().Fencers[number - 1].DisplayName; }
    // Lists the names in record order, so comparing two lists shows whether an exchange has moved
    // a record.
    static QStringList FencerNames() {
        QStringList names;
        for (const FencerRecord& f : Competition().Fencers) names << f.DisplayName;
        return names;
    }
};

TEST_F(Subs, ReserveTakesTheCurrentMembersPlace) {
    struct Case {
        Team team;
        bool swapped;
        // Member 5 is the second of team B's 4 to 6, hence box 1; member 1 is team A's first,
        // hence box 0.
        int box;
        QString reserve, member;
        std::pair<int, int> shown;  // right, left
    };
    const Case cases[] = {
        {Team::B, false, 1, "B8 Hal", "B5 Eli", {1, 5}},
        {Team::A, false, 0, "A7 Gus", "A1 Ada", {1, 5}},
        {Team::B, true, 1, "B8 Hal", "B5 Eli", {5, 1}},
        {Team::A, true, 0, "A7 Gus", "A1 Ada", {5, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.team == Team::A ? "A" : "B") << c.swapped);
        SetUp();
        AtBoutTwo(c.swapped);
        match.Substitute(c.team);
        const auto& names = c.team == Team::A ? M().NameA : M().NameB;
        EXPECT_EQ(names[c.box], c.reserve);
        EXPECT_EQ(names[3], c.member);
        EXPECT_EQ(c.team == Team::A ? M().TeamAUp : M().TeamBUp, c.reserve);
        // The sheet's names and the competition's records are separate copies, so the exchange has
        // to reach both.
        EXPECT_EQ(FencerName(FencerOfBox(c.team, c.box)), c.reserve);
        EXPECT_EQ(FencerName(FencerOfBox(c.team, 3)), c.member);
        // The board still shows 1 and 5. The reserve appears because he now stands in the record
        // with that number.
        EXPECT_EQ(Shown(), c.shown);
        // Shown gives right, then left. Team A is on the right until the sides are swapped, and
        // team B is the opposite.
        EXPECT_EQ(FencerName(c.team == Team::A ? (c.swapped ? Shown().second : Shown().first)
                                               : (c.swapped ? Shown().first : Shown().second)),
                  c.reserve);
        EXPECT_TRUE(c.team == Team::A ? S().TeamASubstituted : S().TeamBSubstituted);
    }
}

TEST_F(Subs, SubstitutingTwiceIsTheIdentity) {
    AtBoutTwo();
    const auto nameB = M().NameB;
    const QStringList fencers = FencerNames();
    match.Substitute(Team::B);
    // The second call finds the first fencer in the reserve box and brings him back, which also
    // clears the substituted flag.
    match.Substitute(Team::B);
    EXPECT_EQ(M().NameB, nameB);
    EXPECT_EQ(M().TeamBUp, "B5 Eli");
    EXPECT_EQ(FencerNames(), fencers);
    EXPECT_FALSE(S().TeamBSubstituted);
    EXPECT_TRUE(M().SubBEnabled);
}

TEST_F(Subs, OneBoutSubstitutionIsReversedByTheNextBout) {
    AtBoutTwo();
    match.SetNoLimitSubs(false);
    match.Substitute(Team::A);
    // With one-bout substitutions the button goes grey once the reserve is in, and it returns with
    // the next bout.
    EXPECT_FALSE(M().SubAEnabled);
    // The bout reset: the sheet comes up, the substitution is taken back, the reset returns.
    engine::Bout().ScoreLeft = 5;
    engine::Bout().ScoreRight = 10;
    match.ShowSheetForRelay();
    match.ReverseSubstitution(Team::A);
    // Nothing has been taken back yet: the work waits for the event loop, so the flag must still
    // be set here.
    EXPECT_TRUE(S().TeamASubstituted);
    QCoreApplication::processEvents();
    // Bout 2 has to be recorded before the names are exchanged back, or the record would name A1
    // Ada instead of the reserve who fenced it.
    EXPECT_EQ(Record(2).FencerNameA, "A7 Gus");
    EXPECT_EQ(Record(2).FencerA, 0);
    EXPECT_FALSE(S().TeamASubstituted);
    EXPECT_EQ(M().NameA[0], "A1 Ada");
    EXPECT_EQ(M().NameA[3], "A7 Gus");
    EXPECT_EQ(FencerName(1), "A1 Ada");
    EXPECT_EQ(Bout(), 3);
    EXPECT_EQ(M().TeamAUp, "A2 Bea");
    EXPECT_TRUE(M().SubAEnabled);
}

TEST_F(Subs, ButtonAvailabilityFollowsReserveLimitAndBout) {
    struct Case {
        bool reserve, noLimit, substituted;
        int bout;
        // Matters at bout 9: the two cases there differ only in this value, and the check leaves
        // the button as it found it.
        bool before;  // the button's state before the check
        bool enabled, visible;
    };
    const Case cases[] = {
        {false, true, false, 3, true, false, false},  {true, true, true, 3, false, true, true},
        {true, true, false, 9, false, false, true},   {true, true, false, 9, true, true, true},
        {true, false, true, 3, true, false, true},    {true, false, false, 3, false, true, true},
        {true, false, false, 10, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.reserve << c.noLimit << c.substituted << c.bout << c.before);
        // A team has a reserve when its fourth box holds a name; without one the button is
        // disabled and the reserve hidden, even with unlimited substitutions.
        match.Model().NameA[3] = c.reserve ? "A7 Gus" : "";
        match.Model().NoLimitSubs = c.noLimit;
        match.State().TeamASubstituted = c.substituted;
        match.Model().SubAEnabled = c.before;
        Competition().TeamBout = c.bout;
        match.CheckSubEnabled();
        EXPECT_EQ(M().SubAEnabled, c.enabled);
        EXPECT_EQ(M().ReserveAVisible, c.visible);
    }
}

TEST_F(Subs, EmptyReserveCannotComeIn) {
    Start(Format::Relay, {"A1 Ada", "A2 Bea", "A3 Cy", "B4 Dov", "B5 Eli", "B6 Fay", "A7 Gus", ""});
    EXPECT_FALSE(M().SubBEnabled);
    EXPECT_FALSE(M().ReserveBVisible);
    const auto names = M().NameB;
    match.Substitute(Team::B);
    EXPECT_EQ(M().NameB, names);
    EXPECT_FALSE(S().TeamBSubstituted);
}

TEST_F(Subs, WithSwitchedNumbersTheRightMemberAndReserveExchange) {
    AtBoutTwo();
    match.SwitchTeamNumbers();
    match.Activate();
    // The names are read after the switch because the turned numbers bring other fencers up than
    // the 5-1 of AtBoutTwo did.
    const QString upA = M().TeamAUp;
    const QString upB = M().TeamBUp;
    match.Substitute(Team::A);
    EXPECT_EQ(M().TeamAUp, "A7 Gus");
    EXPECT_EQ(M().NameA[3], upA);
    match.Substitute(Team::B);
    EXPECT_EQ(M().TeamBUp, "B8 Hal");
    EXPECT_EQ(M().NameB[3], upB);
    // Fencer numbers 7 and 8 remain team A's and team B's reserve places, although the members'
    // numbers have changed teams.
    EXPECT_EQ(FencerName(7), upA);
    EXPECT_EQ(FencerName(8), upB);
}

TEST_F(Subs, WithACustomOrderTheMemberOfThePairIsExchanged) {
    // The file has to be complete before Start, which reads the order. In the built-in order bout
    // 2 is 5-1, so an exchange that ignored the file would move A1 Ada and not A2 Bea.
    QFile file(DataFolderPath() + "CustomTeamOrder.kaq");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("4-1,5-2,6-3,4-2,5-3,6-1,4-3,5-1,6-2");  // bout 2: member 5 against member 2
    file.close();
    Start();
    Fence(5, 2);
    match.Substitute(Team::A);
    match.Substitute(Team::B);
    EXPECT_EQ(M().NameA[1], "A7 Gus");
    EXPECT_EQ(M().NameA[3], "A2 Bea");
    EXPECT_EQ(M().NameB[1], "B8 Hal");
    EXPECT_EQ(M().NameB[3], "B5 Eli");
    EXPECT_EQ(FencerName(2), "A7 Gus");
    EXPECT_EQ(FencerName(5), "B8 Hal");
    EXPECT_EQ(Shown(), std::make_pair(2, 5));
}

TEST_F(Subs, WithdrawalAnswersDecideReserveOrForfeit) {
    struct Case {
        const char* name;
        bool link;
        // The first answer is for the removal and the second for the black card, with 1 for yes
        // and 2 for no. Declining the removal ends the questions.
        std::deque<int> answers;
        // Without the link only a black card forfeits the match. With it, a withdrawal forfeits
        // even when the card is declined.
        bool withdrawn, blackCard, forfeited;
        std::vector<QString> titles;
    };
    const Case cases[] = {
        {"no", false, {2}, false, false, false, {"Remove"}},
        {"reserve takes over", false, {1, 2}, true, false, false, {"Remove", "Issue Black Card?"}},
        {"black card", false, {1, 1}, true, true, true, {"Remove", "Issue Black Card?"}},
        {"link: forfeit", true, {1, 2}, true, false, true, {"Remove?", "Issue Black Card?"}},
        {"link: no", true, {2}, false, false, false, {"Remove?"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        LinkOn link;
        // Installs the link only for the cases that ask for it. Declared after link, it is
        // destroyed first, so the provider never outlives the object it points to.
        std::optional<ScopedProvider<TournamentLink>> scoped;
        if (c.link) scoped.emplace(&link);
        AtBoutTwo();
        const int count = Competition().FencerCount;
        prompter.answers = c.answers;
        match.Withdraw(Team::B);
        std::vector<QString> titles;
        // Keeps the part before the first colon, the prompt's title, so the wording of the
        // question is left out of the comparison.
        for (const QString& q : prompter.asked) titles.push_back(q.section(':', 0, 0));
        EXPECT_EQ(titles, c.titles);
        // The member's record, wherever it now stands.
        const FencerRecord* member = nullptr;
        // The withdrawal may have moved the record to another place, so it is looked up by name
        // and not by number 5.
        for (const FencerRecord& f : Competition().Fencers)
            if (f.DisplayName == "B5 Eli") member = &f;
        ASSERT_NE(member, nullptr);
        EXPECT_EQ(member->Withdrawn, c.withdrawn ? -1 : 0);
        EXPECT_EQ(member->BlackCard, c.blackCard ? -1 : 0);
        EXPECT_EQ(S().TeamBForfeited, c.forfeited);
        if (c.forfeited) {
            // A forfeit ends the match at once: the bout number jumps from 2 to 10 and the board
            // shows no fencers.
            EXPECT_EQ(Bout(), 10);
            EXPECT_EQ(M().TeamAUp, "Winners");
            EXPECT_EQ(Shown(), std::make_pair(0, 0));
            EXPECT_TRUE(M().FinalizeEnabled);
        } else if (c.withdrawn) {
            EXPECT_EQ(Bout(), 2);
            EXPECT_EQ(M().TeamBUp, "B8 Hal");
            EXPECT_EQ(M().NameB[1], "B8 Hal");
            // The withdrawn fencer does not become the reserve: the fourth box is emptied, which
            // also leaves team B nobody to substitute.
            EXPECT_EQ(M().NameB[3], "");
            EXPECT_EQ(FencerName(5), "B8 Hal");
            EXPECT_EQ(Competition().FencerCount, count - 1);
            EXPECT_FALSE(M().SubBEnabled);
            EXPECT_FALSE(M().ReserveBVisible);
            EXPECT_EQ(Shown(), std::make_pair(1, 5));
        } else {
            EXPECT_EQ(M().TeamBUp, "B5 Eli");
            EXPECT_EQ(Competition().FencerCount, count);
        }
        if (c.link) {
            EXPECT_EQ(link.calls, c.withdrawn ? std::vector<QString>{"Info E"} : std::vector<QString>{});
        }
    }
}

TEST_F(Subs, WithdrawalWithSwitchedNumbersUsesTheTeamsOwnReserve) {
    AtBoutTwo();
    match.SwitchTeamNumbers();
    match.Activate();
    const QString upA = M().TeamAUp;
    prompter.answers = {1, 2};
    match.Withdraw(Team::A);
    // Team A now carries the numbers 4 to 6, which are team B's by default. Its own A7 Gus must
    // still come in, and team B's reserve must stay where he is.
    EXPECT_EQ(M().TeamAUp, "A7 Gus");
    EXPECT_EQ(M().NameA[3], "");
    EXPECT_EQ(M().NameB[3], "B8 Hal");
    EXPECT_EQ(FencerName(7), upA);
    EXPECT_EQ(Competition().Fencers[6].Withdrawn, -1);
}

// Under the Cyrano protocol a substitution is reported at once, with the sheet already answering
// that the team has its reserve in (the link's report marks him from that answer); the link's
// records of the relays are the link's, and the sheet leaves them as they are.
TEST_F(Subs, WithTheLinkOnTheSubstitutionIsReportedWithTheReserveIn) {
    for (const Team team : {Team::A, Team::B}) {
        SCOPED_TRACE(team == Team::A ? "A" : "B");
        SetUp();
        AtBoutTwo();
        LinkOn link;
        link.protocol = true;
        // Logs both substituted flags at the moment of the report. A flag set only afterwards
        // would show here as 0.
        link.onInfo = [&] {
            link.calls.push_back(
                QStringLiteral("in A %1 B %2").arg(match.State().TeamASubstituted).arg(match.State().TeamBSubstituted));
        };
        ScopedProvider<TournamentLink> installed(&link);
        auto& matches = CompetitionData().CyranoMatches;
        matches.resize(9);
        // Gives each field of relay 2, which is index 1, its own text, so that two exchanged
        // entries would show in the comparison.
        for (std::size_t i = 0; i < matches[1].RightFencer.size(); ++i) {
            matches[1].RightFencer[i] = QStringLiteral("r%1").arg(i);
            matches[1].LeftFencer[i] = QStringLiteral("l%1").arg(i);
        }
        const std::vector<CyranoRecord> before = matches;
        match.Substitute(team);
        EXPECT_EQ(matches, before);
        const QString in = team == Team::A ? QStringLiteral("in A 1 B 0") : QStringLiteral("in A 0 B 1");
        // Exactly one report is expected, followed by the state seen during it, with the flag set
        // for the substituting team alone.
        EXPECT_EQ(link.calls, (std::vector<QString>{"Info F", in}));
    }
}

TEST_F(Subs, NothingToSubstituteOrWithdrawOutsideABout) {
    Start();
    Competition().TeamBout = 10;
    // Each call is stopped by its own missing piece: Substitute has no pair to take a member from,
    // and Withdraw has nobody up for team A, so it returns before asking.
    match.Model().RoundPair.clear();
    const QStringList fencers = FencerNames();
    match.Substitute(Team::A);
    match.State().TeamAUp = 0;
    match.Withdraw(Team::A);
    EXPECT_EQ(FencerNames(), fencers);
    EXPECT_TRUE(prompter.asked.empty());
}

}  // namespace
}  // namespace kaq::elimination::test
