#include "core/Fairness.h"
#include "core/HitClassTest.h"
#include "core/Pools.h"
#include "core/PrizeRules.h"
#include "core/ShapeOfGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

namespace {

TEST(Fairness, SmallClassesMergeWithTheirNeighbours) {
  struct Case {
    std::vector<long double> expected;
    std::vector<long double> merged;
  };
  const Case cases[] = {
      {{1, 2, 3, 10, 1}, {6, 11}},  // the small rest joins the last group
      {{0, 0, 5, 7}, {5, 7}},       // impossible classes join the next
      {{2, 2}, {4}},                // one group: nothing to test
      {{}, {}},
  };
  for (const Case& c : cases) {
    Tally tally{std::vector<int64_t>(c.expected.size(), 1), c.expected, 0};
    EXPECT_EQ(MergeSmallClasses(tally).expected, c.merged);
  }
}

TEST(Fairness, ChiSquareTailsFromTheTables) {
  EXPECT_NEAR(ChiSquareTail(3.841459, 1), 0.05, 1e-6);
  EXPECT_NEAR(ChiSquareTail(18.307038, 10), 0.05, 1e-6);
  EXPECT_NEAR(ChiSquareTail(43.0, 43), 0.4711, 1e-3);
}

TEST(Fairness, FewDrawsAreNotTested) {
  const DrawShape shape = ShapeOf(Game645);
  FairRandom random(1);
  const std::vector<Draw> draws = {RandomDraw(shape, random)};
  const Draw tickets[] = {draws.front()};
  for (const char* name : {"span", "frequency", "gaps"}) {
    const StatisticCounting& counting = *FindCounting(name);
    const TallyInput input{shape, draws, tickets};
    EXPECT_FALSE(TestFairness(counting, input, counting.count(input)).tested) << name;
  }
}

// The same draw every time is far from fair in every statistic.
TEST(Fairness, ALoadedHistoryIsFlaggedByEveryTest) {
  const DrawShape shape = ShapeOf(Game645);
  Draw same;
  same.size = 6;
  for (int16_t p = 0; p < 6; ++p) same.numbers[static_cast<size_t>(p)] = static_cast<int16_t>(p + 1);
  const std::vector<Draw> draws(100, same);
  const Draw tickets[] = {same};
  for (const StatisticCounting& counting : kStatisticCountings) {
    const TallyInput input{shape, draws, tickets};
    const FairnessResult result = TestFairness(counting, input, counting.count(input));
    EXPECT_TRUE(result.tested) << counting.name;
    EXPECT_LT(result.pValue, 0.01) << counting.name;
  }
}

struct Moments {
  double mean = 0;
  double variance = 0;
};

Moments MomentsOf(const std::vector<double>& values) {
  Moments moments;
  for (double value : values) moments.mean += value / static_cast<double>(values.size());
  for (double value : values) {
    moments.variance += (value - moments.mean) * (value - moments.mean) / static_cast<double>(values.size() - 1);
  }
  return moments;
}

// A single ticket's fair table drawn whole must vary as the one simulated
// draw by draw, which is multinomial: each class's count has mean N p and
// variance N p (1 - p) (p its exact chance), and the distance the test
// takes over the merged classes averages their number less 1, which needs
// the classes of a group to vary together as they do. Both samplers are held
// to those values within 4 standard errors; a class too rare to show up a
// few dozen times over the histories is not measured.
TEST(Fairness, TablesDrawnWholeVaryAsTablesSimulatedDrawByDraw) {
  const DrawShape shape = ShapeOf(Game645);
  const StatisticCounting& counting = kCombinationCounting;
  FairRandom random(42);
  const Draw tickets[] = {RandomDraw(shape, random)};
  std::vector<Draw> history(200);
  const TallyInput input{shape, history, tickets};
  const Tally observed = counting.count(input);  // its expected counts are those of any 200 draws
  ASSERT_TRUE(IsMultinomial(counting, input, observed));
  const MergedClasses groups = MergeSmallClasses(observed);
  const auto draws = static_cast<double>(history.size());
  constexpr int kHistories = 5000;
  const std::pair<const char*, std::function<std::vector<int64_t>()>> samplers[] = {
      {"draw by draw",
       [&] {
         for (Draw& draw : history) draw = RandomDraw(shape, random);
         return counting.count(input).counts;
       }},
      {"whole", [&] { return MultinomialCounts(observed, random); }},
  };
  for (const auto& [name, sampler] : samplers) {
    std::vector<std::vector<double>> counts(observed.counts.size());
    std::vector<double> distances;
    for (int h = 0; h < kHistories; ++h) {
      const std::vector<int64_t> table = sampler();
      int64_t total = 0;
      for (size_t c = 0; c < table.size(); ++c) {
        counts[c].push_back(static_cast<double>(table[c]));
        total += table[c];
      }
      ASSERT_EQ(total, observed.base) << name;
      Tally fair = observed;
      fair.counts = table;
      distances.push_back(static_cast<double>(PearsonStatistic(MergeSmallClasses(fair))));
    }
    for (size_t c = 0; c < counts.size(); ++c) {
      const double chance = static_cast<double>(observed.expected[c]) / draws;
      if (draws * chance * kHistories < 30) continue;
      const double variance = draws * chance * (1 - chance);
      const double fourth = variance * (1 + 3 * (draws - 2) * chance * (1 - chance));
      const Moments moments = MomentsOf(counts[c]);
      EXPECT_NEAR(moments.mean, draws * chance, 4 * std::sqrt(variance / kHistories)) << name << ", hits " << c;
      EXPECT_NEAR(moments.variance, variance, 4 * std::sqrt((fourth - variance * variance) / kHistories))
          << name << ", hits " << c;
    }
    const Moments distance = MomentsOf(distances);
    EXPECT_NEAR(distance.mean, static_cast<double>(groups.counts.size() - 1),
                4 * std::sqrt(distance.variance / kHistories))
        << name;
  }
}

// Under fair draws a test's p-value falls below 0.05 in at most 5 % of the
// histories (a test of counts can be exact only at the levels its counts
// allow, below them elsewhere; a Monte Carlo p is a multiple of 1/1000 or
// 1/10000). Over n seeded fair histories the share below 0.05 is binomial,
// and a calibrated test stays below its level plus 3 sd: 0.015 for the
// 2000 histories of the chi-square tests, which a plain chi-square for the
// frequency (about 0.011 for 6/45, 0.006 for 7/39) or the decades (0.030)
// does not, nor a chi-square over 15 to 20 draws (7 % for odd-even); 0.038
// for the 300 of the slower Monte Carlo tests, 0.065 for the 100 of each
// short history (which only a grossly wrong simulation fails: the longer
// run below proves their level). At the lengths that give
// every class enough, a test also stays above its level less 3 sd. Every
// size is printed with its shares below 0.05 and 0.01: the calibration
// table. TIZO_CALIBRATION_HISTORIES sets n for all of them: higher for a
// longer run (1000 gives the table of the documentation), lower under the
// sanitizers (their preset), where the code and not the level is under test.
// The combination is tested with three tickets that share numbers, so that
// their hits depend on one another (simulated draw by draw), and with one,
// whose table is drawn whole. A game's second pool (a Superzahl from 0, two
// euro numbers) is tested as a game of its own, in every statistic that
// applies to it; where a statistic has three classes or fewer its test
// counts discrete tables, and cannot reach its level as closely.
struct Setting {
  const GameRules* rules;
  size_t draws;
  size_t tickets;
  const char* only;                 // the one statistic tested; nullptr: every one
  const PoolShape* pool = nullptr;  // a pool in place of the game
};

const char* NameOf(const Setting& setting) {
  return setting.pool != nullptr ? setting.pool->name.c_str() : setting.rules->Name;
}
DrawShape ShapeOf(const Setting& setting) {
  return setting.pool != nullptr ? DrawShape{setting.pool->drawn, setting.pool->highest, setting.pool->lowest}
                                 : ShapeOf(*setting.rules);
}
GameShape GameShapeOf(const Setting& setting) {
  return setting.pool != nullptr ? GameShape{{*setting.pool}, std::nullopt, {}} : ShapeOfGame(*setting.rules);
}

// One statistic at one setting: a test of its own, so that the cells run side
// by side and a failure names its cell.
struct Cell {
  Setting setting;
  const StatisticCounting* counting;
};

void ExpectCalibrated(const Cell& cell) {
  const Setting& setting = cell.setting;
  const StatisticCounting& counting = *cell.counting;
  const char* histories = std::getenv("TIZO_CALIBRATION_HISTORIES");
  const DrawShape shape = ShapeOf(setting);
  FairRandom random(20261222);
  std::vector<Draw> draws(setting.draws);
  std::vector<Draw> tickets(setting.tickets);
  for (Draw& ticket : tickets) ticket = RandomDraw(shape, random);
  if (tickets.size() > 1) tickets[1].numbers[0] = tickets[0].numbers[0] == 1 ? 2 : 1;
  const GameShape game = GameShapeOf(setting);
  const std::vector<PrizeRule> classes = HitClassesOf(game);
  const bool combination = std::string(counting.name) == "combination";
  const bool chiSquare = counting.method != TestMethod::MonteCarlo && setting.draws >= kFewestForChiSquare;
  const int count = histories != nullptr ? std::atoi(histories) : chiSquare ? 2000 : setting.draws < 50 ? 100 : 300;
  int below = 0, belowOne = 0;
  bool fewClasses = false;
  const auto start = std::chrono::steady_clock::now();
  for (int h = 0; h < count; ++h) {
    for (Draw& draw : draws) draw = RandomDraw(shape, random);
    const TallyInput input{shape, draws, tickets};
    double p = 1;
    if (combination) {
      Tally table{std::vector<int64_t>(classes.size()), std::vector<long double>(classes.size()),
                  static_cast<int64_t>(draws.size() * tickets.size())};
      const std::vector<std::optional<int16_t>> noBonus(draws.size());
      for (const Draw& ticket : tickets) {
        const Tally one = TallyHitClasses(game, classes, ticket, draws, noBonus);
        for (size_t c = 0; c < classes.size(); ++c) {
          table.counts[c] += one.counts[c];
          table.expected[c] += one.expected[c];
        }
      }
      p = TestHitClasses(game, classes, tickets, 0, static_cast<int64_t>(draws.size()), table).pValue;
    } else {
      const Tally tally = counting.count(input);
      fewClasses = fewClasses || MergeSmallClasses(tally).counts.size() <= 3;
      p = TestFairness(counting, input, tally).pValue;
    }
    below += p < 0.05 ? 1 : 0;
    belowOne += p < 0.01 ? 1 : 0;
  }
  const double share = static_cast<double>(below) / count;
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  std::printf(
      "calibration %s %-12s %4zu draws, %zu ticket%s, %4d histories: %5.3f below 0.05, %5.3f below 0.01 (%.1f s)\n",
      NameOf(setting), counting.name, setting.draws, tickets.size(), tickets.size() == 1 ? "" : "s", count, share,
      static_cast<double>(belowOne) / count, took.count());
  const double sd = std::sqrt(0.05 * 0.95 / count);
  EXPECT_LE(share, 0.05 + 3 * sd);
  if (setting.draws >= kFewestForChiSquare && !combination && !fewClasses) {
    EXPECT_GE(share, 0.05 - 3 * sd);
  }
}

std::vector<Cell> CellsOf(std::span<const Setting> settings) {
  std::vector<Cell> cells;
  for (const Setting& setting : settings) {
    for (const StatisticCounting& counting : kStatisticCountings) {
      if (setting.pool != nullptr && !StatisticApplies(counting, ShapeOf(setting))) continue;
      if (setting.only == nullptr || std::string(setting.only) == counting.name) cells.push_back({setting, &counting});
    }
  }
  return cells;
}

std::string CellName(const testing::TestParamInfo<Cell>& info) {
  const Setting& setting = info.param.setting;
  const std::string game = setting.pool != nullptr     ? setting.pool->name
                           : setting.rules == &Game645 ? "Game645"
                                                       : "Game739";
  std::string name = game + "_" + info.param.counting->name + "_" + std::to_string(setting.draws) + "draws_" +
                     std::to_string(setting.tickets) + "tickets";
  for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) != 0 ? c : '_';
  return name;
}

