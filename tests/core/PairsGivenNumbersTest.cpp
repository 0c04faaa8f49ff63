#include "core/PairsGivenNumbers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

// A fair draw kept with the chance its numbers' weights give: 1 to 5
// weigh `weight` (at least 1), the others 1, so that each is drawn more
// often on its own.
Draw WeightedDraw(DrawShape shape, double weight, FairRandom& random) {
  for (;;) {
    const Draw draw = RandomDraw(shape, random);
    double keep = 1;
    for (int16_t number : draw.Numbers()) keep /= number <= 5 ? 1 : weight;
    if (static_cast<double>(random() >> 11) * 0x1p-53 < keep) return draw;
  }
}

// One draw in `together` holds 1 and 2 with K - 2 fair others: the pair
// comes together more often than its numbers' counts give.
Draw TogetherDraw(DrawShape shape, double together, FairRandom& random) {
  if (static_cast<double>(random() >> 11) * 0x1p-53 >= together) return RandomDraw(shape, random);
  for (;;) {
    Draw draw = RandomDraw(shape, random);
    if (draw.numbers[0] <= 2 || draw.numbers[1] <= 2) continue;
    draw.numbers[0] = 1;  // still in order: the rest are 3 and more
    draw.numbers[1] = 2;
    return draw;
  }
}

struct PairsCell {
  const GameRules* rules;
  size_t draws;
};

void PrintTo(const PairsCell& cell, std::ostream* out) { *out << cell.rules->Name << ", " << cell.draws << " draws"; }

class PairsGivenNumbersCalibration : public testing::TestWithParam<PairsCell> {};

// Fair histories: the share below 0.05 stays below it plus 3 sd (200
// histories, TIZO_CALIBRATION_HISTORIES where given). The chain's p is
// exact, so the share is held from below as well where the statistic has
// values enough not to be lumpy (from 100 draws on).
TEST_P(PairsGivenNumbersCalibration, FairHistoriesKeepTheLevel) {
  const PairsCell& cell = GetParam();
  const char* histories = std::getenv("TIZO_CALIBRATION_HISTORIES");
  const int count = histories != nullptr ? std::atoi(histories) : 200;
  const DrawShape shape = ShapeOf(*cell.rules);
  FairRandom random(20261228);
  std::vector<Draw> draws(cell.draws);
  int below = 0, belowOne = 0;
  for (int h = 0; h < count; ++h) {
    for (Draw& draw : draws) draw = RandomDraw(shape, random);
    const double p = TestPairsGivenNumbers(shape, draws).pValue;
    below += p < 0.05 ? 1 : 0;
    belowOne += p < 0.01 ? 1 : 0;
  }
  const double share = static_cast<double>(below) / count;
  std::printf("pairs given numbers calibration %s %4zu draws, %4d histories: %5.3f below 0.05, %5.3f below 0.01\n",
              cell.rules->Name, cell.draws, count, share, static_cast<double>(belowOne) / count);
  const double sd = std::sqrt(0.05 * 0.95 / count);
  EXPECT_LE(share, 0.05 + 3 * sd);
  if (cell.draws >= 100) {
    EXPECT_GE(share, 0.05 - 3 * sd);
  }
}

const PairsCell kPairsCells[] = {{&Game645, 20},   {&Game645, 100},   {&Game645, 300},
                                 {&Game645, 1000}, {&Game645, 10000}, {&Game739, 20},
                                 {&Game739, 250},  {&Game739, 1000},  {&Game739, 10000}};

std::string PairsCellName(const testing::TestParamInfo<PairsCell>& info) {
  return std::string(info.param.rules == &Game645 ? "Game645_" : "Game739_") + std::to_string(info.param.draws) +
         "draws";
}

INSTANTIATE_TEST_SUITE_P(FairHistories, PairsGivenNumbersCalibration, testing::ValuesIn(kPairsCells), PairsCellName);

// The shares of histories of 300 draws below 0.05, by this test and (in
// the first tableHistories) by the pairs' table against a fair draw, each
// history made by `draw`; the pairs named where p < 0.01 go to named.
template <class MakeDraw>
std::pair<double, double> BelowTheLine(DrawShape shape, int histories, int tableHistories, MakeDraw draw,
                                       std::vector<size_t>& named) {
  const StatisticCounting& pairs = kPairsCounting;
  FairRandom random(5);
  std::vector<Draw> draws(300);
  int given = 0, table = 0;
  for (int h = 0; h < histories; ++h) {
    for (Draw& d : draws) d = draw(random);
    const PairsGivenNumbersResult result = TestPairsGivenNumbers(shape, draws);
    given += result.pValue < 0.05 ? 1 : 0;
    if (result.pValue < 0.01) named.push_back(result.largest.pair);
    if (h >= tableHistories) continue;
    const TallyInput input{shape, draws, {}};
    table += TestFairness(pairs, input, pairs.count(input)).pValue < 0.05 ? 1 : 0;
  }
  return {static_cast<double>(given) / histories, static_cast<double>(table) / std::max(1, tableHistories)};
}

