#include "core/WeightedChiSquare.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Equal weights of 1 make the plain chi-square, whose tail is known. The
// tables it serves have ten classes and more; with one or two the
// integral's tail falls too slowly for this precision.
TEST(WeightedChiSquare, EqualWeightsGiveTheChiSquareTail) {
  struct Case {
    double value;
    double times;
  };
  for (const Case c : {Case{18.307038, 10}, Case{5, 12}, Case{60, 44}, Case{1100, 989}}) {
    EXPECT_NEAR(WeightedChiSquareTail(c.value, {{1, c.times}}), ChiSquareTail(c.value, static_cast<int>(c.times)),
                1e-7)
        << c.value << " on " << c.times;
  }
  // Twice the weight is the chi-square of half the value.
  EXPECT_NEAR(WeightedChiSquareTail(40, {{2, 16}}), ChiSquareTail(20, 16), 1e-7);
}

TEST(WeightedChiSquare, EigenvaluesOfASmallMatrix) {
  std::vector<double> values = SymmetricEigenvalues({{2, 1, 0}, {1, 2, 0}, {0, 0, 5}});
  std::sort(values.begin(), values.end());
  ASSERT_EQ(values.size(), 3U);
  EXPECT_NEAR(values[0], 1, 1e-12);
  EXPECT_NEAR(values[1], 3, 1e-12);
  EXPECT_NEAR(values[2], 5, 1e-12);
}

// The weights are the distance's mean (their sum) and half its variance
// (the sum of their squares); the distances of simulated fair histories
// must show both, within 4 standard errors, in both games. Gaps merge
// their rare large values; pairs at these lengths merge none.
TEST(WeightedChiSquare, WeightsGiveTheSimulatedDistancesMoments) {
  constexpr int kHistories = 3000;
  for (const GameRules* rules : {&Game645, &Game739}) {
    const DrawShape shape = ShapeOf(*rules);
    for (const char* name : {"gaps", "pairs"}) {
      const StatisticCounting& counting = *FindCounting(name);
      std::vector<Draw> draws(400);
      const TallyInput input{shape, draws, {}};
      const MergedClasses classes = MergeSmallClasses(counting.count(input));
      const auto weights = std::string(name) == "gaps" ? GapWeights(shape, classes) : PairWeights(shape, classes);
      ASSERT_FALSE(weights.empty()) << name;
      double mean = 0, variance = 0, fourth = 0;
      for (const ChiSquareWeight& w : weights) {
        mean += w.weight * w.times;
        variance += 2 * w.weight * w.weight * w.times;
        fourth += 48 * std::pow(w.weight, 4) * w.times;
      }
      FairRandom random(7);
      double sum = 0, squares = 0;
      for (int h = 0; h < kHistories; ++h) {
        for (Draw& draw : draws) draw = RandomDraw(shape, random);
        Tally fair = counting.count(input);
        const double distance = static_cast<double>(PearsonStatistic(MergeSmallClasses(fair)));
        sum += distance;
        squares += (distance - mean) * (distance - mean);
      }
      EXPECT_NEAR(sum / kHistories, mean, 4 * std::sqrt(variance / kHistories)) << rules->Name << " " << name;
      EXPECT_NEAR(squares / kHistories, variance, 4 * std::sqrt((fourth + 2 * variance * variance) / kHistories))
          << rules->Name << " " << name;
    }
  }
}

// At the shortest length it serves, the large-sample distribution keeps the
// level: of 1000 fair histories (more with TIZO_CALIBRATION_HISTORIES) the
// share below 0.05 stays within 3 sd of it, 0.021.
TEST(WeightedChiSquare, LongHistoriesAreCalibrated) {
  const char* histories = std::getenv("TIZO_CALIBRATION_HISTORIES");
  const int count = histories != nullptr ? std::atoi(histories) : 1000;
  for (const GameRules* rules : {&Game645, &Game739}) {
    const DrawShape shape = ShapeOf(*rules);
    for (const char* name : {"gaps", "pairs"}) {
      const StatisticCounting& counting = *FindCounting(name);
      std::vector<Draw> draws(kLongHistory);
      FairRandom random(20261225);
      int below = 0, belowOne = 0;
      for (int h = 0; h < count; ++h) {
        for (Draw& draw : draws) draw = RandomDraw(shape, random);
        const TallyInput input{shape, draws, {}};
        const FairnessResult result = TestFairness(counting, input, counting.count(input));
        ASSERT_EQ(result.method, TestMethod::WeightedChiSquare);
        below += result.pValue < 0.05 ? 1 : 0;
        belowOne += result.pValue < 0.01 ? 1 : 0;
      }
      const double share = static_cast<double>(below) / count;
      std::printf("calibration %s %-12s %4zu draws, %4d histories: %5.3f below 0.05, %5.3f below 0.01\n", rules->Name,
                  name, kLongHistory, count, share, static_cast<double>(belowOne) / count);
      EXPECT_NEAR(share, 0.05, 3 * std::sqrt(0.05 * 0.95 / count)) << rules->Name << " " << name;
    }
  }
}

}  // namespace
