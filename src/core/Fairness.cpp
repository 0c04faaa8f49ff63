#include "core/Fairness.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include <boost/math/distributions/chi_squared.hpp>
#include <boost/random/binomial_distribution.hpp>

namespace {

FairnessResult ChiSquare(TestMethod method, const MergedClasses& classes, long double scale) {
  FairnessResult result{method};
  if (classes.counts.size() < 2) return result;
  result.tested = true;
  result.statistic = static_cast<double>(PearsonStatistic(classes) * scale);
  result.degrees = static_cast<int>(classes.counts.size()) - 1;
  result.pValue = ChiSquareTail(result.statistic, result.degrees);
  return result;
}

// The draws and tickets themselves choose the simulated histories: one
// store always gets the same answer, and yet no history is judged against
// the same fixed sample as every other, which would move the test's level
// by the luck of that one sample.
uint64_t SeedOf(const TallyInput& input) {
  uint64_t hash = kMonteCarloSeed;
  for (std::span<const Draw> draws : {input.draws, input.tickets}) {
    for (const Draw& draw : draws) {
      for (int16_t number : draw.Numbers()) hash = (hash ^ static_cast<uint64_t>(number)) * 0x100000001B3ULL;
    }
    hash = (hash ^ 0xFF) * 0x100000001B3ULL;
  }
  return hash;
}

// The distance of a simulated tally, in the observed tally's groups (the
// expected counts are the same for every history of that length).
long double Distance(std::span<const int64_t> counts, const MergedClasses& classes,
                     std::vector<long double>& grouped) {
  grouped.assign(classes.expected.size(), 0);
  for (size_t c = 0; c < counts.size(); ++c) grouped[classes.groupOf[c]] += static_cast<long double>(counts[c]);
  long double sum = 0;
  for (size_t g = 0; g < grouped.size(); ++g) {
    const long double difference = grouped[g] - classes.expected[g];
    sum += difference * difference / classes.expected[g];
  }
  return sum;
}

FairnessResult MonteCarlo(const StatisticCounting& counting, const TallyInput& input, const Tally& observed,
                          const MergedClasses& classes) {
  FairnessResult result{TestMethod::MonteCarlo};
  if (classes.counts.size() < 2) return result;
  const long double distance = PearsonStatistic(classes);
  std::vector<long double> grouped;
  FairRandom random(SeedOf(input));
  const bool multinomial = IsMultinomial(counting, input, observed);
  std::vector<Draw> history(multinomial ? 0 : input.draws.size());
  TallyInput simulated = input;
  simulated.draws = history;
  auto fairCounts = [&] {
    if (multinomial) return MultinomialCounts(observed, random);
    for (Draw& draw : history) draw = RandomDraw(input.shape, random);
    return counting.count(simulated).counts;
  };
  int atLeast = 0;
  for (int h = 0; h < kMonteCarloHistories; ++h) {
    // Equal distances count as reaching it, whatever the rounding.
    if (Distance(fairCounts(), classes, grouped) >= distance * (1 - 1e-12L)) ++atLeast;
  }
  result.tested = true;
  result.statistic = static_cast<double>(distance);
  result.histories = kMonteCarloHistories;
  result.pValue = (1.0 + atLeast) / (1.0 + kMonteCarloHistories);
  return result;
}

}  // namespace

MergedClasses MergeSmallClasses(const Tally& tally) {
  MergedClasses merged;
  long double count = 0, expected = 0;
  for (size_t c = 0; c < tally.counts.size(); ++c) {
    count += static_cast<long double>(tally.counts[c]);
    expected += tally.expected[c];
    merged.groupOf.push_back(merged.counts.size());
    if (expected >= kSmallestExpected) {
      merged.counts.push_back(count);
      merged.expected.push_back(expected);
      count = expected = 0;
    }
  }
  // What is left expects too little to stand alone.
  if (merged.counts.empty()) {
    if (count == 0 && expected == 0) return merged;
    merged.counts.push_back(count);
    merged.expected.push_back(expected);
  } else {
    merged.counts.back() += count;
    merged.expected.back() += expected;
  }
  for (size_t& group : merged.groupOf) group = std::min(group, merged.counts.size() - 1);
  return merged;
}

