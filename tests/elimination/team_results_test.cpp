/*
 * Plays team matches to their end and checks what closing them leaves on disk and in memory.
 * MakeFinal gets a fixed time, so the file names it builds can be compared exactly. The results
 * file is compared with stored fixtures for a forfeited relay and a best of nine. The other tests
 * cover names that are already taken and a folder that cannot be written, where the match has to
 * stay open.
 */
#include <QFile>

#include "core/state_file.h"
#include "elimination/team_results.h"
#include "engine/status_files.h"
#include "engine/time_defaults.h"
#include "team_fixture.h"

namespace kaq::elimination::test {
namespace {

const QDateTime kNow(QDate(2024, 3, 2), QTime(14, 5));
const QString kFile = QStringLiteral("Strip_3_2024-03-02_14-05_Team_Results.csv");

// A missing fixture comes back as a text that names it, so the comparison fails with the reason in
// its message. KAQ_FIXTURES must point at the fixture folder.
QByteArray Golden(const char* name) {
    QFile file(qEnvironmentVariable("KAQ_FIXTURES") + "/elimination/" + name);
    if (!file.open(QIODevice::ReadOnly)) return "missing fixture " + QByteArray(name);
    return file.readAll();
}

// "not written" keeps an absent file apart from an empty one, a difference the archive test relies
// on.
QByteArray Written(const QString& name = kFile) {
    QFile file(DataFolderPath() + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("not written");
}

class Results : public TeamTest {
public:
    void SetUp() override {
        TeamTest::SetUp();
        engine::Defaults().StripName = QStringLiteral(" 3 ");
    }
};

TEST(TeamResultsName, StripTrimmedAndStamped) {
    EXPECT_EQ(TeamResultsFileName(" 3 ", kNow), kFile);
    EXPECT_EQ(TeamResultsFileName("A/B", kNow), "Strip_A_B_2024-03-02_14-05_Team_Results.csv");
}

TEST_F(Results, RelayWithABlackCardForfeit) {
    // The quotes inside the first name bring the quoting of the CSV fields into the comparison.
    Start(Format::Relay, {"A1 \"Ace\" Ada", "A2 Bea", "A3 Cy", "B4 Dov", "B5 Eli", "B6 Fay", "A7 Gus", "B8 Hal"});
    Fence(5, 3);
    Fence(8, 10);
    prompter.answers = {1, 2};  // team B's member 4 withdrawn, the reserve takes over
    match.Withdraw(Team::B);
    Fence(15, 12);
    Fence(17, 20);
    prompter.answers = {1, 1};  // team B's member 5 removed with a black card: the team forfeits
    match.Withdraw(Team::B);
    ASSERT_TRUE(match.MakeFinal(kNow));
    EXPECT_EQ(Written(), Golden("relay_forfeit.csv"));
}

TEST_F(Results, BestOf9WithTheWinColumns) {
    Start(Format::BestOf9);
    // The left side wins bouts 1, 3, 4, 6 and 7. That fifth win ends the match after seven bouts,
    // and the bout number jumps to 10.
    const std::pair<int, int> bouts[] = {{5, 2}, {1, 5}, {5, 3}, {5, 4}, {0, 5}, {5, 1}, {5, 0}};
    for (auto [left, right] : bouts) Fence(left, right);
    ASSERT_EQ(Bout(), 10);
    ASSERT_TRUE(match.MakeFinal(kNow));
    EXPECT_EQ(Written(), Golden("best_of_9.csv"));
}

TEST_F(Results, MakeFinalEndsTheMatchAndArchivesUnderANewName) {
    Start();
    for (int k = 1; k <= 9; ++k) Fence(5 * k, 5 * k - 2);
    ASSERT_TRUE(engine::SaveStatus("status"));
    // Takes the archive's first-choice name, so the new archive has to move on to the one ending
    // in _2 and leave these bytes alone.
    QFile old(DataFolderPath() + "TeamData_2024-03-02_14-05.kaqs");
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an earlier match");
    old.close();
    // Opening for writing creates the file, and the temporary closes it at once. It stays empty,
    // so the check for "" below shows that it was neither filled nor removed.
    QFile(DataFolderPath() + kFile).open(QIODevice::WriteOnly);  // an earlier results file
    ASSERT_TRUE(match.MakeFinal(kNow));
    // The next status holds the strip and no match: a restart is not a first start.
    const auto next = ReadWholeFile(StateFilePath("status"));
    ASSERT_TRUE(next.has_value()) << "no status after the archive";
    const auto status = DecodeStatusFile(*next);
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(status->Record.StripName.trimmed(), "3");
    EXPECT_EQ(status->Record.CompetitionMode, CompetitionMode::SingleBout);
    EXPECT_TRUE(QFile::exists(DataFolderPath() + "TeamData_2024-03-02_14-05_2.kaqs"));
    EXPECT_EQ(Written("TeamData_2024-03-02_14-05.kaqs"), "an earlier match");
    EXPECT_EQ(Written(), "");
    EXPECT_TRUE(Written("Strip_3_2024-03-02_14-05_Team_Results_2.csv").startsWith("\"Team Format:\",\"Relay\"\r\n"));
    EXPECT_EQ(Competition().CompetitionMode, CompetitionMode::SingleBout);
    EXPECT_EQ(Competition().FencerCount, 0);
    // Clear All under the team format, still chosen, leaves the next match its first relay.
    EXPECT_EQ(Competition().TeamBout, 1);
    EXPECT_EQ(Record(1).BoutNumber, 0);
    EXPECT_FALSE(M().Visible);
    EXPECT_FALSE(M().FinalizeEnabled);
}

TEST_F(Results, FailedWriteKeepsTheMatchOpen) {
    Start();
    for (int k = 1; k <= 9; ++k) Fence(5 * k, 5 * k - 2);
    const auto records = CompetitionData().Team.TeamBouts;
    // The data folder is not a folder: nothing can be written into it.
    const QString folder = DataFolderPath().chopped(1);
    // The folder has to go before a file can take its name, and the path lost its last character
    // so that it no longer ends in a separator.
    QDir(folder).removeRecursively();
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The result is kept and the folder put back before the checks, because a failed ASSERT leaves
    // the test at once and would skip the repair.
    const bool written = match.MakeFinal(kNow);
    QFile::remove(folder);
    QDir().mkpath(folder);
    EXPECT_FALSE(written);
    ASSERT_EQ(prompter.asked.size(), 1u);
    EXPECT_TRUE(prompter.asked[0].startsWith("Make Final: The team results could not be written"));
    EXPECT_EQ(Competition().CompetitionMode, CompetitionMode::Team);
    EXPECT_EQ(Bout(), 10);
    EXPECT_TRUE(CompetitionData().Team.TeamBouts == records);
    EXPECT_TRUE(M().FinalizeEnabled);
}

}  // namespace
}  // namespace kaq::elimination::test
