#include "core/ChangeOverTime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

// K numbers without putting back, each chosen with weight 1 + lean for the
// low half of 1 to H and 1 - lean for the high half.
Draw LeaningDraw(DrawShape shape, double lean, FairRandom& random) {
  std::vector<bool> taken(static_cast<size_t>(shape.highest + 1));
  Draw draw;
  draw.size = static_cast<int16_t>(shape.perDraw);
  for (int k = 0; k < shape.perDraw; ++k) {
    double total = 0;
    for (int n = 1; n <= shape.highest; ++n)
      total += taken[static_cast<size_t>(n)] ? 0 : 1 + (n <= shape.highest / 2 ? lean : -lean);
    double at = static_cast<double>(random() >> 11) * 0x1p-53 * total;
    int n = 1;
    for (; n < shape.highest; ++n) {
      const double weight = taken[static_cast<size_t>(n)] ? 0 : 1 + (n <= shape.highest / 2 ? lean : -lean);
      if (at < weight) break;
      at -= weight;
    }
    while (taken[static_cast<size_t>(n)]) --n;
    taken[static_cast<size_t>(n)] = true;
  }
  size_t p = 0;
  for (int n = 1; n <= shape.highest; ++n) {
    if (taken[static_cast<size_t>(n)]) draw.numbers[p++] = static_cast<int16_t>(n);
  }
  return draw;
}

// The share of 200 histories of 300 draws below 0.05, by the halves and by
// the whole history's frequency test, when the low numbers lean forward in
// the first half and back in the second (lean 0: fair throughout).
std::pair<double, double> BelowTheLine(double lean) {
  const DrawShape shape = ShapeOf(Game645);
  const StatisticCounting& frequency = kFrequencyCounting;
  FairRandom random(99);
  std::vector<Draw> draws(300);
  constexpr int kHistories = 200;
  double halves = 0, whole = 0;
  for (int h = 0; h < kHistories; ++h) {
    for (size_t n = 0; n < draws.size(); ++n) draws[n] = LeaningDraw(shape, n < 150 ? lean : -lean, random);
    const TallyInput input{shape, draws, {}};
    halves += TestChangeOverTime(shape, draws, {}).pValue < 0.05 ? 1.0 / kHistories : 0;
    whole += TestFairness(frequency, input, frequency.count(input)).pValue < 0.05 ? 1.0 / kHistories : 0;
  }
  return {halves, whole};
}

// Fair draws keep the level (at most 0.05 plus 3 sd of 200 histories); a
// drift that the whole history averages away is found by the halves.
TEST(ChangeOverTime, KeepsTheLevelAndFindsADrift) {
  const auto [fairHalves, fairWhole] = BelowTheLine(0);
  const auto [driftHalves, driftWhole] = BelowTheLine(0.25);
  std::printf("halves: %.3f of fair histories below 0.05; drift of 0.25: halves %.3f, whole-history frequency %.3f\n",
              fairHalves, driftHalves, driftWhole);
  EXPECT_LE(fairHalves, 0.05 + 3 * 0.0154);
  EXPECT_GT(driftHalves, 0.8);
  EXPECT_LT(driftWhole, 0.2);
}

// From the length where the large-sample distribution replaces the random
// deals, fair histories keep the level, by halves and by years (ten years of
// 104 draws, the first and last short, so that they join their neighbours):
// of 1000 (more with TIZO_CALIBRATION_HISTORIES) the share below 0.05 stays
// below it plus 3 sd. The normal limit is a little cautious at this length
// (about 0.044 over 4000 histories), so below it is held only to half the
// level, which a grossly cautious test would not reach, or to the level less
// 3 sd where fewer histories cannot tell that much.
void ExpectLongHistoriesCalibrated(bool dated) {
  const char* histories = std::getenv("TIZO_CALIBRATION_HISTORIES");
  const int count = histories != nullptr ? std::atoi(histories) : 1000;
  std::vector<int> years(1040);
  for (size_t d = 0; d < years.size(); ++d) years[d] = 2000 + static_cast<int>((d + 90) / 104);
  for (const GameRules* rules : {&Game645, &Game739}) {
    const DrawShape shape = ShapeOf(*rules);
    FairRandom random(20261226);
    std::vector<Draw> draws(years.size());
    int below = 0, belowOne = 0;
    size_t periods = 0;
    for (int h = 0; h < count; ++h) {
      for (Draw& draw : draws) draw = RandomDraw(shape, random);
      const ChangeResult result = TestChangeOverTime(shape, draws, dated ? years : std::vector<int>());
      ASSERT_EQ(result.histories, 0);
      periods = result.sizes.size();
      below += result.pValue < 0.05 ? 1 : 0;
      belowOne += result.pValue < 0.01 ? 1 : 0;
    }
    EXPECT_EQ(periods, dated ? 10U : 2U);
    const double share = static_cast<double>(below) / count;
    std::printf("calibration %s %zu periods %4zu draws, %4d histories: %5.3f below 0.05, %5.3f below 0.01\n",
                rules->Name, periods, draws.size(), count, share, static_cast<double>(belowOne) / count);
    const double sd = std::sqrt(0.05 * 0.95 / count);
    EXPECT_LE(share, 0.05 + 3 * sd) << rules->Name << " " << periods;
    EXPECT_GE(share, std::min(0.025, 0.05 - 3 * sd)) << rules->Name << " " << periods;
  }
}

