#include "core/ExtremeNumber.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// A draw that holds number 1 with the extra chance given (the rest stays
// fair): 1.5 times as often as fair is 3/39 for 6/45.
Draw BiasedDraw(DrawShape shape, double extra, FairRandom& random) {
  Draw draw = RandomDraw(shape, random);
  const std::span<const int16_t> numbers = draw.Numbers();
  const bool hasOne = numbers.front() == 1;
  if (hasOne || static_cast<double>(random() >> 11) * 0x1p-53 >= extra) return draw;
  // One number out, the rest moved up, 1 first.
  for (auto at = static_cast<size_t>(random() % static_cast<uint64_t>(shape.perDraw)); at > 0; --at) {
    draw.numbers[at] = draw.numbers[at - 1];
  }
  draw.numbers[0] = 1;
  return draw;
}

struct Shares {
  double extreme = 0, frequency = 0;
};

// The share of histories below 0.05, by the extreme-number test and by the
// frequency's chi-square.
Shares BelowTheLine(DrawShape shape, size_t draws, double extra, int histories) {
  FairRandom random(20261225);
  std::vector<Draw> history(draws);
  Shares shares;
  const StatisticCounting& frequency = kFrequencyCounting;
  for (int h = 0; h < histories; ++h) {
    for (Draw& draw : history) draw = BiasedDraw(shape, extra, random);
    const TallyInput input{shape, history, {}};
    shares.extreme += TestExtremeNumber(shape, history).pValue < 0.05 ? 1.0 / histories : 0;
    shares.frequency += TestFairness(frequency, input, frequency.count(input)).pValue < 0.05 ? 1.0 / histories : 0;
  }
  return shares;
}

// Fair histories keep the level, simulated draw by draw (300 draws) and by
// the counts' normal limit (1000): at most 0.05 plus 3 sd.
TEST(ExtremeNumber, FairHistoriesKeepTheLevel) {
  const char* histories = std::getenv("TIZO_CALIBRATION_HISTORIES");
  for (const GameRules* rules : {&Game645, &Game739}) {
    for (size_t draws : {size_t{300}, size_t{1000}}) {
      const int count = histories != nullptr ? std::atoi(histories) : draws < kLongHistory ? 200 : 1000;
      const Shares shares = BelowTheLine(ShapeOf(*rules), draws, 0, count);
      std::printf("calibration %s extreme      %4zu draws, %4d histories: %5.3f below 0.05\n", rules->Name, draws,
                  count, shares.extreme);
      EXPECT_LE(shares.extreme, 0.05 + 3 * std::sqrt(0.05 * 0.95 / count)) << rules->Name << ", " << draws;
    }
  }
}

// One number drawn 1.5 times as often in 300 draws is a blind spot of the
// whole table's chi-square, which the extreme-number test sees far more
// often.
TEST(ExtremeNumber, FindsOneFavouredNumberMoreOftenThanTheChiSquare) {
  const Shares shares = BelowTheLine(ShapeOf(Game645), 300, 3.0 / 39, 200);
  std::printf("power over 300 draws, number 1 at 1.5 times: extreme %.3f, frequency chi-square %.3f\n", shares.extreme,
              shares.frequency);
  EXPECT_GT(shares.extreme, shares.frequency + 0.1);
  EXPECT_GT(shares.extreme, 0.3);
}

TEST(ExtremeNumber, NamesTheNumberFurthestOut) {
  const DrawShape shape = ShapeOf(Game645);
  FairRandom random(1);
  const std::vector<Draw> draws(90, RandomDraw(shape, random));
  const ExtremeNumberResult result = TestExtremeNumber(shape, draws);
  EXPECT_EQ(result.number, draws.front().numbers[0]);
  EXPECT_NEAR(result.z, NumberResidual(shape, 90, 90), 1e-12);
  EXPECT_LT(result.pValue, 0.001);
}

}  // namespace
