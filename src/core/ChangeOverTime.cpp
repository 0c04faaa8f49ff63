#include "core/ChangeOverTime.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <numeric>
#include <optional>

#include "core/WeightedChiSquare.h"

namespace {

using PeriodCounts = std::vector<std::vector<int64_t>>;

// Pearson's homogeneity distance of the periods' counts (one row of
// groups each) from the share of each group's whole count (total) that
// their sizes give.
double PeriodsDistance(const PeriodCounts& counts, std::span<const int64_t> total, std::span<const size_t> sizes,
                       size_t units) {
  double distance = 0;
  for (size_t p = 0; p < sizes.size(); ++p) {
    const double share = static_cast<double>(sizes[p]) / static_cast<double>(units);
    for (size_t i = 0; i < total.size(); ++i) {
      if (total[i] == 0) continue;
      const double expected = static_cast<double>(total[i]) * share;
      const double difference = static_cast<double>(counts[p][i]) - expected;
      distance += difference * difference / expected;
    }
  }
  return distance;
}

size_t Groups(std::span<const size_t> groupOf) { return groupOf.empty() ? 0 : groupOf.back() + 1; }

// The units' counts per group in each period, in order.
PeriodCounts CountPeriods(const DrawClasses& units, std::span<const size_t> groupOf, std::span<const size_t> sizes) {
  PeriodCounts counts(sizes.size(), std::vector<int64_t>(Groups(groupOf)));
  size_t unit = 0;
  for (size_t p = 0; p < sizes.size(); ++p) {
    for (size_t end = unit + sizes[p]; unit < end; ++unit) {
      for (uint16_t c : units.Of(unit)) ++counts[p][groupOf[c]];
    }
  }
  return counts;
}

std::vector<int64_t> Totals(const PeriodCounts& counts) {
  std::vector<int64_t> total(counts.front().size());
  for (const auto& row : counts) {
    for (size_t g = 0; g < row.size(); ++g) total[g] += row[g];
  }
  return total;
}

// Neighbouring classes joined until each group's whole count expects that
// many in the shortest period; what is left joins the last group.
std::vector<size_t> MergedGroups(const DrawClasses& units, size_t shortest, double fewestExpected) {
  std::vector<size_t> groupOf(units.classes);
  std::iota(groupOf.begin(), groupOf.end(), 0);
  if (fewestExpected <= 0) return groupOf;
  std::vector<int64_t> total(units.classes);
  for (uint16_t c : units.entries) ++total[c];
  const double share = static_cast<double>(shortest) / static_cast<double>(units.Units());
  size_t groups = 0;
  int64_t sum = 0;
  for (size_t c = 0; c < total.size(); ++c) {
    groupOf[c] = groups;
    sum += total[c];
    if (static_cast<double>(sum) * share >= fewestExpected) {
      ++groups;
      sum = 0;
    }
  }
  const size_t last = groups == 0 ? 0 : groups - 1;
  for (size_t& group : groupOf) group = std::min(group, last);
  return groupOf;
}

// Over a long history a random deal's counts in a period are near normal,
// with the covariance of drawing that many units without putting back:
// n1 (N - n1) / (N - 1) times the units' own covariance of groups, which
// their joint counts give exactly. The distance is then a weighted sum of
// chi-squares, the weights the eigenvalues of the counts' covariance scaled
// by their expected counts: (N P_ij - T_i T_j) / ((N - 1) sqrt(T_i T_j)),
// P_ij the sum over units of their counts in i times those in j. With G
// periods each weight comes G - 1 times, the periods' deal being a
// projection of rank G - 1 whatever their sizes.
double LargeSampleTail(const DrawClasses& units, std::span<const size_t> groupOf, std::span<const int64_t> total,
                       size_t periods, double distance) {
  std::vector<size_t> row(total.size());
  size_t rows = 0;
  for (size_t i = 0; i < total.size(); ++i) row[i] = total[i] > 0 ? rows++ : rows;
  std::vector<std::vector<double>> together(rows, std::vector<double>(rows));
  for (size_t u = 0; u < units.Units(); ++u) {
    const std::span<const uint16_t> classes = units.Of(u);
    for (uint16_t a : classes) {
      for (uint16_t b : classes) ++together[row[groupOf[a]]][row[groupOf[b]]];
    }
  }
  const auto n = static_cast<double>(units.Units());
  std::vector<double> counts;
  for (int64_t count : total) {
    if (count > 0) counts.push_back(static_cast<double>(count));
  }
  for (size_t i = 0; i < rows; ++i) {
    for (size_t j = 0; j < rows; ++j) {
      together[i][j] = (n * together[i][j] - counts[i] * counts[j]) / ((n - 1) * std::sqrt(counts[i] * counts[j]));
    }
  }
  std::vector<ChiSquareWeight> weights;
  for (double weight : SymmetricEigenvalues(std::move(together))) {
    if (weight > 1e-9) weights.push_back({weight, static_cast<double>(periods - 1)});
  }
  return WeightedChiSquareTail(distance, weights);
}

// The years' runs as periods, a run too short joined to the next; empty
// unless every draw is dated, in order, and two periods remain.
std::vector<size_t> YearPeriods(std::span<const int> years, size_t fewest) {
  std::vector<size_t> sizes;
  if (years.empty() || years.front() == 0) return sizes;
  size_t run = 0;
  for (size_t d = 0; d < years.size(); ++d) {
    if (years[d] == 0 || (d > 0 && years[d] < years[d - 1])) return {};
    ++run;
    if ((d + 1 == years.size() || years[d + 1] != years[d]) && run >= fewest) {
      sizes.push_back(run);
      run = 0;
    }
  }
  if (run > 0 && !sizes.empty()) sizes.back() += run;
  return sizes.size() >= 2 ? sizes : std::vector<size_t>();
}

int DistinctYears(std::span<const int> years) {
  int distinct = 0;
  for (size_t d = 0; d < years.size(); ++d) distinct += d == 0 || years[d] != years[d - 1] ? 1 : 0;
  return distinct;
}

// The seed of the deals: the periods' tables as the draws came out, the
// last following from the rest and the whole.
uint64_t DealSeed(const char* name, const PeriodCounts& counts, std::span<const int64_t> total, size_t units) {
  uint64_t seed = 0;
  for (size_t p = 0; p + 1 < counts.size(); ++p) {
    const uint64_t period = CanonicalSeed(name, Tally{counts[p], {}, static_cast<int64_t>(units)}, {});
    seed = p == 0 ? period : MixedSeed({seed, period});
  }
  return MixedSeed({seed, CanonicalSeed(name, Tally{{total.begin(), total.end()}, {}, 0}, {})});
}

}  // namespace