void PrintTo(const Cell& cell, std::ostream* out) {
  *out << NameOf(cell.setting) << " " << cell.counting->name << ", " << cell.setting.draws << " draws";
}

class Calibration : public testing::TestWithParam<Cell> {};

TEST_P(Calibration, FairHistoriesKeepTheLevel) { ExpectCalibrated(GetParam()); }

const Setting kUsualSettings[] = {{&Game645, 100, 3, nullptr},
                                  {&Game739, 250, 3, nullptr},
                                  {&Game645, 100, 1, "combination"},
                                  {&Game739, 250, 1, "combination"}};
INSTANTIATE_TEST_SUITE_P(PValuesOfFairHistories, Calibration, testing::ValuesIn(CellsOf(kUsualSettings)), CellName);

std::vector<Setting> ShortSettings() {
  std::vector<Setting> settings;
  for (const GameRules* rules : {&Game645, &Game739}) {
    for (size_t draws : {size_t{15}, size_t{20}, size_t{25}}) settings.push_back({rules, draws, 3, nullptr});
    settings.push_back({rules, 20, 1, "combination"});
  }
  return settings;
}
INSTANTIATE_TEST_SUITE_P(ShortHistories, Calibration, testing::ValuesIn(CellsOf(ShortSettings())), CellName);

