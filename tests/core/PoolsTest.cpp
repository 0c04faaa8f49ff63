#include "core/Pools.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "support/DrawOf.h"

namespace {

std::string Text(const ClassName& name) {
  return std::holds_alternative<int64_t>(name) ? std::to_string(std::get<int64_t>(name)) : std::get<std::string>(name);
}

// 5 of 1-50 and 1 of 0-9, as a Superzahl would be drawn.
const GameShape kTwoPools{{{5, 1, 50, true, "numbers"}, {1, 0, 9, true, "Superzahl"}}, std::nullopt, {}};

TEST(Pools, APoolsNumbersAreTheDrawsOfItsOwnShape) {
  const Draw draws[] = {DrawOf({3, 14, 15, 42, 50, 0}), DrawOf({1, 2, 3, 4, 5, 9})};
  EXPECT_EQ(PoolStart(kTwoPools, 1), 5u);
  const DrawShape superzahl = PoolDrawShape(kTwoPools, 1);
  EXPECT_EQ(superzahl.perDraw, 1);
  EXPECT_EQ(superzahl.lowest, 0);
  EXPECT_EQ(superzahl.Count(), 10);
  EXPECT_EQ(PoolDraws(kTwoPools, 1, draws), (std::vector<Draw>{DrawOf({0}), DrawOf({9})}));
  EXPECT_EQ(PoolDraws(kTwoPools, 0, draws)[0], DrawOf({3, 14, 15, 42, 50}));
}

// The Superzahl's 0 counts as a number, an even one, in the lower half and
// the decade 0-9; the sums start at 0.
TEST(Pools, APoolFromZeroCountsItsOwnValues) {
  const DrawShape shape = PoolDrawShape(kTwoPools, 1);
  const std::vector<Draw> draws = {DrawOf({0}), DrawOf({0}), DrawOf({5}), DrawOf({9})};
  const TallyInput input{shape, draws, {}};
  // statistic -> class -> count, each beside its expected count of 4 draws.
  const std::map<std::string, std::map<std::string, std::pair<int64_t, double>>> expected = {
      {"frequency", {{"0", {2, 0.4}}, {"5", {1, 0.4}}, {"9", {1, 0.4}}, {"4", {0, 0.4}}}},
      {"odd-even", {{"0", {2, 2.0}}, {"1", {2, 2.0}}}},
      {"low-high", {{"0", {2, 2.0}}, {"1", {2, 2.0}}}},
      {"sums", {{"0", {2, 0.4}}, {"9", {1, 0.4}}}},
      {"decades", {{"0-9", {4, 4.0}}}},
  };
  for (const auto& [name, classes] : expected) {
    const StatisticCounting& counting = *FindCounting(name);
    const Tally tally = counting.count(input);
    std::map<std::string, size_t> indexOf;
    for (size_t c = 0; c < tally.counts.size(); ++c) indexOf[Text(counting.className(shape, c))] = c;
    for (const auto& [className, countAndExpected] : classes) {
      ASSERT_TRUE(indexOf.count(className)) << name << " " << className;
      EXPECT_EQ(tally.counts[indexOf[className]], countAndExpected.first) << name << " " << className;
      EXPECT_NEAR(static_cast<double>(tally.expected[indexOf[className]]), countAndExpected.second, 1e-12)
          << name << " " << className;
    }
  }
}

TEST(Pools, StatisticsApplyWhereADrawCanVary) {
  struct Case {
    DrawShape shape;
    std::vector<std::string> apply;
  };
  const Case cases[] = {
      {{1, 9, 0}, {"frequency", "sums", "odd-even", "low-high", "repeats", "combination"}},  // a Superzahl
      {{2, 12},
       {"span", "gaps", "frequency", "pairs", "sums", "odd-even", "low-high", "decades", "consecutive", "repeats",
        "combination"}},
      {{1, 20, 11}, {"frequency", "sums", "odd-even", "low-high", "decades", "repeats", "combination"}},
      {{3, 3}, {}},  // every number drawn
  };
  for (const Case& c : cases) {
    std::vector<std::string> apply;
    for (const StatisticCounting& counting : kStatisticCountings) {
      if (StatisticApplies(counting, c.shape)) apply.emplace_back(counting.name);
    }
    EXPECT_EQ(apply, c.apply) << c.shape.perDraw << " of " << c.shape.lowest << "-" << c.shape.highest;
  }
}

}  // namespace