double ChangeDistance(const ChangeResult& result, std::span<const int64_t> periods) {
  const size_t groups = Groups(result.groupOf);
  std::vector<int64_t> total(groups);
  for (size_t at = 0; at < periods.size(); ++at) total[at % groups] += periods[at];
  const size_t units = std::accumulate(result.sizes.begin(), result.sizes.end(), size_t{0});
  double distance = 0;
  for (size_t p = 0; p < result.sizes.size(); ++p) {
    const double share = static_cast<double>(result.sizes[p]) / static_cast<double>(units);
    for (size_t g = 0; g < groups; ++g) {
      if (total[g] == 0) continue;
      const double expected = static_cast<double>(total[g]) * share;
      const double difference = static_cast<double>(periods[p * groups + g]) - expected;
      distance += difference * difference / expected;
    }
  }
  return distance;
}

FamilyMember PeriodsMember(const StatisticCounting& counting, DrawShape shape, const Tally* table,
                           const ChangeResult* change) {
  FamilyMember member;
  std::optional<MergedClasses> classes;
  if (table != nullptr) {
    classes = MergeSmallClasses(*table);
    member.observed.push_back(PearsonStatistic(*classes));
    member.seed = CanonicalSeed("family", *table, {});
  }
  if (change != nullptr) {
    member.observed.push_back(change->statistic);
    member.seed = MixedSeed({member.seed, std::bit_cast<uint64_t>(change->statistic)});
  }
  const size_t classCount = table != nullptr ? table->counts.size() : change->groupOf.size();
  // Called from several threads at once: nothing in it changes.
  member.distances = [&counting, shape, classes, classCount, change](std::span<const Draw> history, FairRandom&,
                                                                     std::span<long double> distances) {
    std::vector<int64_t> whole(classes ? classCount : 0);
    std::vector<int64_t> periods(change != nullptr ? change->sizes.size() * Groups(change->groupOf) : 0);
    CountUnits(counting, shape, history,
               change != nullptr ? std::span<const size_t>(change->sizes) : std::span<const size_t>(),
               change != nullptr ? std::span<const size_t>(change->groupOf) : std::span<const size_t>(), whole,
               periods);
    size_t at = 0;
    if (classes) {
      std::vector<long double> grouped;
      distances[at++] = GroupedDistance(whole, *classes, grouped);
    }
    if (change != nullptr) distances[at] = ChangeDistance(*change, periods);
  };
  return member;
}

