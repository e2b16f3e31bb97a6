// The end of a pool: its results file in both forms, the archive of its status, a write that
// fails, two pools made final in one minute, and the DE seeded from the places.
#include <QDir>

#include "competition/sheet_dispatcher.h"
#include "core/settings_windows.h"
#include "core/state_file.h"
#include "engine/bout_view.h"
#include "engine/time_defaults.h"
#include "pool_fixture.h"
#include "settings/competition_format.h"
#include "support/file_size_limit.h"

namespace kaq::pool::test {
namespace {

// File names carry the time only to the minute, so 14:05:31 shows up as 14-05 and the seconds are
// dropped.
const QDateTime kAt(QDate(2024, 5, 17), QTime(14, 5, 31));

class MakeFinalTest : public PoolTest {
protected:
    // The program's sheets save the pool's counts with the status, which the archive keeps.
    competition::SheetDispatcher dispatcher;
    // Declared after the dispatcher it points to: members are destroyed in reverse order, so the
    // provider goes first and never outlives its target.
    ScopedProvider<CompetitionSheets> sheets{&dispatcher};

    // The base set-up resets the state, so the strip name is set after it. The name is the 3 in
    // the expected Strip_3 file names.
    void SetUp() override {
        PoolTest::SetUp();
        engine::Defaults().StripName = "3";
    }
    // A pool of four: fencer 1 beats 2, fencer 4 is black-carded, fencer 3 beats 1, fencer 2
    // withdraws; nothing is left to fence.
    void FenceToTheEnd() {
        // The accent, the quotes and the ampersand are there for the results files, where each
        // needs its own encoding or escaping.
        StartPool(4, {QString::fromUtf8("ADAMS Ann\u00e9"), "LEE \"Jo\"", "SMITH & SONS", "DOE Jane"});
        auto& fencers = Competition().Fencers;  // 2-1 3-1 4-1 3-2 4-2 4-3
        // The fencers get the IDs 101 to 104. The third is then replaced by one with an ampersand,
        // which the XML form has to escape.
        for (int i = 0; i < 4; ++i) fencers[i].FTFencerID = QStringLiteral("10%1").arg(i + 1);
        fencers[2].FTFencerID = "1&3";
        // Scores go in as left, right. Bout 2-1 has fencer 1 on the left, so he wins it 5 to 2.
        Fence(5, 2);
        // Withdraw counts from 0, so 3 is fencer 4. The second scripted answer decides the list he
        // ends up in: 1 here puts him under the black cards, 2 below puts fencer 2 under the
        // withdrawals.
        prompter.answers = {1, 1};
        sheet->Withdraw(3);
        // With fencer 4 out, the next bout is 3-1: fencer 1 on the left gets 1, fencer 3 on the
        // right 5. Once fencer 2 leaves too, 3-2 drops out and no bout is left.
        Fence(1, 5);
        prompter.answers = {1, 2};
        sheet->Withdraw(1);
        ASSERT_EQ(PoolBoutsToGo(), 0);
        ASSERT_TRUE(M().FinalizeEnabled);
    }
    static QByteArray Read(const QString& name) {
        QFile file(DataFolderPath() + name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    // QDir sorts by name unless told otherwise, so callers can compare the list in a fixed order.
    static QStringList Files(const QString& pattern) {
        return QDir(DataFolderPath()).entryList({pattern}, QDir::Files);
    }
};

TEST_F(MakeFinalTest, TheResultsFileIsWrittenInTheExactFormOfItsSource) {
    struct Case {
        const char* source;
        const char* file;
        QByteArray text;
    };
    // Fencer 2 withdrew after his bout with fencer 1, and the two forms treat that bout
    // differently: the CSV keeps its 5 to 2 but shows Lose on both sides, while the XML leaves it
    // out and counts one bout. They also differ in sides: the CSV puts the left fencer first, the
    // XML the right one, so fencer 3 is FencerID1. The accented letter is a single byte in the
    // CSV.
    const Case cases[] = {
        {"KAQ", "Strip_3_2024-05-17_14-05_Pool_Results.csv",
         "\"Bout ID\",\"# vs. #\",\"Left\",\"Right\",\"Left Score\",\"Right Score\",\"Left Win/Lose\",\" Right "
         "Win/Lose\"\r\n"
         "\"1\",\"2 vs. 1\",\"ADAMS Ann\xE9\",\"LEE \"\"Jo\"\"\",\"5\",\"2\",\"Lose\",\"Lose\"\r\n"
         "\"2\",\"3 vs. 1\",\"ADAMS Ann\xE9\",\"SMITH & SONS\",\"1\",\"5\",\"Lose\",\"Win\"\r\n"
         "\r\n"
         "\"Withdrawals: \"\r\n"
         "\"LEE \"\"Jo\"\"\"\r\n"
         "\r\n"
         "\"Blackcards: \"\r\n"
         "\"DOE Jane\"\r\n"},
        {"FT", "Strip_3_2024-05-17_14-05_Pool_Results.pfte",
         "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n"
         "<PDAToFencingTime version=\"1.0\" xmlns=\"urn:kaq:PDAToFencingTime\"> \r\n"
         "  <TournamentID>T-7</TournamentID>\r\n"
         "  <EventID>E&lt;1&gt;</EventID>\r\n"
         "  <Pool>\r\n"
         "    <PoolID>P&amp;2</PoolID>\r\n"
         "    <BoutResults count=\"1\">\r\n"
         "      <Bout>\r\n"
         "        <FencerID1>1&amp;3</FencerID1>\r\n"
         "        <FencerID2>101</FencerID2>\r\n"
         "        <Score1>\r\n"
         "          <Score>5</Score>\r\n"
         "          <Victory>True</Victory>\r\n"
         "        </Score1>\r\n"
         "        <Score2>\r\n"
         "          <Score>1</Score>\r\n"
         "          <Victory>False</Victory>\r\n"
         "        </Score2>\r\n"
         "      </Bout>\r\n"
         "    </BoutResults>\r\n"
         "    <Withdrawals count=\"1\">\r\n"
         "      <FencerID>102</FencerID>\r\n"
         "    </Withdrawals>\r\n"
         "    <BlackCards count=\"1\">\r\n"
         "      <FencerID>104</FencerID>\r\n"
         "    </BlackCards>\r\n"
         "  </Pool>\r\n"
         "</PDAToFencingTime>\r\n"},
    };
    for (const Case& c : cases) {
        // Make Final leaves the pool, so each source needs a fresh fixture. These calls come on
        // top of the ones the framework makes around the test.
        SetUp();
        FenceToTheEnd();
        // The source picks the form: KAQ gives the CSV, FT the XML file with the ending pfte.
        competition::Counts().FencerListSource = c.source;
        SavedStatus().TournamentID = "T-7";
        SavedStatus().AssignmentEventIDText = "E<1>";
        SavedStatus().PoolID = "P&2";
        ASSERT_TRUE(sheet->MakeFinal(kAt)) << c.source;
        // Latin-1 maps every byte to one character, so this is still a byte-for-byte comparison,
        // line ends included, and a mismatch prints readably.
        EXPECT_EQ(QString::fromLatin1(Read(c.file)), QString::fromLatin1(c.text)) << c.source;
        TearDown();
    }
}

TEST_F(MakeFinalTest, MakeFinalArchivesTheStatusAndLeavesThePool) {
    FenceToTheEnd();
    // Makes sure there is a status to archive before Make Final runs.
    ASSERT_TRUE(QFile::exists(StateFilePath("status")));
    for (const char* file : {"undo.kaq", "BoutStatus.kaq"}) {
        // Opening for writing creates the file, so its absence afterwards shows that Make Final
        // removed it.
        QFile touched(DataFolderPath() + file);
        ASSERT_TRUE(touched.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(sheet->MakeFinal(kAt));
    EXPECT_EQ(Files("PoolData_*"), QStringList{"PoolData_2024-05-17_14-05.kaqs"});
    for (const char* gone : {"undo.kaq", "BoutStatus.kaq"})
        EXPECT_FALSE(QFile::exists(DataFolderPath() + gone)) << gone;
    // The blank board is saved at once with its strip: a crash now does not lose the strip.
    const auto saved = DecodeStatusFile(Read("status.kaq"));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->Record.CompetitionMode, CompetitionMode::SingleBout);
    EXPECT_EQ(saved->Record.StripName, "3");
    EXPECT_EQ(saved->Record.FencerCount, 0);
    // The archive decodes like status.kaq but still says Pool: it holds the status from before the
    // switch to the blank single bout.
    const auto archived = DecodeStatusFile(Read("PoolData_2024-05-17_14-05.kaqs"));
    ASSERT_TRUE(archived);
    EXPECT_EQ(archived->Record.CompetitionMode, CompetitionMode::Pool);
    // The blank board is its own copy, as every save leaves one: a damaged status.kaq comes back
    // from it whole, and never brings the finished pool back.
    EXPECT_EQ(ReadWholeFile(PreviousStatusPath()).value_or("<missing>"), Read("status.kaq"));
    EXPECT_EQ(Competition().CompetitionMode, CompetitionMode::SingleBout);
    EXPECT_EQ(Competition().FencerCount, 0);
    EXPECT_EQ(competition::Counts().PoolBoutTotal, 0);
    EXPECT_FALSE(M().Visible);
    EXPECT_FALSE(BoardFocus().Flags.SheetOpen);
    // The whole array is compared with a default one, so no result of the finished pool can linger
    // in a row that the next pool does not reach.
    EXPECT_EQ(CompetitionData().Pool.BoutResults, (std::array<PoolBoutRecord, 121>{}));
    EXPECT_EQ(Shown(), std::make_pair(0, 0));
    EXPECT_EQ(engine::BoutView().ResetCaption, "Reset");
    EXPECT_EQ(engine::BoutView().PeriodOptionEnabled, (std::array<bool, 3>{true, true, true}));
}

TEST_F(MakeFinalTest, TwoPoolsMadeFinalInOneMinuteKeepBothFiles) {
    FenceToTheEnd();
    ASSERT_TRUE(sheet->MakeFinal(kAt));
    // Kept before the second pool runs, to show at the end that its results did not touch the
    // first file.
    const QByteArray first = Read("Strip_3_2024-05-17_14-05_Pool_Results.csv");
    FenceToTheEnd();
    // 14:05:31 plus 20 seconds is 14:05:51, still the same minute, so both pools ask for the same
    // names.
    ASSERT_TRUE(sheet->MakeFinal(kAt.addSecs(20)));
    // The second file gets _2 before its ending. The archive below follows the same rule.
    EXPECT_EQ(Files("Strip_3_*"), (QStringList{"Strip_3_2024-05-17_14-05_Pool_Results.csv",
                                               "Strip_3_2024-05-17_14-05_Pool_Results_2.csv"}));
    EXPECT_EQ(Files("PoolData_*"), (QStringList{"PoolData_2024-05-17_14-05.kaqs", "PoolData_2024-05-17_14-05_2.kaqs"}));
    EXPECT_EQ(Read("Strip_3_2024-05-17_14-05_Pool_Results.csv"), first);
}

TEST_F(MakeFinalTest, AResultsFileThatCannotBeWrittenLeavesThePoolOpen) {
    FenceToTheEnd();
    // A copy, not a reference, so the check at the end compares with the results as they were
    // before the attempt.
    const auto results = CompetitionData().Pool.BoutResults;
    bool made = true;
    {
        // Even the CSV's heading line is longer than 16 bytes, so the write cannot finish. The
        // inner block limits the object's life to the call.
        const kaq::test::FileSizeLimit full(16);
        made = sheet->MakeFinal(kAt);
    }
    EXPECT_FALSE(made);
    // The text in the brackets is the cause of the failure, which can differ between systems, so
    // only the fixed start and end of the message are checked.
    EXPECT_TRUE(prompter.asked.back().startsWith(
        "Make Final: The pool results could not be written to Strip_3_2024-05-17_14-05_Pool_Results.csv ("))
        << prompter.asked.back().toStdString();
    EXPECT_TRUE(prompter.asked.back().endsWith("). The pool stays open.")) << prompter.asked.back().toStdString();
    // No partial results file may stay behind, and no archive either: the failure has to stop Make
    // Final before the pool is given up.
    EXPECT_TRUE(Files("Strip_3_*").isEmpty());
    EXPECT_TRUE(Files("PoolData_*").isEmpty());
    EXPECT_TRUE(QFile::exists(StateFilePath("status")));
    EXPECT_EQ(Competition().CompetitionMode, CompetitionMode::Pool);
    // Two of the four were already out before the attempt, so 2 means the count was left alone.
    EXPECT_EQ(Competition().FencerCount, 2);
    EXPECT_TRUE(M().Visible);
    EXPECT_EQ(CompetitionData().Pool.BoutResults, results);
}

TEST_F(MakeFinalTest, SeedingPutsThePlacedFencersStillInTheCompetitionFirst) {
    StartPool(4);  // 2-1 3-1 4-1 3-2 4-2 4-3
    Fence(5, 0);   // 2-1: 1
    Fence(0, 5);   // 3-1: 3
    Fence(0, 5);   // 4-1: 4
    Fence(0, 5);   // 3-2: 3
    prompter.answers = {1, 2};
    sheet->Withdraw(1);  // fencer 2 out
    // Bout 4-2 fell away with fencer 2, so 4-3 is on the board, with fencer 4 on the right. The
    // bouts that count are now 3-1, 4-1 and 4-3.
    Fence(0, 5);         // 4-3: 4
    ASSERT_EQ(PoolBoutsToGo(), 0);
    // With this checked, Make Final goes on to the direct elimination instead of a blank single
    // bout.
    sheet->Model().PoolToDEChecked = true;
    competition::Counts().DEFencerCount = 12;  // left by a tableau of 16 fenced earlier
    ASSERT_TRUE(sheet->MakeFinal(kAt));
    const auto& fencers = Competition().Fencers;
    // Fencer 4 won both bouts left to count, 3 one, 1 none; 2 was taken out.
    EXPECT_EQ(fencers[0].DisplayName, kNames[3]);
    EXPECT_EQ(fencers[1].DisplayName, kNames[2]);
    EXPECT_EQ(fencers[2].DisplayName, kNames[0]);
    // The slots behind the seeded fencers must be cleared as the fixture marks unused ones: no
    // name and Withdrawn at -1.
    for (int i = 3; i < kMaxPoolSize; ++i) {
        EXPECT_TRUE(fencers[i].DisplayName.isEmpty()) << i;
        EXPECT_EQ(fencers[i].Withdrawn, -1) << i;
    }
    EXPECT_EQ(Competition().FencerCount, 3);
    // The stale 12 has to give way to the three seeded fencers. Their tableau is one of 8,
    // although 4 places would hold them.
    EXPECT_EQ(competition::Counts().DEFencerCount, 3);
    EXPECT_EQ(competition::Counts().DETableSize, 8);
    EXPECT_EQ(Competition().CompetitionMode, CompetitionMode::DirectElimination);
    // The format the DE is fenced in, as the configuration hands it to every subsystem.
    EXPECT_EQ(Settings().Format().Kind, FormatKind::DirectElimination);
    EXPECT_EQ(Settings().Format().De, DeFormat::ThreePeriods);
}

}  // namespace
}  // namespace kaq::pool::test
