// The end of a DE: the results file byte for byte against golden files, Make Final's order
// (results first, then the archive), a cancelled or failed write, and Finish Round's archive.
#include <QFile>
#include <QTemporaryDir>

#include "core/double_strip.h"
#include "core/state_file.h"
#include "core/tournament_link.h"
#include "de_fixture.h"
#include "engine/status_files.h"
#include "engine/time_defaults.h"

namespace kaq::elimination::test {
namespace {

// Fixed time handed to the tableau as its clock. The file names tested below carry it to the
// minute only, as 2024-03-02_14-05; the 31 seconds are dropped.
const QDateTime kAt(QDate(2024, 3, 2), QTime(14, 5, 31));

// Fixture with a fixed clock and a file chooser that answers without a window. Tests steer Make
// Final through `chosen`, then compare the bytes written there with a golden file.
class DeResultsTest : public DeTest {
protected:
    QTemporaryDir out;
    QString chosen;

    void SetUp() override {
        DeTest::SetUp();
        // The blanks around the name are deliberate: the proposed file name must hold B2 without
        // them.
        engine::Defaults().StripName = " B2 ";
        chosen = out.filePath("results.csv");
        de->SetClock([] { return kAt; });
        // The lambda reads `chosen` when it is called, not now, so a test can change the answer
        // after SetUp. The names recorded also show whether a file was asked for at all.
        de->SetFileChooser([this](const QString& proposed) {
            proposedNames.push_back(proposed);
            return chosen;
        });
    }
    std::vector<QString> proposedNames;

