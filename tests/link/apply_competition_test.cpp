/*
 * Checks how an imported competition is put in place of the current one: which sheets are called,
 * what the shared competition state holds afterwards and which files in the data folder survive.
 * Each test builds a NewCompetition, passes it to ApplyCompetition and reads the global state
 * back. The sheets are a fake that logs its calls, so their order can be compared exactly. The
 * effect stored in the import decides how much is replaced, and the later tests cover the effects
 * that must leave most things alone.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "core/data_folder.h"
#include "core/kaq_state.h"
#include "core/state_file.h"
#include "core/status_store.h"
#include "elimination/de_bracket.h"
#include "engine/bout_data.h"
#include "link/apply_competition.h"
#include "pool/pool_progress.h"
#include "support/fake_competition_sheets.h"

namespace kaq::link {
namespace {

class ApplyCompetitionTest : public ::testing::Test {
protected:
    // Starts from an empty data folder with marker undo and snapshot files and an old competition
    // of five fencers. No status.kaq is made, so finding one later proves that the import saved
    // it.
    void SetUp() override {
        pool::ResetAll();
        QDir(DataFolderPath()).removeRecursively();
        QDir().mkpath(DataFolderPath());
        for (const char* name : {"undo.kaq", "BoutStatus.kaq"}) {
            QFile f(DataFolderPath() + name);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("old");
        }
        Competition().FencerCount = 5;
        Competition().Fencers[0].DisplayName = "Old One";
    }
    void TearDown() override { pool::ResetAll(); }

    // A pool of three with every part that the tests look at filled in. The bout order starts at
    // index 1, where bout 1 pairs fencers 1 and 2.
    static NewCompetition Pool() {
        NewCompetition n;
        n.Effect = ImportEffect::Replace;
        n.Mode = CompetitionMode::Pool;
        n.FencerCount = 3;
        for (int i = 0; i < 3; ++i) n.Fencers[i].DisplayName = QStringLiteral("New %1").arg(i + 1);
        n.OrderLines = {"1-2", "3-1"};
        n.PoolBoutTotal = 3;
        n.Order[1] = {1, 2, 0, 0};
        n.BoutWeapon = Weapon::Sabre;
        n.CyranoMatches = std::vector<CyranoRecord>(3);
        return n;
    }

    // The order of these members matters: the fake sheets refer to the log, and the provider
    // points to the sheets. Members are destroyed in reverse, so the provider is withdrawn before
    // the sheets it points to.
    test::CallLog log;
    test::FakeCompetitionSheets sheets{log};
    ScopedProvider<CompetitionSheets> installed{&sheets};
};

TEST_F(ApplyCompetitionTest, APoolReplacesTheCompetitionInOneStep) {
    ApplyCompetition(Pool());
    // Clearing has to come before the new sheet is set up, or it would wipe what was just built.
    EXPECT_EQ(log, (test::CallLog{"Sheets.ClearAll", "Sheets.SetUpNewSheet"}));
    EXPECT_EQ(competition::Counts().PoolSize, 3);
    EXPECT_EQ(Competition().FencerCount, 3);
    EXPECT_EQ(Competition().CompetitionMode, CompetitionMode::Pool);
    EXPECT_EQ(Competition().Fencers[0].DisplayName, "New 1");
    EXPECT_EQ(pool::Progress().ImportedOrder, (QStringList{"1-2", "3-1"}));
    EXPECT_EQ(competition::Counts().FencerListSource, "FT");
    EXPECT_EQ(CompetitionData().CyranoMatches.size(), 3u);
    EXPECT_EQ(engine::Bout().Weapon, Weapon::Sabre);
    // The old competition's undo and snapshot are gone; the new one is saved.
    EXPECT_FALSE(QFile::exists(DataFolderPath() + "undo.kaq"));
    EXPECT_FALSE(QFile::exists(DataFolderPath() + "BoutStatus.kaq"));
    EXPECT_TRUE(QFile::exists(DataFolderPath() + "status.kaq"));
}

TEST_F(ApplyCompetitionTest, AnImportInPlaceOfAnotherCompetitionIsItsOwnCopy) {
    ApplyCompetition(Pool());  // the competition about to be replaced
    NewCompetition next = Pool();
    next.Fencers[0].DisplayName = QStringLiteral("Next One");
    ApplyCompetition(next);
    // One damaged status.kaq brings back the import, not the pool it replaced.
    const auto copy = ReadWholeFile(PreviousStatusPath());
    ASSERT_TRUE(copy);
    // The backup must match the current status byte for byte. If it still held the first pool,
    // with "New 1" as its first fencer, the two would differ.
    EXPECT_EQ(*copy, ReadWholeFile(StateFilePath(QStringLiteral("status"))).value_or(""));
}

TEST_F(ApplyCompetitionTest, ADEBoutGoesToTheFinalOfTheTableOfEight) {
    NewCompetition n;
    n.Effect = ImportEffect::Replace;
    n.Mode = CompetitionMode::DirectElimination;
    n.FencerCount = 2;
    n.DEFormat = DeFormat::Youth10;
    // Right score 7, no left score, right not the winner, left the winner. In the final's record
    // the absent score becomes 0 and the left win is stored as -1.
    n.DEBout = {7, std::nullopt, false, true};
    n.Priority = -1;
    n.PClockMarkMs = 3000;
    ApplyCompetition(n);
    EXPECT_EQ(log, (test::CallLog{"Sheets.ClearAll", "Sheets.SetUpNewSheet"}));
    // Two fencers would fit a table of two, but a single assigned bout is placed in the final of a
    // table of eight.
    EXPECT_EQ(competition::Counts().DETableSize, 8);
    const DEBoutRecord& final = CompetitionData().DE.DE8Bouts[kDEFinal];
    EXPECT_EQ(final.Fields[elimination::RightScore], 7);
    EXPECT_EQ(final.Fields[elimination::LeftScore], 0);
    EXPECT_EQ(final.Fields[elimination::LeftWon], -1);
    EXPECT_EQ(Settings().Format().De, DeFormat::Youth10);
    // The import's priority of -1 means the left side.
    EXPECT_EQ(engine::Bout().Priority, Side::Left);
    EXPECT_EQ(engine::Clock().PClockMarkMs, 3000);
    EXPECT_EQ(competition::Counts().DETableSize, 8);
}

TEST_F(ApplyCompetitionTest, EachEffectTouchesOnlyWhatItSays) {
    const struct {
        ImportEffect effect;
        test::CallLog calls;
        CompetitionMode mode;
        bool undoKept;
    } cases[] = {
        {ImportEffect::Nothing, {}, CompetitionMode::SingleBout, true},
        {ImportEffect::TeamMode, {}, CompetitionMode::Team, true},
        {ImportEffect::ClearOnly, {"Sheets.ClearAll"}, CompetitionMode::SingleBout, true},
    };
    for (const auto& c : cases) {
        // Run again by hand because the framework calls it once per test, not once per case; it
        // brings back the marker files and "Old One". It does not empty the log, so that follows.
        SetUp();
        log.clear();
        Competition().CompetitionMode = CompetitionMode::SingleBout;
        // The import is a complete pool, so the effect alone must hold back its fencers, mode and
        // files. Of the three cases, TeamMode changes the mode and ClearOnly calls the sheets, and
        // none saves a status.
        NewCompetition n = Pool();
        n.Effect = c.effect;
        ApplyCompetition(n);
        EXPECT_EQ(log, c.calls) << static_cast<int>(c.effect);
        EXPECT_EQ(Competition().CompetitionMode, c.mode);
        EXPECT_EQ(QFile::exists(DataFolderPath() + "undo.kaq"), c.undoKept);
        EXPECT_FALSE(QFile::exists(DataFolderPath() + "status.kaq"));
        // ClearOnly is left out, since the old name is promised only where nothing is cleared.
        if (c.effect != ImportEffect::ClearOnly) {
            EXPECT_EQ(Competition().Fencers[0].DisplayName, "Old One");
        }
    }
}

TEST_F(ApplyCompetitionTest, ClearingLeavesTheNumberOfFencersTheImportGives) {
    for (const int fencers : {0, 4}) {
        NewCompetition n;
        n.Effect = ImportEffect::ClearOnly;
        n.FencerCount = fencers;
        // Set back to 5 in each round, a number neither case uses, so the count found must come
        // from the import: 0 empties the list and 4 is taken as given.
        Competition().FencerCount = 5;
        ApplyCompetition(n);
        EXPECT_EQ(Competition().FencerCount, fencers);
        EXPECT_EQ(Competition().CompetitionMode, CompetitionMode::SingleBout);
    }
}

}  // namespace
}  // namespace kaq::link