const PoolShape kSuperzahl{1, 0, 9, true, "Superzahl"};
const PoolShape kEuroNumbers{2, 1, 12, true, "EuroNumbers"};

std::vector<Setting> PoolSettings() {
  std::vector<Setting> settings;
  for (const PoolShape* pool : {&kSuperzahl, &kEuroNumbers}) {
    for (size_t draws : {size_t{20}, size_t{100}, size_t{250}}) settings.push_back({nullptr, draws, 3, nullptr, pool});
  }
  return settings;
}
INSTANTIATE_TEST_SUITE_P(PoolsOfTheirOwn, Calibration, testing::ValuesIn(CellsOf(PoolSettings())), CellName);

// The combination over a game's shape: the two-pool Eurojackpot, a small
// two-pool game with one pool from 0 and a bonus from it, and the
// same-pool bonus of 6/45 and of a small 3 of 8, with a bonus number known
// for four draws in five, one ticket (its table drawn whole) and three that
// share all numbers but one (simulated draw by draw). The level is held as
// above, at the short and the usual lengths.
struct ShapeSetting {
  const char* name;
  GameShape game;
  size_t draws;
  size_t tickets;
};

PrizeRule Rule(const char* name, std::vector<int16_t> hits, BonusNeed bonus = BonusNeed::Ignored) {
  return {name, std::move(hits), bonus};
}

