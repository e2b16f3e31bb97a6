#include <gtest/gtest.h>

#include "core/kaq_state.h"
#include "link/pool_file_load.h"
#include "link/pool_file_window.h"
#include "pool/pool_progress.h"
#include "support/fake_competition_sheets.h"

namespace kaq::link {
namespace {

class LoadPoolFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        pool::ResetAll();
        Competition().Fencers[0].DisplayName = "Kept";
        pool::Progress().ImportedOrder = {"4-5"};
    }
    void TearDown() override {
        DestroyPoolFileWindow();
        pool::ResetAll();
    }
    static QString Fixture(const char* name) {
        return qEnvironmentVariable("KAQ_FIXTURES") + QStringLiteral("/link/") + QLatin1String(name);
    }
    test::CallLog log;
    test::FakeCompetitionSheets sheets{log};
    ScopedProvider<CompetitionSheets> installed{&sheets};
};

TEST_F(LoadPoolFileTest, TheFileReplacesTheListAndTheOrder) {
    const auto file = LoadPoolFile(Fixture("pool3.pfti"));
    ASSERT_TRUE(file);
    EXPECT_EQ(log, test::CallLog{"Sheets.ClearFencerList"});
    EXPECT_EQ(Competition().Fencers[0].DisplayName, "A.Karlsson");
    EXPECT_EQ(Competition().Fencers[2].LastName, "Durand-Lefebvre");
    EXPECT_EQ(Competition().Fencers[3].Withdrawn, -1);
    EXPECT_EQ(pool::Progress().ImportedOrder, (QStringList{"1 - 2", "3 - 1", "2 - 3"}));
    EXPECT_EQ(file->PoolID, QStringLiteral("P-12"));
}

TEST_F(LoadPoolFileTest, AFileThatCannotBeReadKeepsTheList) {
    for (const char* name : {"absent.pfti", "reply_pool.txt"}) {
        QString why;
        EXPECT_FALSE(LoadPoolFile(Fixture(name), &why)) << name;
        EXPECT_FALSE(why.isEmpty());
        EXPECT_TRUE(log.empty());
        EXPECT_EQ(Competition().Fencers[0].DisplayName, "Kept");
        EXPECT_EQ(pool::Progress().ImportedOrder, QStringList{"4-5"});
    }
}

}  // namespace
}  // namespace kaq::link