// Numbers 1 to 5 drawn three times as often each on its own make the
// pairs' table rare under a fair draw (20 histories), and this test keeps
// its level (100): they come together no more often than their counts give.
TEST(PairsGivenNumbers, FrequentNumbersAreNoPair) {
  const DrawShape shape = ShapeOf(Game645);
  std::vector<size_t> named;
  const auto [given, table] = BelowTheLine(
      shape, 100, 20, [&](FairRandom& random) { return WeightedDraw(shape, 3, random); }, named);
  std::printf("1 to 5 three times as often each: given numbers %.2f, pairs' table %.2f below 0.05\n", given, table);
  EXPECT_LE(given, 0.05 + 3 * 0.022);
  EXPECT_GT(table, 0.5);
}

// 1 and 2 together more often than chance, in one draw in twenty or in
// ten, are found and named (40 histories each; the pairs' table beside).
TEST(PairsGivenNumbers, FindsTwoNumbersDrawnTogether) {
  const DrawShape shape = ShapeOf(Game645);
  for (const double together : {0.05, 0.1}) {
    std::vector<size_t> named;
    const auto [given, table] = BelowTheLine(
        shape, 40, 20, [&](FairRandom& random) { return TogetherDraw(shape, together, random); }, named);
    std::printf("1 and 2 together in %.2f of the draws: given numbers %.2f, pairs' table %.2f below 0.05\n", together,
                given, table);
    EXPECT_GT(given, together < 0.1 ? 0.3 : 0.8);
    EXPECT_EQ(std::count(named.begin(), named.end(), PairIndex(shape, 1, 2)), static_cast<ptrdiff_t>(named.size()));
  }
}

// The answer is the draws' as a set, and the pair named is the one with
// the largest excess over what its numbers' counts give.
TEST(PairsGivenNumbers, TheDrawsAsASet) {
  const DrawShape shape = ShapeOf(Game739);
  FairRandom random(9);
  std::vector<Draw> draws(150);
  for (Draw& draw : draws) draw = TogetherDraw(shape, 0.2, random);
  std::vector<Draw> shuffled = draws;
  std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(3));
  const PairsGivenNumbersResult stored = TestPairsGivenNumbers(shape, draws);
  const PairsGivenNumbersResult reordered = TestPairsGivenNumbers(shape, shuffled);
  EXPECT_EQ(stored.pValue, reordered.pValue);
  EXPECT_EQ(stored.largest.pair, 0u);
  EXPECT_LT(stored.pValue, 0.01);
  EXPECT_FALSE(TestPairsGivenNumbers(shape, std::span(draws).first(1)).tested);
}

// By hand: 3 draws of a 3/6 game, 1-2-3 twice and 4-5-6 once. Numbers
// drawn c_a and c_b times give their pair c_a c_b (K - 1) H / (N K (H - 1)):
// 1-2 came twice where 2 x 2 x 12/45 give 1.07, 4-5 once where 1 x 1 x 12/45
// give 0.27, the larger excess in its standard deviations.
TEST(PairsGivenNumbers, ExcessAsByHand) {
  const DrawShape shape{3, 6};
  std::vector<int64_t> pairs(15);
  pairs[PairIndex(shape, 1, 2)] = pairs[PairIndex(shape, 1, 3)] = pairs[PairIndex(shape, 2, 3)] = 2;
  pairs[PairIndex(shape, 4, 5)] = pairs[PairIndex(shape, 4, 6)] = pairs[PairIndex(shape, 5, 6)] = 1;
  const PairExcess excess = LargestPairExcess(shape, pairs, 3);
  EXPECT_EQ(excess.pair, PairIndex(shape, 4, 5));
  EXPECT_EQ(excess.count, 1);
  EXPECT_NEAR(excess.given, 12.0 / 45, 1e-12);
  EXPECT_NEAR(excess.z, (1 - 12.0 / 45) / std::sqrt(12.0 / 45), 1e-12);
}

}  // namespace