std::vector<ShapeSetting> ShapeSettings() {
  const GameShape eurojackpot{{{5, 1, 50, true, "numbers"}, {2, 1, 12, true, "euro numbers"}},
                              std::nullopt,
                              {Rule("5+2", {5, 2}), Rule("5+1", {5, 1}), Rule("5+0", {5, 0}), Rule("4+2", {4, 2}),
                               Rule("4+1", {4, 1}), Rule("3+2", {3, 2}), Rule("4+0", {4, 0}), Rule("2+2", {2, 2}),
                               Rule("3+1", {3, 1}), Rule("3+0", {3, 0}), Rule("1+2", {1, 2}), Rule("2+1", {2, 1})}};
  const GameShape small{
      {{3, 1, 8, true, "numbers"}, {1, 0, 3, true, "stars"}},
      BonusShape{1, 1, "extra"},
      {Rule("3+1", {3, 1}), Rule("3+0+extra", {3, 0}, BonusNeed::Hit), Rule("2+1", {2, 1}), Rule("1+1", {1, 1})}};
  const GameShape smallBonus{
      {{3, 1, 8, true, "numbers"}},
      BonusShape{1, 0, "bonus"},
      {Rule("3", {3}), Rule("2+bonus", {2}, BonusNeed::Hit), Rule("2", {2}, BonusNeed::Missed)}};
  const std::pair<const char*, GameShape> games[] = {{"Eurojackpot", eurojackpot},
                                                     {"Small2pools", small},
                                                     {"Game645bonus", ShapeOfGame(Game645)},
                                                     {"Small3of8bonus", smallBonus}};
  std::vector<ShapeSetting> settings;
  for (const auto& [name, game] : games) {
    for (size_t draws : {size_t{15}, size_t{20}, size_t{25}, size_t{100}, size_t{250}}) {
      for (size_t tickets : {size_t{1}, size_t{3}}) settings.push_back({name, game, draws, tickets});
    }
  }
  return settings;
}

