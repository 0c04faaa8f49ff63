#include "core/Fairness.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <thread>

#include <boost/math/distributions/chi_squared.hpp>
#include <boost/random/binomial_distribution.hpp>

#include "core/WeightedChiSquare.h"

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

}  // namespace

long double GroupedDistance(std::span<const int64_t> counts, const MergedClasses& classes,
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

namespace {

// A thread's fair histories of the statistic, drawn whole where the table
// is multinomial, else draw by draw.
HistoryCounter StatisticCounter(const StatisticCounting& counting, const TallyInput& input, const Tally& observed) {
  if (IsMultinomial(counting, input, observed)) {
    return [&observed](FairRandom& random) { return MultinomialCounts(observed, random); };
  }
  return [&counting, input, history = std::vector<Draw>(input.draws.size())](FairRandom& random) mutable {
    for (Draw& draw : history) draw = RandomDraw(input.shape, random);
    TallyInput simulated = input;
    simulated.draws = history;
    return counting.count(simulated).counts;
  };
}

FairnessResult MonteCarlo(const StatisticCounting& counting, const TallyInput& input, const Tally& observed,
                          const MergedClasses& classes) {
  const auto cost = IsMultinomial(counting, input, observed)
                        ? static_cast<int64_t>(observed.counts.size())
                        : static_cast<int64_t>(input.draws.size()) *
                              (input.shape.perDraw + static_cast<int64_t>(input.tickets.size()));
  return MonteCarloTest(classes, CanonicalSeed(counting.name, observed, input.tickets), cost,
                        [&] { return StatisticCounter(counting, input, observed); });
}

FairnessResult Weighted(const MergedClasses& classes, const std::vector<ChiSquareWeight>& weights) {
  FairnessResult result{TestMethod::WeightedChiSquare, true, static_cast<double>(PearsonStatistic(classes))};
  result.degrees = static_cast<int>(classes.counts.size()) - 1;
  result.pValue = WeightedChiSquareTail(result.statistic, weights);
  return result;
}

// A long history's gaps and pairs: the weights of their large-sample
// distribution, where one is known (empty where not).
std::vector<ChiSquareWeight> LargeSampleWeights(const StatisticCounting& counting, const TallyInput& input,
                                                const MergedClasses& classes) {
  if (input.draws.size() < kLongHistory || counting.largeSampleWeights == nullptr) return {};
  return counting.largeSampleWeights(input.shape, classes);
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
  if (classes.counts.size() < 2) return FairnessResult{counting.method};
  const bool chiSquareFits = input.draws.size() >= kFewestForChiSquare && classes.counts.size() > 3;
  const auto highest = static_cast<long double>(input.shape.Count());
  switch (chiSquareFits ? counting.method : TestMethod::MonteCarlo) {
    case TestMethod::ChiSquare: return ChiSquare(counting.method, classes, 1);
    case TestMethod::ScaledChiSquare:
      return ChiSquare(counting.method, classes, (highest - 1) / (highest - input.shape.perDraw));
    case TestMethod::MonteCarlo:
    case TestMethod::WeightedChiSquare: break;
  }
  const std::vector<ChiSquareWeight> weights = LargeSampleWeights(counting, input, classes);
  if (!weights.empty()) return Weighted(classes, weights);
  return MonteCarlo(counting, input, observed, classes);
}

uint64_t MixedSeed(std::initializer_list<uint64_t> words) {
  uint64_t seed = kMonteCarloSeed;
  for (uint64_t word : words) {
    FairRandom mix(seed ^ word);
    seed = mix();
  }
  return seed;
}

uint64_t CanonicalSeed(const char* name, const Tally& observed, std::span<const Draw> tickets) {
  uint64_t hash = 0xCBF29CE484222325ULL;
  auto add = [&](uint64_t word) { hash = (hash ^ word) * 0x100000001B3ULL; };
  for (const char* c = name; *c != 0; ++c) add(static_cast<unsigned char>(*c));
  for (int64_t count : observed.counts) add(static_cast<uint64_t>(count));
  std::vector<std::vector<int16_t>> sorted;
  for (const Draw& ticket : tickets) {
    std::vector<int16_t> numbers(ticket.Numbers().begin(), ticket.Numbers().end());
    std::sort(numbers.begin(), numbers.end());
    sorted.push_back(std::move(numbers));
  }
  std::sort(sorted.begin(), sorted.end());
  for (const auto& ticket : sorted) {
    for (int16_t number : ticket) add(static_cast<uint64_t>(number));
    add(0xFF);
  }
  return MixedSeed({hash, static_cast<uint64_t>(observed.base)});
}

namespace {

std::atomic<int> historyThreads{0};

}  // namespace

void SetHistoryThreads(int threads) { historyThreads = std::clamp(threads, 0, kMostHistoryThreads); }

void RunHistories(uint64_t seed, int first, int last, int64_t cost,
                  const std::function<std::function<void(int history, FairRandom& random)>()>& makeWork) {
  // A thread costs about as much as drawing a hundred thousand numbers.
  constexpr int64_t kWorthAThread = 100000;
  const int64_t total = std::max<int64_t>(1, cost) * (last - first + 1);
  const int64_t cores = std::clamp<int64_t>(std::thread::hardware_concurrency(), 1, kMostHistoryThreads);
  const int chosen = historyThreads;
  const auto threads = chosen > 0 ? chosen : static_cast<int>(std::clamp<int64_t>(total / kWorthAThread, 1, cores));
  auto run = [&](int part) {
    const auto work = makeWork();
    for (int h = first + part; h <= last; h += threads) {
      FairRandom random(MixedSeed({seed, static_cast<uint64_t>(h)}));
      work(h, random);
    }
  };
  std::vector<std::jthread> running;
  for (int part = 1; part < threads; ++part) running.emplace_back(run, part);
  run(0);
}

MonteCarloP RunMonteCarloHistories(
    uint64_t seed, int64_t cost, const std::function<std::function<void(int history, FairRandom& random)>()>& makeWork,
    const std::atomic<int>& atLeast) {
  int histories = kMonteCarloHistories;
  RunHistories(seed, 1, histories, cost, makeWork);
  if ((1.0 + atLeast) / (1.0 + histories) < kMoreHistoriesBelow) {
    RunHistories(seed, histories + 1, kMostMonteCarloHistories, cost, makeWork);
    histories = kMostMonteCarloHistories;
  }
  return {histories, (1.0 + atLeast) / (1.0 + histories)};
}

FairnessResult MonteCarloTest(const MergedClasses& classes, uint64_t seed, int64_t cost,
                              const std::function<HistoryCounter()>& makeCounter) {
  FairnessResult result{TestMethod::MonteCarlo};
  if (classes.counts.size() < 2) return result;
  const long double distance = PearsonStatistic(classes);
  std::atomic<int> atLeast = 0;
  auto makeWork = [&] {
    return [&, counter = makeCounter(), grouped = std::vector<long double>()](int, FairRandom& random) mutable {
      // Equal distances count as reaching it, whatever the rounding.
      if (GroupedDistance(counter(random), classes, grouped) >= distance * (1 - 1e-12L)) ++atLeast;
    };
  };
  const MonteCarloP p = RunMonteCarloHistories(seed, cost, makeWork, atLeast);
  result.tested = true;
  result.statistic = static_cast<double>(distance);
  result.histories = p.histories;
  result.pValue = p.pValue;
  return result;
}

int16_t RandomBonus(DrawShape shape, const Draw& draw, FairRandom& random) {
  const std::span<const int16_t> numbers = draw.Numbers();
  for (;;) {
    const auto bonus = static_cast<int16_t>(
        shape.lowest + static_cast<int>(((random() >> 32) * static_cast<uint64_t>(shape.Count())) >> 32));
    if (std::find(numbers.begin(), numbers.end(), bonus) == numbers.end()) return bonus;
  }
}

// Each half of a random word times H, shifted back, is a number's place 0
// to H - 1 (off from even by at most H in 2^32); a number already taken is
// drawn again.
Draw RandomDraw(DrawShape shape, FairRandom& random) {
  const auto count = static_cast<uint64_t>(shape.Count());
  const uint64_t lowestBit = uint64_t{1} << shape.lowest;
  uint64_t mask = 0;
  int drawn = 0;
  auto take = [&](uint64_t half) {
    const uint64_t bit = lowestBit << ((half * count) >> 32);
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
  if (!counting.oneClassPerDraw || observed.base > static_cast<int64_t>(input.draws.size())) return false;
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
  std::vector<int64_t> counts(observed.expected.size());
  // Fewer draws than classes: each draw's class found among the chances
  // summed, in fewer steps than a binomial a class.
  if (observed.base < static_cast<int64_t>(counts.size())) {
    std::vector<long double> upTo(counts.size());
    long double sum = 0;
    for (size_t c = 0; c < counts.size(); ++c) upTo[c] = sum += observed.expected[c];
    for (int64_t n = 0; n < observed.base; ++n) {
      const long double at = static_cast<long double>(random() >> 11) * 0x1p-53L * sum;
      const auto c = static_cast<size_t>(std::upper_bound(upTo.begin(), upTo.end(), at) - upTo.begin());
      ++counts[std::min(c, counts.size() - 1)];
    }
    return counts;
  }
  std::vector<long double> expectedFrom(observed.expected.size() + 1);
  for (size_t c = observed.expected.size(); c-- > 0;) expectedFrom[c] = expectedFrom[c + 1] + observed.expected[c];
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