TEST(ChangeOverTime, LongHistoriesByHalvesAreCalibrated) { ExpectLongHistoriesCalibrated(false); }
TEST(ChangeOverTime, LongHistoriesByYearsAreCalibrated) { ExpectLongHistoriesCalibrated(true); }

// Years join so that each period has draws enough; undated or unordered
// draws, or a single period, fall back to halves.
TEST(ChangeOverTime, PeriodsAreYearsWhenEveryDrawIsDated) {
  const DrawShape shape = ShapeOf(Game645);  // a period needs 38 draws
  struct Case {
    std::vector<std::pair<int, size_t>> years;  // a year and its draws, in order
    std::vector<size_t> sizes;
    int firstYear;
  };
  const Case cases[] = {
      {{{2001, 50}, {2002, 50}}, {50, 50}, 2001},
      {{{2001, 10}, {2002, 50}, {2003, 50}}, {60, 50}, 2001},  // a short first year joins the next
      {{{2001, 50}, {2002, 50}, {2003, 10}}, {50, 60}, 2001},  // a short last one the one before
      {{{2001, 50}, {2002, 30}}, {40, 40}, 0},                 // one period: halves
      {{{2001, 40}, {0, 1}, {2002, 40}}, {40, 41}, 0},         // an undated draw
      {{{2002, 40}, {2001, 40}}, {40, 40}, 0},                 // out of order
  };
  FairRandom random(3);
  for (const Case& c : cases) {
    std::vector<int> years;
    for (const auto& [year, draws] : c.years) years.insert(years.end(), draws, year);
    std::vector<Draw> draws(years.size());
    for (Draw& draw : draws) draw = RandomDraw(shape, random);
    const ChangeResult result = TestChangeOverTime(shape, draws, years);
    EXPECT_EQ(result.sizes, c.sizes) << years.size() << " draws from " << years.front();
    EXPECT_EQ(result.firstYear, c.firstYear) << years.size() << " draws from " << years.front();
  }
}

// Every table's change at every length offered: the share of fair
// histories below 0.05 stays below it plus 3 sd (TIZO_CALIBRATION_HISTORIES
// of them, else 300 dealt at random, 1000 from the large-sample length on,
// where the share is also held from below as for the frequency's). Dated
// histories from 1040 draws, ten years of 104 with a short first and last.
struct ChangeCell {
  const GameRules* rules;
  size_t draws;
  bool dated;
  const StatisticCounting* counting;
};

void PrintTo(const ChangeCell& cell, std::ostream* out) {
  *out << cell.rules->Name << " " << cell.counting->name << ", " << cell.draws << " draws";
}

class ChangeCalibration : public testing::TestWithParam<ChangeCell> {};