void ExpectShapeCalibrated(const ShapeSetting& setting) {
  const GameShape& game = setting.game;
  const std::vector<PrizeRule> classes = HitClassesOf(game);
  const char* histories = std::getenv("TIZO_CALIBRATION_HISTORIES");
  const int count = histories != nullptr ? std::atoi(histories) : setting.draws < 50 ? 100 : 300;
  FairRandom random(20261225);
  std::vector<Draw> tickets(setting.tickets, RandomGameDraw(game, random));
  const DrawShape first = PoolDrawShape(game, 0);
  for (size_t t = 1; t < tickets.size(); ++t) {
    // Another number of the first pool in place of the ticket's t-th.
    Draw part = PoolPart(game, 0, tickets[0]);
    const int16_t other = RandomBonus(first, part, random);
    tickets[t].numbers[t - 1] = other;
    std::sort(tickets[t].numbers.begin(), tickets[t].numbers.begin() + first.perDraw);
  }
  const auto known = static_cast<int64_t>(game.bonus ? setting.draws * 4 / 5 : 0);
  const auto bonusPool = static_cast<size_t>(game.bonus ? game.bonus->pool : 0);
  std::vector<Draw> draws(setting.draws);
  std::vector<std::optional<int16_t>> bonuses(setting.draws);
  int below = 0, belowOne = 0;
  for (int h = 0; h < count; ++h) {
    for (size_t n = 0; n < draws.size(); ++n) {
      draws[n] = RandomGameDraw(game, random);
      bonuses[n] = static_cast<int64_t>(n) < known
                       ? std::optional<int16_t>(
                             RandomBonus(PoolDrawShape(game, bonusPool), PoolPart(game, bonusPool, draws[n]), random))
                       : std::nullopt;
    }
    Tally table{std::vector<int64_t>(classes.size()), std::vector<long double>(classes.size()),
                static_cast<int64_t>(draws.size() * tickets.size())};
    for (const Draw& ticket : tickets) {
      const Tally one = TallyHitClasses(game, classes, ticket, draws, bonuses);
      for (size_t c = 0; c < classes.size(); ++c) {
        table.counts[c] += one.counts[c];
        table.expected[c] += one.expected[c];
      }
    }
    const double p =
        TestHitClasses(game, classes, tickets, known, static_cast<int64_t>(draws.size()) - known, table).pValue;
    below += p < 0.05 ? 1 : 0;
    belowOne += p < 0.01 ? 1 : 0;
  }
  const double share = static_cast<double>(below) / count;
  std::printf(
      "calibration %-14s combination %4zu draws, %zu ticket%s, %4d histories: %5.3f below 0.05, %5.3f below 0.01\n",
      setting.name, setting.draws, tickets.size(), tickets.size() == 1 ? "" : "s", count, share,
      static_cast<double>(belowOne) / count);
  EXPECT_LE(share, 0.05 + 3 * std::sqrt(0.05 * 0.95 / count));
}

void PrintTo(const ShapeSetting& setting, std::ostream* out) {
  *out << setting.name << ", " << setting.draws << " draws, " << setting.tickets << " tickets";
}

class ShapeCalibration : public testing::TestWithParam<ShapeSetting> {};

TEST_P(ShapeCalibration, FairHistoriesKeepTheLevel) { ExpectShapeCalibrated(GetParam()); }

std::string ShapeCellName(const testing::TestParamInfo<ShapeSetting>& info) {
  return std::string(info.param.name) + "_" + std::to_string(info.param.draws) + "draws_" +
         std::to_string(info.param.tickets) + "tickets";
}

INSTANTIATE_TEST_SUITE_P(CombinationOverGameShapes, ShapeCalibration, testing::ValuesIn(ShapeSettings()),
                         ShapeCellName);

}  // namespace
