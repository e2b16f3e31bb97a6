/*
 * Checks that fencer records and competition counts come through the status file, and what
 * restoring and clearing do to them. The record cases encode and decode in memory; the count test
 * saves a file, reads it back and hands the record to RestoreStatus. In the fencers' flag fields
 * -1 stands for set and 0 for not set.
 */
#include "competition_fixture.h"

#include "core/status_record.h"
#include "engine/status_files.h"

namespace kaq::competition::test {
namespace {

// --- the fencer record in the status file ---

struct SlotCase {
    const char* what;
    FencerRecord record;
};

// Filled first and then emptied, to show what EmptyFencerSlot spares: the display name goes,
// FTFencerID and FTFlag stay.
FencerRecord ClearedSlot() {
    FencerRecord f;
    f.DisplayName = "J.Smith";
    f.FTFencerID = "ft-9";
    f.FTText1 = "t1";
    f.FTFlag = -1;
    EmptyFencerSlot(f);
    return f;
}

// Values go by position, so they must follow the order of FencerRecord's fields; two strings
// swapped there would still build.
FencerRecord BlackCarded() {
    return {"Smith", "John", "A", "J.Smith", "FRA", "fra.gif", "Salle", "SR", "t1", "t2", -1, -1, "ft-1", 0};
}

class FencerRecords : public ::testing::TestWithParam<SlotCase> {};

TEST_P(FencerRecords, ComeBackFromTheStatusFileAsWritten) {
    StatusFileContent content;
    content.Fencers[3] = GetParam().record;
    const auto read = DecodeStatusFile(EncodeStatusFile(content));
    ASSERT_TRUE(read);
    const FencerRecord& f = read->Fencers[3];
    const FencerRecord& w = GetParam().record;
    // Pairs of pointers, so the list holds no copies of the strings.
    for (const auto& [got, want] : {std::pair{&f.LastName, &w.LastName}, std::pair{&f.DisplayName, &w.DisplayName},
                                    std::pair{&f.FTFencerID, &w.FTFencerID}, std::pair{&f.FTText1, &w.FTText1},
                                    std::pair{&f.ClubAbbrev, &w.ClubAbbrev}})
        EXPECT_EQ(*got, *want) << GetParam().what;
    EXPECT_EQ(f.Withdrawn, w.Withdrawn) << GetParam().what;
    EXPECT_EQ(f.BlackCard, w.BlackCard) << GetParam().what;
    EXPECT_EQ(f.FTFlag, w.FTFlag) << GetParam().what;
}

// A never used slot and a cleared one are both without a name and differ in Withdrawn, 0 against
// -1, so the file has to keep that flag.
INSTANTIATE_TEST_SUITE_P(Slots, FencerRecords,
                         ::testing::Values(SlotCase{"never used: fencing, nobody", FencerRecord{}},
                                           SlotCase{"cleared: withdrawn, the link's fields kept", ClearedSlot()},
                                           SlotCase{"removed by a black card", BlackCarded()}));

TEST(FencerRecords, AClearedSlotIsEmptyAndWithdrawnANeverUsedOneIsNot) {
    const FencerRecord cleared = ClearedSlot();
    EXPECT_TRUE(cleared.DisplayName.isEmpty());
    EXPECT_EQ(cleared.Withdrawn, -1);
    EXPECT_EQ(cleared.BlackCard, 0);
    EXPECT_EQ(cleared.FTFencerID, "ft-9");
    EXPECT_EQ(cleared.FTFlag, -1);
    EXPECT_EQ(FencerRecord{}.Withdrawn, 0);
}

// --- the competition's own fields of the saved status ---

TEST_F(CompetitionTest, TheNameOptionsAndCountsGoThroughTheStatusFile) {
    // Nine different numbers, so that two fields exchanged on the way would show. 21 is the number
    // of bouts in a pool of 7: 7 x 6 / 2.
    Counts() = {7, 21, 12, 5, 2, 16, 11, 3, 4, "FT", {true, false}};
    ASSERT_TRUE(engine::SaveStatus("status"));
    const auto read = ReadStatusFile("status");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Record.FullNamesText, "1");
    EXPECT_EQ(read->Record.ReverseNamesText, "0");
    EXPECT_EQ(read->Record.FencerListSource, "FT");
    EXPECT_EQ(read->Record.PoolBoutsToGo, 12);
    EXPECT_EQ(read->Record.DETableSize, 16);

    // Emptied, so what is checked below can come from the record alone.
    Counts() = {};
    Sheets().RestoreStatus(read->Record);
    const CompetitionCounts& p = Counts();
    EXPECT_EQ(p.PoolSize, 7);
    EXPECT_EQ(p.PoolBoutTotal, 21);
    EXPECT_EQ(p.PoolBoutsToGo, 12);
    EXPECT_EQ(p.CurrentPoolBout, 5);
    EXPECT_EQ(p.BoutListIndex, 2);
    EXPECT_EQ(p.DETableSize, 16);
    EXPECT_EQ(p.DEFencerCount, 11);
    EXPECT_EQ(p.DE8BoutNumber, 3);
    EXPECT_EQ(p.DE16BoutNumber, 4);
    EXPECT_EQ(p.FencerListSource, "FT");
    EXPECT_TRUE(p.Names.FullNames);
    EXPECT_FALSE(p.Names.ReverseNames);
}

TEST_F(CompetitionTest, RestoredCountsStayWithinTheTables) {
    // Most numbers out of range go to the nearest limit: 40 to 16, -3 to 0, 99 to 8, and 500 to
    // 120, the bouts of a pool of 16 (16 x 15 / 2). A table size of 12 becomes 0 and not a
    // neighbouring size.
    StatusRecord s;
    s.PoolSize = 40;
    s.PoolBoutsToGo = -3;
    s.CurrentPoolBout = 500;
    s.DETableSize = 12;
    s.DE8BoutNumber = 99;
    Sheets().RestoreStatus(s);
    EXPECT_EQ(Counts().PoolSize, 16);
    EXPECT_EQ(Counts().PoolBoutsToGo, 0);
    EXPECT_EQ(Counts().CurrentPoolBout, 120);
    EXPECT_EQ(Counts().DETableSize, 0);
    EXPECT_EQ(Counts().DE8BoutNumber, 8);
}

TEST_F(CompetitionTest, ClearAllEndsTheCompetitionButKeepsTheNameOptions) {
    Entry().Open();
    ASSERT_TRUE(Type(1, "Able, Ann"));
    Competition().FencerCount = 1;
    Competition().CompetitionMode = CompetitionMode::Pool;
    Counts().PoolSize = 1;
    Counts().FencerListSource = "FT";
    Counts().Names = {true, true};
    // Switched off beforehand, so that the last check shows ClearAll switching it on again.
    Entry().SetInputEnabled(false);
    Sheets().ClearAll();
    EXPECT_EQ(Competition().CompetitionMode, CompetitionMode::SingleBout);
    EXPECT_FALSE(Entry().RowFilled(0));
    EXPECT_EQ(Competition().Fencers[0].Withdrawn, -1);
    EXPECT_EQ(Counts().PoolSize, 0);
    EXPECT_EQ(Counts().FencerListSource, "KAQ");
    EXPECT_TRUE(Counts().Names.FullNames);
    EXPECT_TRUE(Entry().Numbers().isEmpty());
    EXPECT_TRUE(Entry().InputEnabled());
}

}  // namespace
}  // namespace kaq::competition::test
