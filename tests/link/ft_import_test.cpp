/*
 * Checks how a parsed FencingTime reply becomes a list of NewCompetition values, from the
 * splitting of names to whole pool, DE and team blocks. Parsed reads a recorded reply from the
 * fixture folder, and Context supplies what the strip already knows and the reply does not hold.
 * Some tests go through ImportReply, others build one block by hand and call FromPoolBlock or
 * FromDEBlock to reach cases the recorded replies lack. The country list is global, so the fixture
 * fills it before a test and empties it afterwards.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "competition/lookup_lists.h"
#include "link/cyrano_message.h"
#include "link/ft_import.h"

namespace kaq::link {
namespace {

// The folder comes from the KAQ_FIXTURES environment variable, so the tests need it set. A reply
// that cannot be parsed becomes an empty FtReply, and the caller then fails on the number of
// competitions instead of reading a missing value.
FtReply Parsed(const char* name) {
    QFile f(qEnvironmentVariable("KAQ_FIXTURES") + QStringLiteral("/link/") + QLatin1String(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return ParseReply(f.readAll()).value_or(FtReply{});
}

// The values are chosen to be recognised later: pool "4" comes back in "Pool 4", EV9 and piste 12
// in the built matches. Slot 5 lies beyond the pool of three, which shows what is kept and what is
// emptied there.
FtImportContext Context() {
    FtImportContext c;
    c.PoolNumber = "4";
    Field(c.LastReceived, H::Competition) = "EV9";
    Field(c.LastDisp, H::Piste) = "12";
    c.Current[5].FTText1 = "earlier";
    c.Current[5].DisplayName = "Someone";
    return c;
}

class FtImport : public ::testing::Test {
protected:
    void SetUp() override {
        // USA stands in three rows with different flags, so the flag that is found tells which row
        // was used.
        competition::Lookups().Countries = {{"USA", "first row", "no"},
                                            {"USA", "United States", "us"},
                                            {"ESP", "Spain", "es"},
                                            {"USA", "United States", "us2"}};
    }
    void TearDown() override { competition::Lookups() = {}; }
};

// A middle name is taken from the second word of the first name if there is one: "Ann Lee" becomes
// "Ann lee" and splits into "Ann" and "lee", and the last name stays whole as "Van dyke".
// Otherwise a last name of several words is split: "de la cruz" gives "De" and "la cruz". A middle
// name that is sent is just capitalised.
TEST_F(FtImport, NamesAreCapitalisedAndSplit) {
    const struct {
        const char *last, *first, *middle, *wantLast, *wantFirst, *wantMiddle;
    } cases[] = {
        {"SMITH", "John", "", "Smith", "John", ""},
        {"SMITH", "john paul", "", "Smith", "John", "paul"},
        {"de la cruz", "MARIA", "", "De", "Maria", "la cruz"},
        {"van dyke", "Ann Lee", "", "Van dyke", "Ann", "lee"},
        {"LEE", "ann", "MAY", "Lee", "Ann", "May"},
    };
    for (const auto& c : cases) {
        FtCompetitor in;
        in.LastName = c.last;
        in.FirstName = c.first;
        in.MiddleName = c.middle;
        FencerRecord out;
        SplitNames(in, out);
        EXPECT_EQ(out.LastName, c.wantLast) << c.last;
        EXPECT_EQ(out.FirstName, c.wantFirst) << c.last;
        EXPECT_EQ(out.MiddleName, c.wantMiddle) << c.last;
    }
}

TEST_F(FtImport, APoolTakesFencersBoutsAndMatches) {
    const auto all = ImportReply(Parsed("reply_pool.txt"), Context());
    ASSERT_EQ(all.size(), 1u);
    const NewCompetition& n = all[0];
    EXPECT_EQ(n.Effect, ImportEffect::Replace);
    EXPECT_EQ(n.Mode, CompetitionMode::Pool);
    EXPECT_EQ(n.FencerCount, 3);
    EXPECT_EQ(n.Strip, "B2");
    EXPECT_EQ(n.BoutWeapon, Weapon::Sabre);
    EXPECT_EQ(n.RefereeText, "JONES Tom (GBR)");
    EXPECT_EQ(n.AssignedText, "Pool 4");
    EXPECT_EQ(n.Fencers[0].DisplayName, "J.Smith");
    EXPECT_EQ(n.Fencers[0].MiddleName, "paul");
    EXPECT_EQ(n.Fencers[0].FlagName, "us2");  // the last row with the code
    EXPECT_EQ(n.Fencers[1].FlagName, "es");
    EXPECT_EQ(n.Fencers[2].FlagName, "");
    EXPECT_EQ(n.Fencers[0].FTFlag, -1);
    EXPECT_EQ(n.Fencers[0].Withdrawn, 0);
    // Slots beyond the pool are emptied; what the software sent earlier stays with them.
    EXPECT_EQ(n.Fencers[5].DisplayName, "");
    // An unused slot counts as withdrawn (-1), whereas the fencer checked above has 0.
    EXPECT_EQ(n.Fencers[5].Withdrawn, -1);
    EXPECT_EQ(n.Fencers[5].FTText1, "earlier");
    EXPECT_EQ(n.ImportFencerIds[3], "F3");
    // Bout 1 is fenced; bout 3 has scores but no winner and is still to fence.
    EXPECT_EQ(n.PoolBoutTotal, 3);
    EXPECT_EQ(n.PoolBoutsDone, 1);
    EXPECT_EQ(n.OrderLines, (QStringList{"3-1", "2-3"}));
    EXPECT_EQ(n.Order[0][0], -1);
    // Order counts bouts from 0, with the right fencer's number first: Order[2] is bout 3, fencer
    // 2 against fencer 3. A fenced bout has -1 there, as Order[0] shows.
    EXPECT_EQ(n.Order[2][0], 2);
    EXPECT_EQ(n.BoutResults[3].LeftScore, 4);
    EXPECT_EQ(n.BoutResults[1].RightWon, -1);
    ASSERT_TRUE(n.CyranoMatches);
    // The match list holds the fenced bout too, unlike OrderLines, which has the two open ones.
    ASSERT_EQ(n.CyranoMatches->size(), 3u);
    const CyranoRecord& m = (*n.CyranoMatches)[0];
    EXPECT_EQ(Field(m, H::Match), "1");
    EXPECT_EQ(Field(m, H::Competition), "EV9");  // kept from the last message
    EXPECT_EQ(Field(m.RightFencer, F::Name), "SMITH John");
    EXPECT_EQ(Field(m.RightFencer, F::Status), "V");
    EXPECT_EQ(Field(m.LeftFencer, F::Status), "D");
    EXPECT_EQ(Field((*n.CyranoMatches)[2].LeftFencer, F::Status), "U");
    EXPECT_EQ(n.CyranoState, LinkState::Active);
}

// The first import finds the single bout won and gives the "All Bouts Complete" text with a fencer
// count of 0, although the block says 2. The second has Complete set, which leads to a different
// result for the same bouts.
TEST_F(FtImport, APoolWithNothingLeftOnlyClears) {
    FtPoolBlock p;
    p.FencerCount = 2;
    FtBout b;
    b.Number = 1;
    b.Right = 1;
    b.Left = 2;
    b.LeftWon = true;
    p.Bouts = {b};
    NewCompetition n = FromPoolBlock(p, Context());
    EXPECT_EQ(n.Effect, ImportEffect::ClearOnly);
    EXPECT_EQ(n.AssignedText, "All Bouts Complete");
    EXPECT_EQ(n.CyranoState, LinkState::Waiting);
    EXPECT_EQ(n.FencerCount, 0);
    // A pool the software reports as over is cleared too, keeping its number of fencers.
    p.Complete = true;
    n = FromPoolBlock(p, Context());
    EXPECT_EQ(n.Effect, ImportEffect::ClearOnly);
    EXPECT_TRUE(n.AssignedBoutComplete);
    EXPECT_EQ(n.FencerCount, 2);
    EXPECT_TRUE(n.AssignedText.isEmpty());
}

TEST_F(FtImport, ADEBoutTakesFormatPriorityAndPClock) {
    const auto all = ImportReply(Parsed("reply_pool_de.txt"), Context());
    ASSERT_EQ(all.size(), 2u);
    // The reply holds a pool block and then a DE block, and the competitions keep that order.
    const NewCompetition& n = all[1];
    EXPECT_EQ(n.Mode, CompetitionMode::DirectElimination);
    EXPECT_EQ(n.DEFormat, DeFormat::Youth10);  // "2y" in any case
    EXPECT_EQ(n.Fencers[0].LastName, "Brown");
    EXPECT_EQ(n.Fencers[1].LastName, "Green");
    EXPECT_EQ(n.Priority, -1);
    EXPECT_EQ(n.PClockMarkMs, 3000);
    EXPECT_EQ(n.DEBout.RightScore, 7);
    EXPECT_EQ(n.AssignedText, "DE T16-3");
    EXPECT_TRUE(n.AssignmentReady);
    ASSERT_TRUE(n.CyranoMatch);
    EXPECT_EQ(Field(*n.CyranoMatch, H::Piste), "12");  // from the last DISP
    EXPECT_EQ(Field(*n.CyranoMatch, H::Phase), "PH2");
    EXPECT_EQ(Field(n.CyranoMatch->LeftFencer, F::Id), "F6");

    // The format is read in any case but the priority is not: "R" gives 1 and "L" gives -1, while
    // "r" and "N" give 0. An unknown format such as "4" leaves the format unset. The P-clock mark
    // needs the second value: 5 alone gives none, 3000 alone gives 3000, and 1 with 1 gives 2.
    const struct {
        const char *format, *priority, *first, *second;
        std::optional<DeFormat> wantFormat;
        int wantPriority;
        std::optional<std::int64_t> wantMark;
    } cases[] = {
        {"3", "R", "", "3000", DeFormat::ThreePeriods, 1, 3000},
        {"1b2of3", "r", "5", "", DeFormat::BestOf3, 0, std::nullopt},
        {"2V", "N", "", "", DeFormat::TwoPeriods, 0, std::nullopt},
        {"4", "L", "1", "1", std::nullopt, -1, 2},
    };
    for (const auto& c : cases) {
        FtDEBlock de;
        de.Format = c.format;
        de.Priority = c.priority;
        // An empty string leaves the field unset; toInt would turn it into a 0, which is a value
        // of its own.
        if (*c.first) de.PClockFirst = QString(c.first).toInt();
        if (*c.second) de.PClockSecond = QString(c.second).toInt();
        const NewCompetition d = FromDEBlock(de, Context());
        EXPECT_EQ(d.DEFormat, c.wantFormat) << c.format;
        EXPECT_EQ(d.Priority, c.wantPriority) << c.priority;
        EXPECT_EQ(d.PClockMarkMs, c.wantMark) << c.first << "/" << c.second;
    }
}

// Unlike a complete pool, which clears the strip, a complete DE bout leaves it as it is and just
// shows a toast.
TEST_F(FtImport, ACompleteDEBoutChangesNothingAndSaysSo) {
    FtDEBlock de;
    de.Complete = true;
    const NewCompetition n = FromDEBlock(de, Context());
    EXPECT_EQ(n.Effect, ImportEffect::Nothing);
    EXPECT_EQ(n.ToastText, "That bout is complete.");
    EXPECT_EQ(n.ToastCaption, "Bout complete");
}

TEST_F(FtImport, WeaponsAndTeam) {
    // The weapon line must match in case too, so "foil" sets no weapon.
    const struct {
        const char* line;
        std::optional<Weapon> want;
    } cases[] = {{"Foil", Weapon::Foil}, {"Epee", Weapon::Epee}, {"Saber", Weapon::Sabre}, {"foil", std::nullopt}};
    for (const auto& c : cases) {
        FtPoolBlock p;
        p.Weapon = c.line;
        EXPECT_EQ(FromPoolBlock(p, Context()).BoutWeapon, c.want) << c.line;
    }
    FtReply team;
    // A default-made block counts as a team block, which is why the pool block further down has to
    // name its kind.
    team.Blocks.push_back({});
    const auto n = ImportReply(team, Context());
    ASSERT_EQ(n.size(), 1u);
    EXPECT_EQ(n[0].Effect, ImportEffect::TeamMode);
    EXPECT_EQ(n[0].Mode, CompetitionMode::Team);

    // A run of team blocks is one switch; a pool between two runs keeps its place.
    FtReply runs;
    // 1000 team blocks, one pool and 3 team blocks are 1004 blocks but give three competitions,
    // since neighbouring team blocks are merged. Without the pool between them the two runs would
    // be one.
    for (int i = 0; i < 1000; ++i) runs.Blocks.push_back({});
    runs.Blocks.push_back({.Kind = BlockKind::Pool});
    for (int i = 0; i < 3; ++i) runs.Blocks.push_back({});
    const auto switches = ImportReply(runs, Context());
    ASSERT_EQ(switches.size(), 3u);
    EXPECT_EQ(switches[0].Effect, ImportEffect::TeamMode);
    // The pool block has no bouts, so the test asks no more than that its result is not a team
    // switch.
    EXPECT_NE(switches[1].Effect, ImportEffect::TeamMode);
    EXPECT_EQ(switches[2].Effect, ImportEffect::TeamMode);
}

}  // namespace
}  // namespace kaq::link
