// A restored tableau is rebuilt from its records: the replay re-records every fenced bout, keeps
// the live bout on the board, and a table of 8 that followed a table of 16 comes back as that
// table. The DE's own status fields go through capture and restore.
#include "core/status_record.h"
#include "de_fixture.h"

namespace kaq::elimination::test {
namespace {

class DeRestoreTest : public DeTest {
protected:
    // Rebuilds the tableau as a status restore does: a new sheet pair over the tables.
    void Restore() {
        owned = std::make_unique<DeTableau>(prompter);
        de = owned.get();
        MainModule().RestoringStatus = true;
        de->SetUpDETable();
    }
    std::vector<QString> Places(int size) const {
        std::vector<QString> texts;
        for (const auto& column : Sheet(size).Names)
            for (const DePlace& p : column) texts.push_back(p.Text);
        return texts;
    }
};

TEST_F(DeRestoreTest, TheReplayRebuildsTheSheetAndKeepsTheLiveBout) {
    Start(6);
    Fence(15, 11);  // bout 2: 4 over 5
    Fence(9, 15);   // bout 3: 3 over 6
    ASSERT_EQ(Counts().DE8BoutNumber, 5);
    de->Activate(8);
    const std::vector<QString> before = Places(8);
    engine::Bout().ScoreLeft = 4;
    engine::Bout().ScoreRight = 3;
    engine::Clock().TimeLeftMs = 61000;
    Restore();
    EXPECT_EQ(Counts().DE8BoutNumber, 5);
    EXPECT_TRUE(MainModule().RestoringStatus);  // until the sheet's activation
    EXPECT_EQ(engine::Bout().ScoreLeft, 4);
    EXPECT_EQ(engine::Bout().ScoreRight, 3);
    EXPECT_EQ(engine::Clock().TimeLeftMs, 61000);
    de->Activate(8);
    EXPECT_FALSE(MainModule().RestoringStatus);
    EXPECT_EQ(Places(8), before);
    EXPECT_EQ(Shown(), std::make_pair(1, 4));
    // The bout on the board is over: the restored sheet records it when it comes up.
    engine::Bout().ScoreLeft = 15;
    Fence(15, 3);
    EXPECT_EQ(WinnerOf(Data().DE8Bouts[5]), 4);
}

TEST_F(DeRestoreTest, ATableOf8AfterATableOf16ComesBackAsThatTable) {
    Start(11);
    FenceAll(true);
    de->FinishRound();
    Fence(15, 10);  // bout 1 of the table of 8: left wins
    const std::vector<QString> before = Places(8);
    const std::pair<int, int> shown = Shown();
    // The competition's count is the whole field again, as the status holds it.
    ASSERT_GT(Competition().FencerCount, 8);
    Restore();
    EXPECT_EQ(Counts().DETableSize, 8);
    EXPECT_TRUE(de->RoundFinished());
    de->Activate(8);
    EXPECT_EQ(Places(8), before);
    EXPECT_EQ(Counts().DE8BoutNumber, 2);
    board::ShowFencers(0, 0);
    Fence(0, 0);  // loads the bout on the strip again
    EXPECT_EQ(Shown(), shown);
}

TEST_F(DeRestoreTest, ATableOf16ComesBackWithItsRound) {
    Start(10);
    Fence(15, 5);
    const std::vector<QString> before = Places(16);
    Restore();
    EXPECT_EQ(Counts().DETableSize, 16);
    de->Activate(16);
    EXPECT_EQ(Places(16), before);
    EXPECT_EQ(Counts().DE16BoutNumber, 7);  // bouts 3 to 6 are byes
}

TEST_F(DeRestoreTest, TheDEsStatusFieldsRoundTripWithinTheirRanges) {
    Start(12);
    StatusRecord s;
    de->CaptureStatus(s);
    EXPECT_EQ(s.DEBoutCount, 8);
    EXPECT_EQ(s.DE16RoundOneDone, 1);
    DeTableau other(prompter);
    s.DEBoutCount = 300;
    s.DE16RoundOneDone = -4;
    other.RestoreStatus(s);
    StatusRecord back;
    other.CaptureStatus(back);
    EXPECT_EQ(back.DEBoutCount, 15);
    EXPECT_EQ(back.DE16RoundOneDone, 0);
}

TEST_F(DeRestoreTest, RecordsNamingNoFencerAreAbsorbed) {
    for (const std::int16_t value : {std::int16_t{-1}, std::int16_t{17}, std::int16_t{32767}, std::int16_t{-32768}}) {
        SCOPED_TRACE(value);
        SetUp();
        Enter(12);
        Counts().DETableSize = 8;
        Counts().DE8BoutNumber = 8;
        Counts().DE16BoutNumber = 9;
        for (auto* table : {Data().DE8Bouts.data(), Data().DE16Bouts.data()})
            for (int k = 0; k < 9; ++k) table[k].Fields.fill(value);
        Restore();
        de->Activate(8);
        de->Withdraw(8, {2, 0});
        de->EditScore(8, {2, 0}, "3");
        EXPECT_FALSE(MainModule().RestoringStatus);
        EXPECT_EQ(Counts().DE8BoutNumber, 8);
        // Every place shows a fencer of the field, a bye, a default or nothing.
        QStringList known = kNames.mid(0, 12);
        known << QString() << kBye << kDefaulted;
        for (const auto& column : Sheet(8).Names)
            for (const DePlace& p : column) EXPECT_TRUE(known.contains(p.Text)) << p.Text.toStdString();
    }
}

}  // namespace
}  // namespace kaq::elimination::test
