// A reset puts a state back as fresh, whether the state changed or only looks as fresh.
#include <gtest/gtest.h>

#include <QString>
#include <cmath>
#include <cstring>
#include <new>
#include <optional>
#include <vector>

#include "core/reset_all.h"
#include "core/status_store.h"

namespace kaq {
namespace {

// The defaulted comparison looks at members only: it ignores padding and takes -0.0 as equal to
// 0.0. What depends on raw bytes or on a sign needs a check of its own.
struct Sample {
    QString Text = QString(3, u'x');  // heap data, shared with the fresh copy
    std::vector<int> Values = std::vector<int>(2, 7);
    std::optional<QString> Maybe;
    char Small = 'a';  // padding follows
    double Number = 0.5;
    bool operator==(const Sample&) const = default;
};

// Each change runs on a state already put back once, so MakeFresh is tried on its own result as
// well as on a newly built Sample.
TEST(MakeFresh, PutsBackWhateverChanged) {
    const Sample fresh;
    const struct {
        const char* what;
        void (*change)(Sample&);
    } cases[] = {
        {"nothing", [](Sample&) {}},
        {"a text", [](Sample& s) { s.Text += u'y'; }},
        {"a text made again the same", [](Sample& s) { s.Text = QString(3, u'x'); }},
        {"a list", [](Sample& s) { s.Values.push_back(1); }},
        {"a list emptied", [](Sample& s) { s.Values.clear(); }},
        {"an optional text", [](Sample& s) { s.Maybe = QStringLiteral("m"); }},
        {"a character", [](Sample& s) { s.Small = 'b'; }},
        {"a number to minus zero", [](Sample& s) { s.Number = -0.0; }},
    };
    for (const auto& c : cases) {
        Sample s;
        MakeFresh(s);
        c.change(s);
        MakeFresh(s);
        EXPECT_EQ(s, fresh) << c.what;
        // The comparison above would let -0.0 through, so the sign is asked for apart.
        EXPECT_FALSE(std::signbit(s.Number)) << c.what;
        // Reset twice in a row: the second finds it as fresh.
        MakeFresh(s);
        EXPECT_EQ(s, fresh) << c.what;
    }
}

TEST(MakeFresh, StateWithOtherPaddingIsStillPutBack) {
    alignas(Sample) unsigned char storage[sizeof(Sample)];
    // Constructing a Sample need not write its padding, so these bytes can stay 0xA5 there while
    // its members equal a fresh one's.
    std::memset(storage, 0xA5, sizeof storage);
    auto* s = new (storage) Sample;
    s->Small = 'z';
    MakeFresh(*s);
    EXPECT_EQ(*s, Sample{});
    // An object made by placement new is not destroyed with its storage; without this call the
    // text and the list would leak.
    s->~Sample();
}

TEST(ResetAll, PutsTheCompetitionDataBack) {
    const struct {
        const char* what;
        void (*change)(CompetitionFiles&);
    } cases[] = {
        {"nothing", [](CompetitionFiles&) {}},
        {"a match's text", [](CompetitionFiles& d) { d.CyranoMatches[0].Header[3] = QStringLiteral("12"); }},
        {"a match added", [](CompetitionFiles& d) { d.CyranoMatches.emplace_back(); }},
        {"the matches emptied", [](CompetitionFiles& d) { d.CyranoMatches.clear(); }},
        {"a pool bout", [](CompetitionFiles& d) { d.Pool.BoutResults[120].LeftScore = 5; }},
        {"a DE bout", [](CompetitionFiles& d) { d.DE.BestOf3Scores[2][2] = 1; }},
        {"a team bout", [](CompetitionFiles& d) { d.Team.TeamBouts[9] = TeamBoutRecord{.BoutNumber = 9}; }},
    };
    for (const auto& c : cases) {
        // The competition data outlives a round, so this first reset keeps earlier changes out of
        // the case.
        ResetAll();
        c.change(CompetitionData());
        ResetAll();
        const CompetitionFiles fresh;
        EXPECT_EQ(CompetitionData().CyranoMatches, fresh.CyranoMatches) << c.what;
        EXPECT_EQ(CompetitionData().Pool, fresh.Pool) << c.what;
        EXPECT_EQ(CompetitionData().DE, fresh.DE) << c.what;
        EXPECT_EQ(CompetitionData().Team, fresh.Team) << c.what;
    }
}

TEST(SameBytes, TellsEveryByte) {
    unsigned char a[300];
    // The values wrap at 256: a[255] is 255, a[256] is 0 and a[299] is 43.
    for (std::size_t i = 0; i < sizeof a; ++i) a[i] = static_cast<unsigned char>(i);
    unsigned char b[sizeof a];
    std::memcpy(b, a, sizeof a);
    EXPECT_TRUE(SameBytes(a, b, sizeof a));
    for (std::size_t at :
         {std::size_t{0}, std::size_t{7}, std::size_t{127}, std::size_t{128}, std::size_t{256}, std::size_t{299}}) {
        // Flipping the lowest bit always makes the byte differ, and the second flip restores it,
        // so each round has one differing byte.
        b[at] ^= 1;
        EXPECT_FALSE(SameBytes(a, b, sizeof a)) << at;
        // For position 0 this compares no bytes at all, which must count as the same.
        EXPECT_TRUE(SameBytes(a, b, at)) << at;  // the bytes before it are the same
        b[at] ^= 1;
    }
}

}  // namespace
}  // namespace kaq