long double PearsonStatistic(const MergedClasses& classes) {
  long double sum = 0;
  for (size_t c = 0; c < classes.counts.size(); ++c) {
    const long double difference = classes.counts[c] - classes.expected[c];
    sum += difference * difference / classes.expected[c];
  }
  return sum;
}

double ChiSquareTail(double statistic, int degrees) {
  return boost::math::cdf(boost::math::complement(boost::math::chi_squared(degrees), statistic));
}

FairnessResult TestFairness(const StatisticCounting& counting, const TallyInput& input, const Tally& observed) {
  const MergedClasses classes = MergeSmallClasses(observed);
  const auto highest = static_cast<long double>(input.shape.highest);
  switch (counting.method) {
    case TestMethod::ChiSquare: return ChiSquare(counting.method, classes, 1);
    case TestMethod::ScaledChiSquare:
      return ChiSquare(counting.method, classes, (highest - 1) / (highest - input.shape.perDraw));
    case TestMethod::MonteCarlo: break;
  }
  return MonteCarlo(counting, input, observed, classes);
}

// Each half of a random word times H, shifted back, is a number 0 to H - 1
// (off from even by at most H in 2^32); a number already taken is drawn again.
Draw RandomDraw(DrawShape shape, FairRandom& random) {
  const auto highest = static_cast<uint64_t>(shape.highest);
  uint64_t mask = 0;
  int drawn = 0;
  auto take = [&](uint64_t half) {
    const uint64_t bit = uint64_t{2} << ((half * highest) >> 32);
    drawn += (mask & bit) == 0 ? 1 : 0;
    mask |= bit;
  };
  while (drawn < shape.perDraw) {
    const uint64_t word = random();
    take(word & uint64_t{0xFFFFFFFF});
    if (drawn < shape.perDraw) take(word >> 32);
  }
  Draw draw;
  draw.size = static_cast<int16_t>(shape.perDraw);
  for (size_t p = 0; mask != 0; ++p, mask &= mask - 1) draw.numbers[p] = static_cast<int16_t>(std::countr_zero(mask));
  return draw;
}

bool IsMultinomial(const StatisticCounting& counting, const TallyInput& input, const Tally& observed) {
  if (!counting.oneClassPerDraw || observed.base != static_cast<int64_t>(input.draws.size())) return false;
  long double expected = 0;
  for (long double e : observed.expected) expected += e;
  return std::fabs(expected - static_cast<long double>(observed.base)) <=
         1e-9L * static_cast<long double>(observed.base);
}

// The chances left are summed from the last class back, so that the last
// class with any takes all the draws left, exactly. Boost's binomial, not the
// standard library's: libstdc++'s misses the binomial's shape for some
// chances (500 draws at 0.0177: a chi-square of 190 on 24 degrees of
// freedom over two million samples), and Boost's is one code on every
// standard library.
std::vector<int64_t> MultinomialCounts(const Tally& observed, FairRandom& random) {
  std::vector<long double> expectedFrom(observed.expected.size() + 1);
  for (size_t c = observed.expected.size(); c-- > 0;) expectedFrom[c] = expectedFrom[c + 1] + observed.expected[c];
  std::vector<int64_t> counts(observed.expected.size());
  int64_t left = observed.base;
  for (size_t c = 0; c < counts.size() && left > 0; ++c) {
    const long double chance = expectedFrom[c] > 0 ? observed.expected[c] / expectedFrom[c] : 0;
    if (chance >= 1) {
      counts[c] = left;
    } else if (chance > 0) {
      counts[c] = boost::random::binomial_distribution<int64_t>(left, static_cast<double>(chance))(random);
    }
    left -= counts[c];
  }
  return counts;
}
