#include <gtest/gtest.h>

#include "doublestrip/kept_for_master.h"

namespace kaq::doublestrip {
namespace {

const DoneMessage kResult{"A2",
                          "A1",
                          2,
                          {"ANN A.", "ANN", "Ann", "", 5, false, false, true},
                          {"BEA B.", "BEA", "Bea", "", 1, false, true, false},
                          "0.5"};

TEST(KeptForMaster, WhatIsKeptComesBackFromItsText) {
    const KeptForMaster cases[] = {
        {},
        {"A1", "0.5", std::nullopt, false},
        {"", "", kResult, false},
        {"", "", kResult, true},
        {"B1", "0.25", kResult, false},
    };
    for (const KeptForMaster& kept : cases) {
        const QString text = EncodeKept(kept);
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(DecodeKept(text), kept);
    }
    EXPECT_EQ(EncodeKept({}), "");
}

TEST(KeptForMaster, AnEarlierStatusNamesTheMasterAloneAndADamagedResultIsNotKept) {
    EXPECT_EQ(DecodeKept("A1"), (KeptForMaster{"A1", "", std::nullopt, false}));
    EXPECT_EQ(DecodeKept("\n\n|KAQDS|DSDone|A2|A1|2|\nRefused"), KeptForMaster{});
}

TEST(KeptForMaster, TheResultReadsWithBothNamesAndScores) {
    EXPECT_EQ(ResultLine(kResult), "ANN A. 5 - BEA B. 1");
}

}  // namespace
}  // namespace kaq::doublestrip
