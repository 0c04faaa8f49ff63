#include "core/ManyTests.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "core/ChangeOverTime.h"
#include "core/ExtremeNumber.h"
#include "core/HitClassTest.h"
#include "core/PairsGivenNumbers.h"
#include "core/PrizeRules.h"
#include "core/ShapeOfGame.h"

namespace {

TEST(ManyTests, HolmAsByHand) {
  struct Case {
    std::vector<double> p;
    std::vector<double> adjusted;
  };
  const Case cases[] = {
      // 0.005 x 4, 0.01 x 3, 0.03 x 2, then 0.04 x 1 raised to the 0.06 before it.
      {{0.01, 0.04, 0.03, 0.005}, {0.03, 0.06, 0.06, 0.02}},
      {{0.5, 0.9}, {1, 1}},  // never above 1
      {{0.02}, {0.02}},
      {{}, {}},
  };
  for (const Case& c : cases) {
    const std::vector<double> adjusted = HolmAdjusted(c.p);
    ASSERT_EQ(adjusted.size(), c.adjusted.size());
    for (size_t i = 0; i < adjusted.size(); ++i) EXPECT_NEAR(adjusted[i], c.adjusted[i], 1e-12) << i;
  }
}

FamilyMember MemberOf(const char* name, DrawShape shape, std::span<const Draw> draws) {
  const StatisticCounting& counting = *FindCounting(name);
  return TableMember(
      [&counting, shape](std::span<const Draw> history, FairRandom&) {
        return counting.count({shape, history, {}}).counts;
      },
      counting.count({shape, draws, {}}));
}

// By hand: one test alone gives the share of the 1000 histories (the
// observed one among them) whose distance reaches its own, and the same
// test twice is one test, not two: perfectly correlated tests need no
// correction, where Bonferroni would double p. A loaded table makes the
// smallest p the least possible, 1 in 1000. (The histories of one seed.)
TEST(ManyTests, SmallestPCountsTheTestsCorrelation) {
  const DrawShape shape = ShapeOf(Game645);
  FairRandom random(3);
  std::vector<Draw> draws(100);
  for (Draw& draw : draws) draw = RandomDraw(shape, random);
  const FamilyMember odd = MemberOf("odd-even", shape, draws);
  const FamilyResult alone = SmallestPTest(shape, draws.size(), std::vector<FamilyMember>{odd}, 1);
  EXPECT_EQ(alone.histories, 999);
  EXPECT_DOUBLE_EQ(alone.pValue, alone.smallest);
  const FamilyResult twice = SmallestPTest(shape, draws.size(), std::vector<FamilyMember>{odd, odd}, 1);
  EXPECT_DOUBLE_EQ(twice.smallest, alone.smallest);
  EXPECT_NEAR(twice.pValue, alone.pValue, 1e-12);

  std::vector<Draw> loaded(100, draws.front());
  const FamilyResult found = SmallestPTest(
      shape, loaded.size(), std::vector<FamilyMember>{MemberOf("sums", shape, loaded), MemberOf("span", shape, draws)},
      1);
  EXPECT_DOUBLE_EQ(found.smallest, 1.0 / 1000);
  EXPECT_LE(found.pValue, 2.0 / 1000);
}

// A fair draw kept with a chance that favours low numbers (lean > 0) or
// high ones (lean < 0): each number's weight 1 + lean or 1 - lean.
Draw LeaningDraw(DrawShape shape, double lean, FairRandom& random) {
  for (;;) {
    const Draw draw = RandomDraw(shape, random);
    double keep = 1;
    for (int16_t number : draw.Numbers())
      keep *= (number <= shape.highest / 2 ? 1 + lean : 1 - lean) / (1 + std::fabs(lean));
    if (static_cast<double>(random() >> 11) * 0x1p-53 < keep) return draw;
  }
}

// A change between the halves is one more member: low numbers early and
// high ones late leave the whole table near fair, and the family finds the
// drift only with the change counted in it.
TEST(ManyTests, AChangeBetweenPeriodsCountsInTheFamily) {
  const DrawShape shape = ShapeOf(Game645);
  FairRandom random(17);
  std::vector<Draw> draws(300);
  for (size_t n = 0; n < draws.size(); ++n) draws[n] = LeaningDraw(shape, n < 150 ? 0.3 : -0.3, random);
  const StatisticCounting& frequency = kFrequencyCounting;
  const ChangeResult change = TestChangeOverTime(shape, draws, {});
  const Tally observed = frequency.count({shape, draws, {}});
  const FamilyMember table = MemberOf("frequency", shape, draws);
  const FamilyMember both = PeriodsMember(frequency, shape, &observed, &change);
  const FamilyResult without = SmallestPTest(shape, draws.size(), std::vector<FamilyMember>{table}, 1);
  const FamilyResult with = SmallestPTest(shape, draws.size(), std::vector<FamilyMember>{both}, 1);
  // The table read in one pass with its change is the table as before.
  const FamilyResult alone = SmallestPTest(
      shape, draws.size(), std::vector<FamilyMember>{PeriodsMember(frequency, shape, &observed, nullptr)}, 1);
  EXPECT_DOUBLE_EQ(alone.smallest, without.smallest);
  EXPECT_GT(without.pValue, 0.05);
  EXPECT_LT(change.pValue, 0.001);
  EXPECT_LE(with.pValue, 2.0 / 1000);
}

// The answer is the table's: the same draws stored in another order give
// the same p, and so do the same tickets in another order (each ticket's
// numbers too).
TEST(ManyTests, MonteCarloAnswersIgnoreStorageOrder) {
  const DrawShape shape = ShapeOf(Game645);
  FairRandom random(11);
  std::vector<Draw> draws(300);
  for (Draw& draw : draws) draw = RandomDraw(shape, random);
  std::vector<Draw> shuffled = draws;
  std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(5));
  for (const char* name : {"gaps", "pairs", "frequency"}) {
    const StatisticCounting& counting = *FindCounting(name);
    const TallyInput stored{shape, draws, {}}, reordered{shape, shuffled, {}};
    EXPECT_EQ(TestFairness(counting, stored, counting.count(stored)).pValue,
              TestFairness(counting, reordered, counting.count(reordered)).pValue)
        << name;
  }
  const GameShape game = ShapeOfGame(Game645);
  const std::vector<PrizeRule> classes = HitClassesOf(game);
  std::vector<Draw> tickets = {draws[0], draws[1], draws[2]};
  std::vector<Draw> turned = {draws[2], draws[0], draws[1]};
  std::reverse(turned[1].numbers.begin(), turned[1].numbers.begin() + 6);
  Tally table{{1, 0, 0, 0, 9, 60, 430, 400}, {}, 900};  // 6, 5+bonus, 5, ... 0 hits
  table.expected = ExpectedClassCounts(game, classes, 0, 900);
  EXPECT_EQ(TestHitClasses(game, classes, tickets, 0, 300, table).pValue,
            TestHitClasses(game, classes, turned, 0, 300, table).pValue);
}