    static QByteArray Golden(const char* name) {
        // KAQ_FIXTURES must point at the fixtures folder. A golden file that can't be opened gives
        // a different text from the one Written() gives, so two absent files don't compare as
        // equal.
        QFile file(qEnvironmentVariable("KAQ_FIXTURES") + "/elimination/" + name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing golden>");
    }
    QByteArray Written() const {
        QFile file(chosen);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    // A best-of-3 bout on the board ends with these matches (left-right, priority mark).
    void FenceMatches(const MatchTable& matches) {
        // The board gets the match table and the wins counted from it, and the bout then ends with
        // the wins as its score: 5-3, 2-5 and 4-4 with mark 1 end as Fence(1, 2).
        auto& bout = engine::Bout();
        bout.BestOf3Scores = matches;
        int left = 0;
        int right = 0;
        for (const auto& m : matches) {
            // A tied match goes by its mark, -1 for left and 1 for right. An unfenced 0-0 with
            // mark 0 counts for neither side.
            if (m[0] > m[1] || (m[0] == m[1] && m[2] == -1)) ++left;
            if (m[1] > m[0] || (m[0] == m[1] && m[2] == 1)) ++right;
        }
        bout.BestOf3WinsLeft = left;
        bout.BestOf3WinsRight = right;
        Fence(left, right);
    }
};

TEST_F(DeResultsTest, TwelveFencersWriteTheRoundOf16ThenTheFinals) {
    QStringList names = kNames;
    // Seed 3's name holds quotation marks and accented letters, so the byte comparison also covers
    // how the file quotes and encodes them.
    names[2] = QString::fromUtf8("CL\u00c9MENT \"Cl\u00e9o\"");
    Start(12, BoutType::DeThreePeriods, names);
    // Twelve fencers leave seeds 1 to 4 without an opponent, so only bouts 2, 3, 6 and 7 of this
    // round are fenced.
    Fence(15, 9);   // bout 2: 8 over 9
    Fence(14, 15);  // bout 3: 5 over 12
    Fence(15, 13);  // bout 6: 6 over 11
    // Bout 7: seed 10 is taken out with a black card at 4-6.
    engine::Bout().ScoreLeft = 4;
    engine::Bout().ScoreRight = 6;
    de->Activate(16);
    prompter.answers = {1, 1};
    // Places run two to a bout, so place 13 of the first column is the second fencer of bout 7.
    // The second prompt answer sets the kind of withdrawal: 1 here for the black card, 2 further
    // down for none.
    de->Withdraw(16, {0, 13});
    // Nine is one past the eight bouts of the round: the withdrawal settled bout 7 and bout 8 is a
    // bye.
    ASSERT_EQ(Counts().DE16BoutNumber, 9);
    de->FinishRound();
    // The notes on these bouts name the right-hand fencer first, while Fence takes the left score
    // first. So 15-7 sends seed 8 on, and 5-15 sends seed 5 on.
    Fence(15, 7);  // 1 v 8
    Fence(5, 15);  // 5 v 4
    // 3 v 6: seed 6 withdraws without a black card.
    de->Activate(8);
    prompter.answers = {1, 2};
    de->Withdraw(8, {0, 5});
    Fence(11, 15);  // 7 v 2
    Fence(15, 8);   // 8 v 5: 5 goes on
    Fence(15, 12);  // 3 v 7: 7 goes on
    Fence(13, 15);  // 5 v 7: 5 wins
    ASSERT_EQ(Counts().DE8BoutNumber, 8);
    // Column 3 holds the winner of the final. Names count from 0, so index 4 is seed 5.
    EXPECT_EQ(Name(8, 3, 0), kNames[4]);

    ASSERT_TRUE(de->MakeFinal());
    EXPECT_EQ(proposedNames, std::vector<QString>{"Strip_B2_2024-03-02_14-05_DE_Results.csv"});
    EXPECT_EQ(Written(), Golden("twelve_fencers.csv"));
}

TEST_F(DeResultsTest, BestOf3MarksPriorityAndLeavesAnUnfencedThirdMatchOpen) {
    Start(4, BoutType::DeBestOf3);
    ASSERT_EQ(Shown(), std::make_pair(1, 4));
    // Seed 1 is on the right, so two matches won by the right end the bout 0-2 and the third stays
    // at 0-0.
    FenceMatches({{{3, 5, 0}, {2, 5, 0}, {0, 0, 0}}});   // 1 over 4 in two
    FenceMatches({{{5, 3, 0}, {4, 4, -1}, {0, 0, 0}}});  // 2 over 3 in two, the second on priority
    FenceMatches({{{5, 3, 0}, {2, 5, 0}, {4, 4, 1}}});   // final: 1 over 2 in three
    ASSERT_TRUE(de->MakeFinal());
    EXPECT_EQ(Written(), Golden("best_of_3.csv"));
}

TEST_F(DeResultsTest, YouthTenHasItsOwnLabelAndByesGiveNoLines) {
    // With five fencers, seeds 1 to 3 have byes. That leaves the quarter-final of 4 and 5, the
    // semi-finals and the final to be fenced.
    Start(5, BoutType::DeYouth10);
    FenceAll(true);
    ASSERT_TRUE(de->MakeFinal());
    EXPECT_EQ(Written(), Golden("youth_10.csv"));
}

TEST_F(DeResultsTest, MakeFinalWritesFirstThenArchivesUnderAnUnusedName) {
    Start(2);
    Fence(10, 15);
    // Both files must exist beforehand, or finding no undo file after Make Final would prove
    // nothing.
    engine::SaveStatus("undo");
    engine::SaveStatus("status");
    // Takes the name the archive would get at this minute, so the archive has to move on to the
    // suffix _2.
    QFile taken(DataFolderPath() + "DE8Data_2024-03-02_14-05.kaqs");
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    taken.write("earlier");
    taken.close();
    ASSERT_TRUE(de->MakeFinal());
    EXPECT_TRUE(QFile::exists(chosen));
    EXPECT_FALSE(QFile::exists(StateFilePath("undo")));
    // The next status holds the strip and no competition: a restart is not a first start.
    const auto next = ReadWholeFile(StateFilePath("status"));
    ASSERT_TRUE(next.has_value()) << "no status after the archive";
    const auto status = DecodeStatusFile(*next);
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(status->Record.StripName.trimmed(), "B2");
    EXPECT_EQ(status->Record.CompetitionMode, CompetitionMode::SingleBout);
    EXPECT_EQ(status->Record.FencerCount, 0);
    EXPECT_TRUE(QFile::exists(DataFolderPath() + "DE8Data_2024-03-02_14-05_2.kaqs"));
    QFile kept(DataFolderPath() + "DE8Data_2024-03-02_14-05.kaqs");
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // The earlier file must keep its bytes: a taken name is stepped over, not written over.
    EXPECT_EQ(kept.readAll(), "earlier");
    EXPECT_EQ(Competition().CompetitionMode, CompetitionMode::SingleBout);
    EXPECT_EQ(Competition().FencerCount, 0);
    EXPECT_EQ(Counts().DETableSize, 0);
    EXPECT_EQ(Data(), DEData{});
    EXPECT_FALSE(Sheet(8).FinalizeEnabled);
}

// Make Final pressed again while its file's window waits does nothing: the one file written holds
// every bout, the DE ends once.
TEST_F(DeResultsTest, MakeFinalPressedAgainWhileItsFileIsChosenActsOnce) {
    Start(4);
    FenceAll(true);
    engine::SaveStatus("status");
    int windows = 0;
    bool secondActed = false;
    de->SetFileChooser([&](const QString&) {
        // Presses Make Final from inside the chooser, while the first call still waits for its
        // answer. The count limits this to the first window, so a second one would fail the test
        // instead of recursing without end.
        if (++windows == 1) secondActed = de->MakeFinal();
        return chosen;
    });
    ASSERT_TRUE(de->MakeFinal());
    EXPECT_FALSE(secondActed);
    EXPECT_EQ(windows, 1);
    const QByteArray written = Written();
    // Four fencers have byes through bouts 1 to 4, so the lines to look for are bouts 5, 6 and 7,
    // each starting after a CRLF with its number in quotes.
    for (const char* line : {"\r\n\"5\",\"", "\r\n\"6\",\"", "\r\n\"7\",\""})
        EXPECT_TRUE(written.contains(line)) << line << " missing from\n" << written.toStdString();
    // A second ending within the same minute would show here as another archive, with a suffix.
    EXPECT_EQ(QDir(DataFolderPath()).entryList({"DE8Data_*"}).size(), 1);
    EXPECT_EQ(Competition().CompetitionMode, CompetitionMode::SingleBout);
}

TEST_F(DeResultsTest, WithTheLinkOnTheEndIsReportedAndNoInfoFollows) {
    class Linked final : public TournamentLink {
    public:
        std::vector<QString> calls;
        bool On() override { return true; }
        void SendInfo(char kind) override { calls.push_back(QStringLiteral("Info ") + QLatin1Char(kind)); }
        // Passes change reports on as Info, so one sent during Make Final would land in `calls`
        // and break the exact comparison below.
        void BoutChanged(ChangeSender, LinkReport) override { SendInfo('F'); }
        void EndAssignment() override { calls.push_back("EndAssignment"); }
        void WriteEndLog() override { calls.push_back("WriteEndLog"); }
        AssignedMatch Match() override { return {}; }  // no match list was sent
    } link;
    ScopedProvider<TournamentLink> installed(&link);
    Start(2);
    EXPECT_EQ(Sheet(8).PoolTab, ", match ");
    Fence(10, 15);
    // Drops what set-up and the bout itself reported; only the calls made by Make Final are
    // compared, in their order.
    link.calls.clear();
    ASSERT_TRUE(de->MakeFinal());
    EXPECT_EQ(link.calls, (std::vector<QString>{"EndAssignment", "WriteEndLog"}));
}

TEST_F(DeResultsTest, ALinkedTableOfEightShowsTheBoutLineTheSoftwareAssigned) {
    class Linked final : public TournamentLink {
    public:
        bool on = true;
        QString line = QStringLiteral("T16-3");
        bool On() override { return on; }
        AssignedMatch Match() override { return {}; }
        QString FencingTimeDEBout() override { return line; }
    } link;
    ScopedProvider<TournamentLink> installed(&link);
    const struct {
        bool on;
        const char* line;
        // The assigned line shows only with the link on and the line not empty. Otherwise the
        // sheet gives its own bout number, 7.
        const char* shown;
    } cases[] = {{true, "T16-3", "T16-3"}, {true, "", "7"}, {false, "T16-3", "7"}};  // two fencers: the final
    for (const auto& c : cases) {
        SetUp();
        // The link's answers are set before Start because the sheet is read straight after it,
        // with no further refresh.
        link.on = c.on;
        link.line = c.line;
        Start(2);
        EXPECT_EQ(Sheet(8).BoutNumber, c.shown) << c.on << c.line;
    }
}

TEST_F(DeResultsTest, AServingStripReportsToItsMasterAndKeepsItsStatus) {
    class PartnerStrip final : public DoubleStrip {
    public:
        int reports = 0;
        bool LinkActive() override { return true; }
        bool Serving() override { return true; }
        void ReportResult() override { ++reports; }
    } strip;
    ScopedProvider<DoubleStrip> installed(&strip);
    // With nine fencers only bout 2, seed 8 against seed 9, is fenced in the table of 16.
    Start(9);
    Fence(10, 15);
    engine::SaveStatus("status");
    de->FinishRound();
    // While serving, Finish Round goes on to the table of 8 but leaves no archive.
    EXPECT_TRUE(QDir(DataFolderPath()).entryList({"DE8Data_*"}).isEmpty());
    EXPECT_EQ(Counts().DETableSize, 8);
    FenceAll(true);
    engine::SaveStatus("status");
    ASSERT_TRUE(de->MakeFinal());
    EXPECT_EQ(strip.reports, 1);
    // The result goes to the master, so the chooser wasn't called.
    EXPECT_TRUE(proposedNames.empty());
    EXPECT_TRUE(QFile::exists(StateFilePath("status")));
    EXPECT_EQ(Competition().CompetitionMode, CompetitionMode::SingleBout);
}

TEST_F(DeResultsTest, FinishRoundArchivesTheRoundUnderAnUnusedName) {
    Start(9);
    Fence(10, 15);
    QFile taken(DataFolderPath() + "DE8Data_2024-03-02_14-05.kaqs");
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    taken.write("earlier");
    taken.close();
    de->FinishRound();
    // The two are the file planted above and the new archive beside it.
    EXPECT_EQ(QDir(DataFolderPath()).entryList({"DE8Data_*"}).size(), 2);
    QFile archive(DataFolderPath() + "DE8Data_2024-03-02_14-05_2.kaqs");
    ASSERT_TRUE(archive.open(QIODevice::ReadOnly));
    const auto round = DecodeStatusFile(archive.readAll());
    ASSERT_TRUE(round.has_value());
    // The archive holds the round just ended: bout 2 of the table of 16 is decided, while the
    // table of 8 has no result in its first bout yet.
    EXPECT_TRUE(Decided(round->DE.DE16Bouts[2]));
    EXPECT_FALSE(Decided(round->DE.DE8Bouts[1]));
    // The new status is the table of 8's.
    EXPECT_TRUE(QFile::exists(StateFilePath("status")));
}

TEST_F(DeResultsTest, ACancelledOrFailedWriteLeavesTheDEAsItWas) {
    struct Case {
        bool cancel;
        bool reported;
    };
    for (const Case c : {Case{true, false}, Case{false, true}}) {
        // SetUp puts `chosen` back to the good path, so each case has to set its own answer after
        // this call.
        SetUp();
        Start(2);
        Fence(10, 15);
        engine::SaveStatus("undo");
        engine::SaveStatus("status");
        const DEData before = Data();
        // This text is the chooser's answer for a cancel. The other case names a folder that
        // doesn't exist, so the file can't be opened.
        chosen = c.cancel ? QStringLiteral("CancelAndExit") : out.filePath("missing/folder/results.csv");
        EXPECT_FALSE(de->MakeFinal());
        // A cancel passes without a prompt; a failed write is reported once.
        EXPECT_EQ(prompter.asked.size(), c.reported ? 1u : 0u);
        EXPECT_EQ(Data(), before);
        EXPECT_EQ(Competition().CompetitionMode, CompetitionMode::DirectElimination);
        // Still one past the final, bout 7: the finished tableau stays in place after the refusal.
        EXPECT_EQ(Counts().DE8BoutNumber, 8);
        EXPECT_TRUE(QFile::exists(StateFilePath("status")));
        EXPECT_TRUE(QFile::exists(StateFilePath("undo")));
        EXPECT_TRUE(QDir(DataFolderPath()).entryList({"DE8Data_*"}).isEmpty());
    }
}

}  // namespace
}  // namespace kaq::elimination::test
