#include "core/Statistics.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/Counting.h"
#include "core/ExpectedCounts.h"
#include "core/Pools.h"
#include "support/DrawOf.h"

namespace {

// Every K-subset of lowest to highest, in lexicographic order.
std::vector<Draw> EveryDraw(DrawShape shape) {
  std::vector<Draw> draws;
  std::vector<int> numbers(static_cast<size_t>(shape.perDraw));
  for (size_t p = 0; p < numbers.size(); ++p) numbers[p] = shape.lowest + static_cast<int>(p);
  for (;;) {
    draws.push_back(DrawOf(numbers));
    int p = shape.perDraw - 1;
    while (p >= 0 && numbers[static_cast<size_t>(p)] == shape.highest - shape.perDraw + 1 + p) --p;
    if (p < 0) return draws;
    ++numbers[static_cast<size_t>(p)];
    for (size_t q = static_cast<size_t>(p) + 1; q < numbers.size(); ++q) numbers[q] = numbers[q - 1] + 1;
  }
}

std::string Text(const ClassName& name) {
  return std::holds_alternative<int64_t>(name) ? std::to_string(std::get<int64_t>(name)) : std::get<std::string>(name);
}

// Over every ordered pair of possible draws as a history of two, each draw
// and each draw after another occur equally often: exactly the fair
// draw's proportions, so every count must equal the sum of its expected
// counts. The combination's tickets: the first draw and one from the middle.
// Pools that start at 0 or elsewhere, and of one number, as games' second
// pools are.
TEST(ExpectedCounts, EqualTheCountsOverEveryPossibleDraw) {
  for (const DrawShape shape :
       {DrawShape{3, 8}, DrawShape{4, 10}, DrawShape{3, 7, 0}, DrawShape{1, 3, 0}, DrawShape{2, 12, 3}}) {
    const std::vector<Draw> every = EveryDraw(shape);
    ASSERT_EQ(every.size(), DrawsPossible(shape));
    const std::vector<Draw> tickets = {every.front(), every[every.size() / 2]};
    for (const StatisticCounting& counting : kStatisticCountings) {
      SCOPED_TRACE(std::to_string(shape.perDraw) + " of " + std::to_string(shape.lowest) + "-" +
                   std::to_string(shape.highest) + " " + counting.name);
      std::vector<int64_t> counts;
      std::vector<long double> expected;
      for (const Draw& first : every) {
        for (const Draw& second : every) {
          const Draw history[] = {first, second};
          const Tally tally = counting.count({shape, history, tickets});
          counts.resize(tally.counts.size());
          expected.resize(tally.expected.size());
          for (size_t c = 0; c < counts.size(); ++c) {
            counts[c] += tally.counts[c];
            expected[c] += tally.expected[c];
          }
        }
      }
      ASSERT_EQ(counts.size(), expected.size());
      int64_t total = 0;
      for (size_t c = 0; c < counts.size(); ++c) {
        EXPECT_NEAR(static_cast<double>(expected[c]), static_cast<double>(counts[c]), 1e-6)
            << Text(counting.className(shape, c));
        total += counts[c];
      }
      // One number a draw has no span, gaps, pairs or neighbours to count.
      if (StatisticApplies(counting, shape)) {
        EXPECT_GT(total, 0);
      }
    }
  }
}

TEST(ExpectedCounts, KnownValues) {
  EXPECT_EQ(DrawsPossible(ShapeOf(Game645)), 8145060u);
  EXPECT_EQ(DrawsPossible(ShapeOf(Game739)), 15380937u);
  // Three odd numbers of six from 1 to 45 (23 odd): C(23,3) C(22,3).
  EXPECT_EQ(MarkedWays(ShapeOf(Game645), 23)[3], 1771u * 1540u);
  // The span 44 of 6/45: 1 and 45 with four of the 43 between.
  EXPECT_EQ(SpanWays(ShapeOf(Game645))[44], 123410u);
  // The sums 21 (1 to 6) and 255 (40 to 45) each once, every sum between.
  const std::vector<uint64_t> sums = SumWays(ShapeOf(Game645));
  EXPECT_EQ(sums.size(), 235u);
  EXPECT_EQ(sums.front(), 1u);
  EXPECT_EQ(sums.back(), 1u);
}

// Four 6/45 draws, counted by hand.
const std::vector<Draw> kFixture = {DrawOf({1, 2, 3, 20, 21, 45}), DrawOf({2, 3, 10, 19, 30, 44}),
                                    DrawOf({5, 9, 10, 11, 12, 40}), DrawOf({2, 9, 10, 11, 33, 45})};

TEST(Statistics, EachCountsTheFixtureAsByHand) {
  const DrawShape shape = ShapeOf(Game645);
  const Draw ticket = DrawOf({2, 9, 10, 20, 30, 40});
  // statistic -> class -> count; classes not named count 0.
  const std::map<std::string, std::map<std::string, int64_t>> expected = {
      {"span", {{"44", 1}, {"42", 1}, {"35", 1}, {"43", 1}}},
      {"gaps",
       {{"1", 9},
        {"17", 1},
        {"24", 1},
        {"7", 2},
        {"9", 1},
        {"11", 1},
        {"14", 1},
        {"4", 1},
        {"28", 1},
        {"22", 1},
        {"12", 1}}},
      {"frequency",
       {{"1", 1},
        {"2", 3},
        {"3", 2},
        {"5", 1},
        {"9", 2},
        {"10", 3},
        {"11", 2},
        {"12", 1},
        {"19", 1},
        {"20", 1},
        {"21", 1},
        {"30", 1},
        {"33", 1},
        {"40", 1},
        {"44", 1},
        {"45", 2}}},
      {"sums", {{"92", 1}, {"108", 1}, {"87", 1}, {"110", 1}}},
      {"odd-even", {{"2", 1}, {"3", 1}, {"4", 2}}},
      {"low-high", {{"4", 2}, {"5", 2}}},
      {"decades", {{"1-9", 9}, {"10-19", 7}, {"20-29", 2}, {"30-39", 2}, {"40-45", 4}}},
      {"consecutive", {{"3", 2}, {"1", 1}, {"2", 1}}},
      {"repeats", {{"2", 1}, {"1", 1}, {"3", 1}}},
      {"combination", {{"2", 1}, {"3", 3}}},
  };
  for (const auto& [name, classes] : expected) {
    SCOPED_TRACE(name);
    const StatisticCounting& counting = *FindCounting(name);
    const Draw tickets[] = {ticket};
    const Tally tally = counting.count({shape, kFixture, tickets});
    std::map<std::string, int64_t> counted;
    for (size_t c = 0; c < tally.counts.size(); ++c) {
      if (tally.counts[c] != 0) counted[Text(counting.className(shape, c))] = tally.counts[c];
    }
    EXPECT_EQ(counted, classes);
  }
}

TEST(Statistics, PairsAreOneCellEach) {
  const DrawShape shape = ShapeOf(Game645);
  const Tally tally = TallyPairs({shape, kFixture, {}});
  ASSERT_EQ(tally.counts.size(), 990u);
  EXPECT_EQ(Text(PairName(shape, 0)), "1-2");
  EXPECT_EQ(Text(PairName(shape, 989)), "44-45");
  EXPECT_EQ(tally.counts[PairIndex(shape, 9, 10)], 2);
  EXPECT_EQ(tally.counts[PairIndex(shape, 10, 11)], 2);
  EXPECT_EQ(tally.counts[PairIndex(shape, 2, 3)], 2);
  EXPECT_EQ(tally.counts[PairIndex(shape, 2, 45)], 2);
  EXPECT_EQ(tally.counts[PairIndex(shape, 1, 44)], 0);
  int64_t total = 0;
  for (int64_t count : tally.counts) total += count;
  EXPECT_EQ(total, 4 * 15);
  EXPECT_NEAR(static_cast<double>(tally.expected[0]), 4.0 * 30 / (45 * 44), 1e-12);
}

TEST(Statistics, LongestAbsenceCountsTheRunsAtBothEnds) {
  const std::vector<int32_t> longest = LongestAbsences(ShapeOf(Game645), kFixture);
  EXPECT_EQ(longest[2], 1);   // drawn 1, 2 and 4
  EXPECT_EQ(longest[1], 3);   // only in draw 1: the three after it
  EXPECT_EQ(longest[5], 2);   // only in draw 3: two before it
  EXPECT_EQ(longest[45], 2);  // draws 1 and 4
  EXPECT_EQ(longest[7], 4);   // never
}

TEST(Statistics, DecadesOfAGameWithoutAFullLastDecade) {
  EXPECT_EQ(Text(DecadeName(ShapeOf(Game739), 3)), "30-39");
  EXPECT_EQ(Text(DecadeName({6, 40}, 4)), "40");
  EXPECT_EQ(TallyDecades({ShapeOf(Game739), {}, {}}).counts.size(), 4u);
}

TEST(PrizeClasses, EveryScreenGameListsItsOwn) {
  for (const GameRules& rules : ScreenGames()) {
    ASSERT_EQ(rules.PrizeClasses.size(), 5u) << rules.Name;
    EXPECT_EQ(rules.PrizeClasses.front().hits, rules.NumbersPerDraw);
    EXPECT_TRUE(rules.PrizeClasses[1].withBonus);
    EXPECT_EQ(rules.PrizeClasses.back().hits, rules.LowestCountedHits);
  }
}

}  // namespace
