// A reset puts a state back as fresh, whether the state changed or only looks as fresh.
#include <gtest/gtest.h>

#include <QString>
#include <cmath>
#include <cstring>
#include <new>
#include <optional>
#include <vector>

#include "core/reset_all.h"

namespace kaq {
namespace {

struct Sample {
    QString Text = QString(3, u'x');  // heap data, shared with the fresh copy
    std::vector<int> Values = std::vector<int>(2, 7);
    std::optional<QString> Maybe;
    char Small = 'a';  // padding follows
    double Number = 0.5;
    bool operator==(const Sample&) const = default;
};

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
        EXPECT_FALSE(std::signbit(s.Number)) << c.what;
        // Reset twice in a row: the second finds it as fresh.
        MakeFresh(s);
        EXPECT_EQ(s, fresh) << c.what;
    }
}

TEST(MakeFresh, StateWithOtherPaddingIsStillPutBack) {
    alignas(Sample) unsigned char storage[sizeof(Sample)];
    std::memset(storage, 0xA5, sizeof storage);
    auto* s = new (storage) Sample;
    s->Small = 'z';
    MakeFresh(*s);
    EXPECT_EQ(*s, Sample{});
    s->~Sample();
}

TEST(SameBytes, TellsEveryByte) {
    unsigned char a[300];
    for (std::size_t i = 0; i < sizeof a; ++i) a[i] = static_cast<unsigned char>(i);
    unsigned char b[sizeof a];
    std::memcpy(b, a, sizeof a);
    EXPECT_TRUE(SameBytes(a, b, sizeof a));
    for (std::size_t at :
         {std::size_t{0}, std::size_t{7}, std::size_t{127}, std::size_t{128}, std::size_t{256}, std::size_t{299}}) {
        b[at] ^= 1;
        EXPECT_FALSE(SameBytes(a, b, sizeof a)) << at;
        EXPECT_TRUE(SameBytes(a, b, at)) << at;  // the bytes before it are the same
        b[at] ^= 1;
    }
}

}  // namespace
}  // namespace kaq
