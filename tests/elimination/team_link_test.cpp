// What the team sheet tells the tournament link at Back and Make Final.
#include "engine/status_files.h"
#include "team_fixture.h"

namespace kaq::elimination::test {
namespace {

TEST_F(TeamTest, BackStepsTheLinkBackWithinItsMatchList) {
    struct Case {
        bool protocol;
        int bout;
        std::vector<QString> calls;
    };
    // Without the protocol the expected index is the bout before, counted from zero: bout 3 goes
    // back to bout 2, index 1. Bout 1 has none before it, and bout 12 would give index 10, past
    // the nine matches, so neither makes a call.
    const Case cases[] = {
        {false, 1, {}}, {false, 2, {"Sync 0"}}, {false, 3, {"Sync 1"}}, {false, 12, {}}, {true, 1, {"StepBack"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.protocol << " " << c.bout);
        SetUp();
        RecordingLink link;
        link.protocol = c.protocol;
        ScopedProvider<TournamentLink> installed(&link);
        CompetitionData().CyranoMatches.resize(9);
        Competition().TeamBout = c.bout;
        match.Back();
        EXPECT_EQ(link.calls, c.calls);
        EXPECT_TRUE(engine::UndoScoresheet().UndoPending);
    }
}

TEST_F(TeamTest, MakeFinalSendsTheLastReportBeforeWaiting) {
    Start();
    // The link goes in only after the ninth bout, so its calls hold nothing but what MakeFinal
    // sends.
    for (int k = 1; k <= 9; ++k) Fence(5 * k, 5 * k - 1);
    RecordingLink link;
    ScopedProvider<TournamentLink> installed(&link);
    ASSERT_TRUE(match.MakeFinal(QDateTime(QDate(2024, 3, 2), QTime(14, 5))));
    EXPECT_EQ(link.calls, (std::vector<QString>{"Info F", "Await", "EndLog"}));
}

}  // namespace
}  // namespace kaq::elimination::test
