#include <gtest/gtest.h>

#include "link/bout_order_match.h"

namespace kaq::link {
namespace {

pool::OrderTable Order(std::initializer_list<std::pair<int, int>> rows) {
    pool::OrderTable t{};
    int i = 0;
    for (const auto& [r, l] : rows) {
        t[i][pool::kRight] = static_cast<std::int16_t>(r);
        t[i][pool::kLeft] = static_cast<std::int16_t>(l);
        ++i;
    }
    return t;
}

struct Case {
    const char* name;
    std::vector<IdPair> received;
    pool::OrderTable candidate;
    bool fits;
};

TEST(MatchOrder, DecidesColumnByColumn) {
    const Case cases[] = {
        {"one bout fits anything", {{"A", "B"}}, Order({{7, 3}}), true},
        {"same ids same numbers", {{"A", "B"}, {"C", "D"}, {"A", "C"}}, Order({{1, 2}, {3, 4}, {1, 3}}), true},
        {"right column conflict", {{"A", "B"}, {"C", "D"}, {"A", "C"}}, Order({{1, 2}, {3, 4}, {2, 3}}), false},
        {"columns apart", {{"A", "B"}, {"C", "A"}}, Order({{1, 2}, {3, 4}}), true},
        {"left column conflict", {{"A", "B"}, {"C", "B"}}, Order({{1, 2}, {3, 4}}), false},
        {"case counts", {{"a", "B"}, {"A", "C"}}, Order({{1, 2}, {3, 4}}), true},
        {"case counts, same id", {{"A", "B"}, {"A", "C"}}, Order({{1, 2}, {3, 4}}), false},
    };
    for (const Case& c : cases) EXPECT_EQ(MatchOrder(c.received, c.candidate), c.fits) << c.name;
}

TEST(MatchOrder, AListLongerThanTheTableFitsNothing) {
    std::vector<IdPair> many(122, IdPair{"A", "B"});
    EXPECT_FALSE(MatchOrder(many, pool::OrderTable{}));
}

}  // namespace
}  // namespace kaq::link