ChangeResult TestTableChange(const StatisticCounting& counting, DrawShape shape, std::span<const Draw> draws,
                             std::span<const int> years) {
  ChangeResult result;
  if (draws.size() < kFewestForChange) return result;
  const DrawClasses units = DrawClassesOf(counting, shape, draws);
  const size_t first = FirstUnit(counting);
  // Enough draws that each number expects 5 in a period.
  const auto fewest = static_cast<size_t>((5 * shape.Count() + shape.perDraw - 1) / shape.perDraw);
  const std::span<const int> unitYears = years.size() == draws.size() ? years.subspan(first) : std::span<const int>();
  result.sizes = YearPeriods(unitYears, fewest);
  if (result.sizes.empty()) {
    result.sizes = {units.Units() / 2, units.Units() - units.Units() / 2};
  } else {
    result.firstYear = unitYears.front();
    result.lastYear = unitYears.back();
    result.years = DistinctYears(unitYears);
  }
  const size_t shortest = *std::min_element(result.sizes.begin(), result.sizes.end());
  // The large-sample distribution needs counts enough in every period. The
  // deals are exact whatever the counts, but a class seen once adds the same
  // to every deal's distance: neighbours are joined until each expects one
  // in a period, so that a short history's table still has a shape to
  // compare. The numbers keep their own classes.
  const bool longHistory = draws.size() >= kLongHistory;
  const double fewestExpected = counting.classesApart ? 0 : longHistory ? kSmallestExpected : 1;
  result.groupOf = MergedGroups(units, shortest, fewestExpected);
  const PeriodCounts observedCounts = CountPeriods(units, result.groupOf, result.sizes);
  const std::vector<int64_t> total = Totals(observedCounts);
  if (std::count_if(total.begin(), total.end(), [](int64_t t) { return t > 0; }) < 2) return result;
  result.tested = true;
  result.statistic = PeriodsDistance(observedCounts, total, result.sizes, units.Units());
  if (longHistory) {
    result.pValue = LargeSampleTail(units, result.groupOf, total, result.sizes.size(), result.statistic);
    return result;
  }
  const double observed = result.statistic * (1 - 1e-12);
  std::atomic<int> atLeast = 0;
  auto makeWork = [&] {
    return [&, order = std::vector<size_t>(units.Units()), counts = observedCounts](int, FairRandom& random) mutable {
      std::iota(order.begin(), order.end(), 0);
      for (auto& row : counts) std::fill(row.begin(), row.end(), 0);
      // A random order, each place taking one of the rest, dealt into the
      // periods in turn; the last period holds what is left.
      size_t place = 0;
      for (size_t p = 0; p + 1 < result.sizes.size(); ++p) {
        for (size_t end = place + result.sizes[p]; place < end; ++place) {
          const size_t left = order.size() - place;
          std::swap(order[place], order[place + static_cast<size_t>(((random() >> 32) * left) >> 32)]);
          for (uint16_t c : units.Of(order[place])) ++counts[p][result.groupOf[c]];
        }
      }
      for (size_t g = 0; g < total.size(); ++g) {
        counts.back()[g] = total[g];
        for (size_t p = 0; p + 1 < counts.size(); ++p) counts.back()[g] -= counts[p][g];
      }
      if (PeriodsDistance(counts, total, result.sizes, units.Units()) >= observed) ++atLeast;
    };
  };
  const char* name = counting.changeSeed != nullptr ? counting.changeSeed : counting.name;
  const auto cost = static_cast<int64_t>(units.entries.size() * (units.Units() - result.sizes.back()) /
                                         std::max<size_t>(1, units.Units()));
  const MonteCarloP p = RunMonteCarloHistories(DealSeed(name, observedCounts, total, units.Units()), cost, makeWork,
                                               atLeast);
  result.histories = p.histories;
  result.pValue = p.pValue;
  return result;
}

ChangeResult TestChangeOverTime(DrawShape shape, std::span<const Draw> draws, std::span<const int> years) {
  return TestTableChange(kFrequencyCounting, shape, draws, years);
}
