// The DE as the rest of the program reaches it: through the competition sheets' dispatcher, the
// bout reset, the status files and Clear All.
#include <QApplication>

#include "competition/sheet_dispatcher.h"
#include "core/board_active.h"
#include "core/state_file.h"
#include "de_fixture.h"
#include "elimination/de_mode_sheet.h"
#include "engine/bout_end.h"
#include "engine/bout_reset.h"
#include "engine/status_files.h"
#include "support/wait_for.h"

namespace kaq::elimination::test {
namespace {

class DeModeSheetTest : public DeTest {
protected:
    competition::SheetDispatcher dispatcher;
    ScopedProvider<CompetitionSheets> installed{&dispatcher};
    std::unique_ptr<DeModeSheet> sheet;

    void SetUp() override {
        DeTest::SetUp();
        Restart();
    }
    void TearDown() override {
        competition::RegisterModeSheet(CompetitionMode::DirectElimination, nullptr);
        sheet.reset();
        DeTest::TearDown();
    }
    // The program as it starts again: a new DE sheet registered, its windows made.
    void Restart() {
        competition::RegisterModeSheet(CompetitionMode::DirectElimination, nullptr);
        sheet.reset();
        sheet = std::make_unique<DeModeSheet>();
        sheet->Preload();
        de = &sheet->Tableau();
        competition::RegisterModeSheet(CompetitionMode::DirectElimination, sheet.get());
    }
    // The bout on the board ends at these scores and the referee presses Next.
    static void FenceAndNext(int left, int right) {
        engine::Bout().ScoreLeft = left;
        engine::Bout().ScoreRight = right;
        engine::CheckBoutComplete();
        ASSERT_TRUE(engine::Bout().NextFlasherOn);
        engine::ResetBout();
    }
    static void Settle() {
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
    }
};

TEST_F(DeModeSheetTest, TheDEIsSetUpShownAndFencedThroughTheSheetsInterface) {
    Enter(6);
    Counts().DE8BoutNumber = 5;  // left by an earlier DE
    Sheets().SetUpNewSheet();
    EXPECT_TRUE(Sheets().AnySheetVisible());
    EXPECT_EQ(Counts().DE8BoutNumber, 2);
    EXPECT_EQ(Shown(), std::make_pair(5, 4));
    EXPECT_EQ(Sheets().BoutsToGo(), 6);
    Sheets().HideSheets();
    ASSERT_NO_FATAL_FAILURE(FenceAndNext(15, 9));  // seed 4 (left) wins
    EXPECT_EQ(WinnerOf(Data().DE8Bouts[2]), 4);
    EXPECT_EQ(Counts().DE8BoutNumber, 3);
    EXPECT_TRUE(Sheet(8).Visible);
}

// A DE seeded from a pool, or entered anew, never reads the bouts of a tableau left unfinished
// before it: whoever starts it, the DE's own set-up empties both tables.
TEST_F(DeModeSheetTest, ANewDEStartsOnEmptyTablesWhateverAnEarlierOneLeft) {
    Enter(6);
    Sheets().SetUpNewSheet();
    const DEData fresh = Data();

    Enter(12);
    Sheets().SetUpNewSheet();
    FenceAll(true);
    de->FinishRound();
    Fence(15, 10);
    ASSERT_NE(Data().DE16Bouts, fresh.DE16Bouts);

    Enter(6);
    Sheets().SetUpNewSheet();
    EXPECT_EQ(Data().DE16Bouts, fresh.DE16Bouts);
    EXPECT_EQ(Data().DE8Bouts, fresh.DE8Bouts);
    EXPECT_EQ(Counts().DE8BoutNumber, 2);
    EXPECT_EQ(Shown(), std::make_pair(5, 4));
}

// A DE has begun once the table in use is past its first bout; the other table's count does not
// tell.
TEST_F(DeModeSheetTest, ADeHasBegunOnceItsTableIsPastItsFirstBout) {
    const struct {
        int table, bout8, bout16;
        bool begun;
    } cases[] = {
        {8, 1, 0, false}, {8, 2, 0, true}, {8, 1, 5, false}, {16, 0, 1, false}, {16, 0, 2, true}, {16, 5, 1, false},
    };
    for (const auto& c : cases) {
        Counts().DETableSize = c.table;
        Counts().DE8BoutNumber = c.bout8;
        Counts().DE16BoutNumber = c.bout16;
        EXPECT_EQ(sheet->Begun(), c.begun) << c.table << " " << c.bout8 << " " << c.bout16;
    }
}

// The board brings the table of 8 forward while it holds a bout to fence, then the table of 16.
TEST_F(DeModeSheetTest, TheBoardBringsForwardTheTableOf8ThenTheTableOf16) {
    const auto raised = [] {
        QStringList names;
        for (QWidget* w : Sheets().WindowsToRaise().Windows) names << w->objectName();
        return names;
    };
    Enter(12);
    Sheets().SetUpNewSheet();
    EXPECT_EQ(raised(), (QStringList{"frmDE8", "frmDE16"}));
    EXPECT_TRUE(Sheets().WindowsToRaise().TakeKeys);
    Competition().FencerCount = 1;
    EXPECT_EQ(raised(), QStringList{"frmDE16"});
}

TEST_F(DeModeSheetTest, OnlyTheCloseAfterItsBackLeavesTheTableOf16Up) {
    Enter(12);
    Sheets().SetUpNewSheet();
    ASSERT_TRUE(Sheet(16).Visible);
    EXPECT_EQ(Counts().DETableSize, 16) << "the table of 16 is the one in use";
    Sheets().HideSheets();  // the configuration screen coming up
    EXPECT_FALSE(Sheets().AnySheetVisible());
    Sheets().ShowSheet(CompetitionMode::DirectElimination);
    ASSERT_TRUE(Sheet(16).Visible);
    de->Back(16);
    // The close 750 ms after Back, however late a busy machine makes it.
    ASSERT_TRUE(kaq::test::WaitFor([] { return !engine::UndoScoresheet().UndoPending; }));
    EXPECT_TRUE(Sheet(16).Visible);
    Sheets().HideSheets();
    EXPECT_FALSE(Sheet(16).Visible);
}

TEST_F(DeModeSheetTest, ARestoredTableOf8AfterTheRoundOf16ComesBackFromTheStatusFile) {
    Enter(11);
    Sheets().SetUpNewSheet();
    FenceAll(true);
    de->FinishRound();
    Fence(15, 10);
    QStringList before;
    for (const DePlace& p : Sheet(8).Names[0]) before << p.Text;
    for (const DePlace& p : Sheet(8).Names[1]) before << p.Text;
    ASSERT_TRUE(engine::SaveStatus("status"));
    ASSERT_GT(Competition().FencerCount, 8);

    Restart();
    Data() = DEData{};
    Counts() = {};
    engine::LoadStatus("status");
    Settle();
    EXPECT_FALSE(MainModule().RestoringStatus);
    EXPECT_EQ(Counts().DETableSize, 8);
    EXPECT_TRUE(de->RoundFinished());
    EXPECT_TRUE(Sheet(8).Visible);
    QStringList after;
    for (const DePlace& p : Sheet(8).Names[0]) after << p.Text;
    for (const DePlace& p : Sheet(8).Names[1]) after << p.Text;
    EXPECT_EQ(after, before);
    EXPECT_EQ(Counts().DE8BoutNumber, 2);
    StatusRecord s;
    de->CaptureStatus(s);
    EXPECT_EQ(s.DEBoutCount, 7);
}

TEST_F(DeModeSheetTest, ABoutOverWhenTheStatusWasSavedIsRecordedAsTheSheetComesUp) {
    Enter(6);
    Sheets().SetUpNewSheet();
    Fence(15, 11);  // bout 2
    ASSERT_EQ(Counts().DE8BoutNumber, 3);
    engine::Bout().ScoreLeft = 9;
    engine::Bout().ScoreRight = 15;
    ASSERT_TRUE(engine::SaveStatus("status"));

    Restart();
    engine::LoadStatus("status");
    Settle();
    EXPECT_FALSE(MainModule().RestoringStatus);
    EXPECT_EQ(WinnerOf(Data().DE8Bouts[3]), 3);
    EXPECT_EQ(Field(Data().DE8Bouts[4], LeftWon), -1);  // seed 2 over the bye
    EXPECT_EQ(Counts().DE8BoutNumber, 5);
    EXPECT_EQ(Shown(), std::make_pair(1, 4));
}

TEST_F(DeModeSheetTest, ClearAllEmptiesTheTableau) {
    Enter(8);
    Sheets().SetUpNewSheet();
    Fence(10, 15);
    Sheets().ClearAll();
    EXPECT_EQ(Data(), DEData{});
    EXPECT_EQ(Counts().DETableSize, 0);
    EXPECT_FALSE(Sheets().AnySheetVisible());
    EXPECT_EQ(Sheet(8).Names[0][0].Text, "");
    EXPECT_EQ(Sheet(8).Matches[0].Text, "");
}

// A partner strip sets up the final of the two fencers it was handed, fencer 1 on the right,
// and its Make Final sends the result back instead of writing a results file.
TEST_F(DeModeSheetTest, APartnerStripFencesTheFinalOfItsTwoFencersAndReportsIt) {
    class ServingStrip final : public DoubleStrip {
    public:
        int reports = 0;
        bool Serving() override { return true; }
        void ReportResult() override { ++reports; }
    } partner;
    ScopedProvider<DoubleStrip> installed(&partner);
    Enter(2, BoutType::DeThreePeriods, {"RIGHT Rae", "LEFT Lou"});
    Counts().DE8BoutNumber = 8;
    Sheets().SetUpNewSheet();
    ASSERT_EQ(Counts().DE8BoutNumber, 7);
    EXPECT_EQ(Shown(), std::make_pair(1, 2));
    EXPECT_EQ(Name(8, 2, 0), "RIGHT Rae");
    EXPECT_EQ(Name(8, 2, 1), "LEFT Lou");
    EXPECT_FALSE(Decided(Data().DE8Bouts[1]));  // no bye of the seeds was passed on the way

    FenceAndNext(15, 12);
    const DEBoutRecord& r = Data().DE8Bouts[7];
    EXPECT_EQ(Field(r, RightFencer), 1);
    EXPECT_EQ(Field(r, LeftFencer), 2);
    EXPECT_EQ(Field(r, RightScore), 12);
    EXPECT_EQ(Field(r, LeftScore), 15);
    EXPECT_EQ(Field(r, LeftWon), -1);
    EXPECT_EQ(Counts().DE8BoutNumber, 8);
    ASSERT_TRUE(Sheet(8).FinalizeEnabled);
    // The sheet names the bout fenced: the final of the two fencers.
    EXPECT_EQ(Sheet(8).BoutNumber, "7");

    de->SetFileChooser([](const QString&) -> QString {
        ADD_FAILURE() << "a partner writes no results file";
        return {};
    });
    EXPECT_TRUE(de->MakeFinal());
    EXPECT_EQ(partner.reports, 1);
    EXPECT_EQ(Competition().CompetitionMode, CompetitionMode::SingleBout);
}

// The partner's sheet names the bout it served as its master has it (the master's tableau of 16,
// bout 3), not as the final of its own table of 8; a master that did not say where the bout lies
// leaves the final's name. The strip's own tableau afterwards is captioned as its own again.
TEST_F(DeModeSheetTest, APartnersSheetNamesTheBoutAsItsMasterHasIt) {
    class ServingStrip final : public DoubleStrip {
    public:
        bool serving = true;
        ServedPlace place;
        bool Serving() override { return serving; }
        ServedPlace ServedBoutPlace() override { return place; }
    } partner;
    ScopedProvider<DoubleStrip> installed(&partner);
    Restart();
    for (const auto& [place, tab, bout] : {std::tuple(ServedPlace{"T8", 6}, "T8", "6"),
                                           std::tuple(ServedPlace{}, "T8", "7"),
                                           std::tuple(ServedPlace{"T16", 3}, "T16", "3")}) {
        SCOPED_TRACE(tab + std::string(" ") + bout);
        partner.serving = true;
        partner.place = place;
        Data() = DEData{};
        Enter(2, BoutType::DeThreePeriods, {"RIGHT Rae", "LEFT Lou"});
        Counts().DE8BoutNumber = 8;
        Sheets().SetUpNewSheet();
        ASSERT_NO_FATAL_FAILURE(FenceAndNext(15, 12));
        ASSERT_TRUE(Sheet(8).FinalizeEnabled);
        EXPECT_EQ(Sheet(8).PoolTab, tab);
        EXPECT_EQ(Sheet(8).BoutNumber, bout);
    }
    partner.serving = false;
    Data() = DEData{};
    Enter(8);
    Sheets().SetUpNewSheet();
    Sheets().ShowSheet(CompetitionMode::DirectElimination);
    EXPECT_EQ(Sheet(8).PoolTab, "T8");
    EXPECT_EQ(Sheet(8).BoutNumber, "1");
}

// A partner strip fences its handed-out final on the board, its sheet down, whether it has run all
// along or was restarted mid-bout, with the bout over before Next, or after Next: the final is
// recorded once, and the sheet comes up with Make Final, which reports it.
TEST_F(DeModeSheetTest, APartnerFencesItsFinalOnTheBoardThroughARestart) {
    class ServingStrip final : public DoubleStrip {
    public:
        int reports = 0;
        bool Serving() override { return true; }
        void ReportResult() override { ++reports; }
    };
    enum class Restarted { Never, MidBout, AtTheEndBeforeNext, AfterNext };
    struct Case {
        const char* what;
        Restarted restarted;
    };
    const Case cases[] = {{"never restarted", Restarted::Never},
                          {"restarted at 0-3", Restarted::MidBout},
                          {"restarted at 12-15 before Next", Restarted::AtTheEndBeforeNext},
                          {"restarted after Next", Restarted::AfterNext}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ServingStrip partner;
        ScopedProvider<DoubleStrip> installed(&partner);
        Restart();
        Data() = DEData{};
        Enter(2, BoutType::DeThreePeriods, {"RIGHT Rae", "LEFT Lou"});
        Counts().DE8BoutNumber = 8;
        Sheets().SetUpNewSheet();
        ASSERT_EQ(Counts().DE8BoutNumber, 7);
        // The board has the keys for the bout handed out; its Next records the final.
        const auto fenceOnTheBoard = [] {
            EXPECT_FALSE(MainModule().RestoringStatus);
            EXPECT_FALSE(Sheets().AnySheetVisible());
            UpdateBoardActive();
            EXPECT_TRUE(BoardFocus().BoardActive) << "the board takes no keys";
            EXPECT_EQ(Shown(), std::make_pair(1, 2));
            FenceAndNext(12, 15);
            Settle();
        };
        if (c.restarted == Restarted::AfterNext) {
            ASSERT_NO_FATAL_FAILURE(fenceOnTheBoard());
        } else if (c.restarted != Restarted::Never) {
            const bool over = c.restarted == Restarted::AtTheEndBeforeNext;
            engine::Bout().ScoreLeft = over ? 12 : 0;
            engine::Bout().ScoreRight = over ? 15 : 3;
            engine::CheckBoutComplete();
        }
        if (c.restarted != Restarted::Never) {
            ASSERT_TRUE(engine::SaveStatus("status"));
            Restart();
            engine::LoadStatus("status");
            Settle();
        }
        if (c.restarted != Restarted::AfterNext) {
            ASSERT_NO_FATAL_FAILURE(fenceOnTheBoard());
        }
        const DEBoutRecord& r = Data().DE8Bouts[7];
        EXPECT_EQ(Field(r, RightFencer), 1);
        EXPECT_EQ(Field(r, RightScore), 15);
        EXPECT_EQ(Field(r, LeftScore), 12);
        EXPECT_EQ(Field(r, RightWon), -1);
        // No bye of the seeds was passed on the way: the partner holds the final alone.
        for (int k = 1; k <= 6; ++k) EXPECT_FALSE(Decided(Data().DE8Bouts[k])) << "bout " << k;
        EXPECT_EQ(Counts().DE8BoutNumber, 8);
        EXPECT_FALSE(MainModule().RestoringStatus);
        EXPECT_TRUE(Sheet(8).Visible) << "no sheet to make the final final";
        EXPECT_TRUE(Sheet(8).FinalizeEnabled);
        de->SetFileChooser([](const QString&) { return QStringLiteral("CancelAndExit"); });
        EXPECT_TRUE(de->MakeFinal());
        EXPECT_EQ(partner.reports, 1);
    }
}

// A master fences its own bout while the partner strip fences another; Back takes back the master's
// bout only: the partner's result stays in the tableau and in the status, and its bout never comes
// up on the master's board.
TEST_F(DeModeSheetTest, BackOnAMasterKeepsTheResultThePartnerSentSince) {
    class Master final : public DoubleStrip {
    public:
        SheetBout out;
        bool LinkActive() override { return true; }
        SheetBout PartnerBout() override { return out; }
    } master;
    ScopedProvider<DoubleStrip> linked(&master);
    master.out = {3, 5, 12};
    Enter(12);
    Sheets().SetUpNewSheet();
    ASSERT_EQ(Counts().DE16BoutNumber, 2);
    Sheets().HideSheets();
    ASSERT_NO_FATAL_FAILURE(FenceAndNext(5, 15));  // bout 2: seed 9 on the right wins
    ASSERT_EQ(Counts().DE16BoutNumber, 6);         // bouts 4 and 5 are byes
    ASSERT_TRUE(de->RecordPartnerResult({16, 3, 5, 12, 15, 3, true, false}));
    master.out = {7, 7, 10};  // the partner's next bout

    de->Back(16);
    EXPECT_EQ(Counts().DE16BoutNumber, 2);
    EXPECT_FALSE(Decided(Data().DE16Bouts[2]));
    const DEBoutRecord& kept = Data().DE16Bouts[3];
    EXPECT_EQ(WinnerOf(kept), 5);
    EXPECT_EQ(Field(kept, RightScore), 15);
    EXPECT_EQ(Field(kept, LeftScore), 3);
    EXPECT_EQ(Name(16, 1, 2), kNames[4]);
    const auto saved = ReadWholeFile(StateFilePath("status"));
    ASSERT_TRUE(saved.has_value());
    const auto status = DecodeStatusFile(*saved);
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(status->DE.DE16Bouts[3], kept);

    // The master's bout again, the board as the undo copy kept it: next comes bout 6.
    ASSERT_TRUE(kaq::test::WaitFor([] { return !engine::UndoScoresheet().UndoPending; }));
    ASSERT_NO_FATAL_FAILURE(FenceAndNext(5, 15));
    EXPECT_EQ(Counts().DE16BoutNumber, 6);
    EXPECT_EQ(Shown(), std::make_pair(11, 6));
}

}  // namespace
}  // namespace kaq::elimination::test
