// A status file whose double-strip field is not what the strip kept is refused as a damaged file is:
// kept aside as status.kaq.rejected, with a reason that names the kept result as far as it reads,
// and the file left in place. The copy kept beside status.kaq is read so too.
#include <gtest/gtest.h>

#include <QFile>

#include "core/data_folder.h"
#include "core/provider.h"
#include "core/state_file.h"
#include "core/status_store.h"
#include "doublestrip/double_strip_provider.h"
#include "doublestrip/kept_for_master.h"
#include "support/refused_status.h"

namespace kaq::doublestrip {
namespace {

const FencerBlock kAnn{"ANN A.", "ANN", "Ann", "", "Club", "CLB", "FRA", ""};
const FencerBlock kBea{"BEA B.", "BEA", "Bea", "", "Club", "CLB", "ITA", ""};
const ToDoMessage kHandOut{"A1", "A2", "epee", 2, kAnn, kBea, "0.5"};

DoneMessage Result(int right, int left) {
    return {"A2",
            "A1",
            2,
            {"ANN A.", "ANN", "Ann", "", right, false, false, true},
            {"BEA B.", "BEA", "Bea", "", left, false, false, false},
            "0.5"};
}

QString KeptText(const DoneMessage& result) {
    KeptForMaster kept;
    kept.Results.push_back({result, KeptStanding::Unreached, kHandOut});
    return EncodeKept(kept);
}

// A partner's status, a pool to `poolMaxScore` made final, with `kept` as its double-strip field.
QByteArray StatusKeeping(const QString& kept, int poolMaxScore = 5) {
    StatusFileContent content;
    content.Record.PoolMaxScore = static_cast<std::int16_t>(poolMaxScore);
    content.Record.DoubleStripKept = kept;
    return EncodeStatusFile(content);
}

class KeptInTheStatus : public ::testing::Test {
protected:
    void SetUp() override {
        SetUpDataFolder();
        DropPreviousStatus();
    }

    DoubleStripProvider provider;
    ScopedProvider<DoubleStrip> installed{&provider};
};

TEST_F(KeptInTheStatus, ADamagedFieldRefusesTheFileNamingTheResultAsFarAsItReads) {
    QString flipped = KeptText(Result(5, 1));
    flipped.replace("|True|", "|Tsue|");
    DoneMessage otherFencer = Result(5, 1);
    otherFencer.Left.DisplayName = "CAT C.";
    const struct {
        const char* what;
        QString kept;
        const char* reason;    // empty: the file reads
        int poolMaxScore = 5;  // the pool's score, as the status holds it (the strip starts with 5)
    } cases[] = {
        {"nothing kept", "", ""},
        {"a result its bout can end with", KeptText(Result(5, 1)), ""},
        {"a text of an earlier version", "A1", ""},
        {"99-99 in a pool to 5", KeptText(Result(99, 99)), "ANN A. 99 - BEA B. 99"},
        {"5 to -1", KeptText(Result(5, -1)), "ANN A. 5 - BEA B. -1"},
        {"another fencer", KeptText(otherFencer), "its fencers are not ANN A. and BEA B."},
        {"one flipped bit", flipped, "ANN A. 5 - BEA B. 1"},
        {"10-7 in a pool to 10", KeptText(Result(10, 7)), "", 10},
        {"11-7 in a pool to 10", KeptText(Result(11, 7)), "ANN A. 11 - BEA B. 7", 10},
        {"4-3 in a pool to 4", KeptText(Result(4, 3)), "", 4},
        {"5-3 in a pool to 4", KeptText(Result(5, 3)), "ANN A. 5 - BEA B. 3", 4},
        // What a later version keeps that this one does not know is no damage; its line changed is.
        {"a line of a later version", KeptText(Result(5, 1)) + "\n" + KindCheckedLine("Later", {"0.5", "x"}), ""},
        {"a line of a later version changed",
         KeptText(Result(5, 1)) + "\n" + KindCheckedLine("Later", {"0.5", "x"}).replace("|x|", "|y|"), "this strip"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        kaq::test::ExpectStatusReadOrRefused(StatusKeeping(c.kept, c.poolMaxScore), c.reason);
    }
}

// A restore that falls back to the copy takes it only when it reads whole, its double-strip field
// included.
TEST_F(KeptInTheStatus, TheCopyIsReadSoToo) {
    for (const bool damaged : {false, true}) {
        SCOPED_TRACE(damaged ? "a damaged copy" : "a sound copy");
        ASSERT_TRUE(ReplaceFile(PreviousStatusPath(), StatusKeeping(KeptText(Result(damaged ? 9 : 5, 1)))));
        EXPECT_EQ(RestorePreviousStatus().has_value(), !damaged);
    }
}

}  // namespace
}  // namespace kaq::doublestrip