TEST_P(ChangeCalibration, FairHistoriesKeepTheLevel) {
  const ChangeCell& cell = GetParam();
  const bool longHistory = cell.draws >= kLongHistory;
  const char* histories = std::getenv("TIZO_CALIBRATION_HISTORIES");
  const int count = histories != nullptr ? std::atoi(histories) : longHistory ? 1000 : 300;
  std::vector<int> years(cell.dated ? cell.draws : 0);
  for (size_t d = 0; d < years.size(); ++d) years[d] = 2000 + static_cast<int>((d + 90) / 104);
  const DrawShape shape = ShapeOf(*cell.rules);
  FairRandom random(20261227);
  std::vector<Draw> draws(cell.draws);
  int below = 0, belowOne = 0;
  for (int h = 0; h < count; ++h) {
    for (Draw& draw : draws) draw = RandomDraw(shape, random);
    const ChangeResult result = TestTableChange(*cell.counting, shape, draws, years);
    ASSERT_TRUE(result.tested);
    below += result.pValue < 0.05 ? 1 : 0;
    belowOne += result.pValue < 0.01 ? 1 : 0;
  }
  const double share = static_cast<double>(below) / count;
  std::printf("change calibration %s %-12s %4zu draws%s, %4d histories: %5.3f below 0.05, %5.3f below 0.01\n",
              cell.rules->Name, cell.counting->name, cell.draws, cell.dated ? " by years" : "", count, share,
              static_cast<double>(belowOne) / count);
  const double sd = std::sqrt(0.05 * 0.95 / count);
  EXPECT_LE(share, 0.05 + 3 * sd);
  if (longHistory) {
    EXPECT_GE(share, std::min(0.025, 0.05 - 3 * sd));
  }
}

std::vector<ChangeCell> ChangeCells() {
  struct Size {
    const GameRules* rules;
    size_t draws;
    bool dated;
  };
  const Size sizes[] = {{&Game645, 20, false},  {&Game645, 25, false},  {&Game645, 100, false},
                        {&Game739, 20, false},  {&Game739, 250, false}, {&Game645, 1040, false},
                        {&Game645, 1040, true}, {&Game739, 1040, true}};
  std::vector<ChangeCell> cells;
  for (const Size& size : sizes) {
    for (const StatisticCounting& counting : kStatisticCountings) {
      if (HasDrawClasses(counting)) cells.push_back({size.rules, size.draws, size.dated, &counting});
    }
  }
  return cells;
}

std::string ChangeCellName(const testing::TestParamInfo<ChangeCell>& info) {
  const ChangeCell& cell = info.param;
  std::string name = std::string(cell.rules == &Game645 ? "Game645" : "Game739") + "_" + cell.counting->name + "_" +
                     std::to_string(cell.draws) + (cell.dated ? "draws_byYears" : "draws");
  for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) != 0 ? c : '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(EveryTable, ChangeCalibration, testing::ValuesIn(ChangeCells()), ChangeCellName);

// The drift above, low numbers first and high ones later, seen by each
// table's change: the tables that count the low numbers (low-high, sums,
// decades) find it as the numbers' own do; the ones blind to where the
// numbers lie (odd-even, repeats) keep the level. 100 histories of 300 draws.
TEST(ChangeOverTime, EachTablesChangeFindsTheDriftItCanSee) {
  const DrawShape shape = ShapeOf(Game645);
  FairRandom random(41);
  std::vector<Draw> draws(300);
  constexpr int kHistories = 100;
  std::map<std::string, double> found;
  for (int h = 0; h < kHistories; ++h) {
    for (size_t n = 0; n < draws.size(); ++n) draws[n] = LeaningDraw(shape, n < 150 ? 0.25 : -0.25, random);
    for (const StatisticCounting& counting : kStatisticCountings) {
      if (!HasDrawClasses(counting)) continue;
      found[counting.name] += TestTableChange(counting, shape, draws, {}).pValue < 0.05 ? 1.0 / kHistories : 0;
    }
  }
  for (const auto& [name, share] : found)
    std::printf("drift of 0.25 over 300 draws: %-12s %.2f\n", name.c_str(), share);
  for (const char* name : {"frequency", "low-high", "sums", "decades"}) EXPECT_GT(found[name], 0.8) << name;
  for (const char* name : {"odd-even", "repeats"}) EXPECT_LT(found[name], 0.05 + 3 * 0.022) << name;
}

TEST(ChangeOverTime, TooFewDrawsAreNotTested) {
  FairRandom random(1);
  std::vector<Draw> draws(kFewestForChange - 1);
  for (Draw& draw : draws) draw = RandomDraw(ShapeOf(Game739), random);
  EXPECT_FALSE(TestChangeOverTime(ShapeOf(Game739), draws, {}).tested);
}

}  // namespace