// Each history has its own generator, so the threads they run on change
// nothing: every kind of simulation gives the same p on one thread as on
// seven (more threads than histories per thread would make even).
TEST(ManyTests, MonteCarloAnswersIgnoreTheThreads) {
  const DrawShape shape = ShapeOf(Game645);
  FairRandom random(23);
  std::vector<Draw> draws(120);
  for (Draw& draw : draws) draw = RandomDraw(shape, random);
  const StatisticCounting& frequency = kFrequencyCounting;
  const Tally observed = frequency.count({shape, draws, {}});
  const ChangeResult change = TestChangeOverTime(shape, draws, {});
  auto answers = [&](int threads) {
    SetHistoryThreads(threads);
    const std::vector<FamilyMember> members{PeriodsMember(frequency, shape, &observed, &change),
                                            MemberOf("gaps", shape, draws)};
    const FamilyResult family = SmallestPTest(shape, draws.size(), members, FamilySeed(members));
    const StatisticCounting& gaps = kGapsCounting;
    const TallyInput input{shape, draws, {}};
    std::vector<double> p{TestFairness(gaps, input, gaps.count(input)).pValue,
                          TestChangeOverTime(shape, draws, {}).pValue,
                          TestPairsGivenNumbers(shape, draws).pValue,
                          TestExtremeNumber(shape, draws).pValue,
                          family.smallest,
                          family.pValue};
    SetHistoryThreads(0);
    return p;
  };
  EXPECT_EQ(answers(1), answers(7));
}

}  // namespace
