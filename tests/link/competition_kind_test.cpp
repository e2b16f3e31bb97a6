// Which kind of competition a match the server names is, walked or as a single bout.
#include <gtest/gtest.h>

#include "link/competition_kind.h"

namespace kaq::link::test {
namespace {

TEST(CompetitionKind, ByTypePhaseAndPoolTableau) {
    constexpr auto Team = CompetitionMode::Team;
    constexpr auto Pool = CompetitionMode::Pool;
    constexpr auto DE = CompetitionMode::DirectElimination;
    struct Case {
        const char* type;
        const char* phase;
        const char* poolTableau;
        CompetitionMode walked, single;
    };
    const Case cases[] = {
        {"T", "3", "T16", Team, Team},                                 // a team match whatever it names
        {"T", "1", "P1", Team, Team},  {"I", "1", "T16", Pool, Pool},  // the first phase is the pools
        {"I", "3", "T16", DE, DE},                                     // a table in a later phase
        {"I", "3", "t16", Pool, DE},                                   // only a capital T names a table
        {"I", "2", "P3", Pool, DE},  // a named pool is a pool walked; a single bout needs a number
        {"I", "2", "3", Pool, Pool},   {"I", "2", "", Pool, DE},      {"", "", "", Pool, DE},
        {"i", "10", "X", Pool, Pool},  // "10" begins with "1"; only a capital T makes a team
    };
    for (const Case& c : cases) {
        CyranoRecord m;
        Field(m, H::Type) = QString::fromLatin1(c.type);
        Field(m, H::Phase) = QString::fromLatin1(c.phase);
        Field(m, H::PoolTableau) = QString::fromLatin1(c.poolTableau);
        SCOPED_TRACE(testing::Message() << c.type << "/" << c.phase << "/" << c.poolTableau);
        EXPECT_EQ(CompetitionKindOf(m, TakeUp::Walk), c.walked);
        EXPECT_EQ(CompetitionKindOf(m, TakeUp::SingleBout), c.single);
    }
}

}  // namespace
}  // namespace kaq::link::test
