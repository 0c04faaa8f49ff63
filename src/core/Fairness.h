#pragma once
// Does a statistic's table differ from what a fair draw gives by more than
// chance explains? Classes that expect fewer than 5 are merged with their
// neighbours (in the table's order) first, and then:
// - ChiSquare: Pearson's chi-square, classes less 1 degrees of freedom;
// - ScaledChiSquare: the numbers of one draw are drawn without putting
//   back, so their counts vary less than the plain test assumes, by the
//   factor (H - K) / (H - 1); the statistic times (H - 1) / (H - K) has the
//   chi-square distribution again;
// - MonteCarlo: the same distance against fair histories of the same length,
//   simulated from a seed that the table and the tickets as a set give (so
//   the same table gets the same answer, whatever order its draws were
//   stored in); a statistic whose table is multinomial (its row's
//   oneClassPerDraw) has each history's table drawn at once, class by
//   class, instead of draw by draw;
//   p is the share of them at least as far from expected, the observed
//   history counted among them: 999 histories, 9,999 where p comes out
//   below 0.1, near the line or a line corrected for many tests;
// - WeightedChiSquare: where gaps or pairs have a long history, the
//   distance's large-sample distribution (core/WeightedChiSquare.h) in
//   place of the simulation.
// Where the chi-square does not fit (fewer than kFewestForChiSquare draws,
// or three classes or fewer after merging) the Monte Carlo test takes its
// place. The chi-square p-values come from Boost.Math, the binomials from
// Boost.Random.

#include <atomic>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <vector>

#include "core/Statistics.h"

constexpr long double kSmallestExpected = 5;
constexpr double kUnlikelyBelow = 0.05;
constexpr int kMonteCarloHistories = 999;
constexpr int kMostMonteCarloHistories = 9999;
constexpr double kMoreHistoriesBelow = 0.1;
constexpr uint64_t kMonteCarloSeed = 0x7A1D05EEDULL;
constexpr size_t kFewestForChiSquare = 50;
constexpr size_t kLongHistory = 1000;  // gaps and pairs: the large-sample distribution from here

struct FairnessResult {
  TestMethod method = TestMethod::ChiSquare;
  bool tested = false;   // false when the draws are too few for two classes
  double statistic = 0;  // the chi-square (scaled for ScaledChiSquare); Monte Carlo: its distance
  int degrees = 0;       // classes after merging, less 1 (chi-square tests)
  double pValue = 1;
  int histories = 0;  // Monte Carlo: the fair histories simulated
};

struct MergedClasses {
  std::vector<long double> counts;
  std::vector<long double> expected;
  std::vector<size_t> groupOf;  // each class's group
};
MergedClasses MergeSmallClasses(const Tally& tally);
// The distance of a simulated tally, in the observed tally's groups (the
// expected counts are the same for every history of that length); grouped
// is room to add them up in.
long double GroupedDistance(std::span<const int64_t> counts, const MergedClasses& classes,
                            std::vector<long double>& grouped);
// The sum of (count - expected)^2 / expected.
long double PearsonStatistic(const MergedClasses& classes);
// The chance that a chi-square with that many degrees of freedom reaches the
// statistic.
double ChiSquareTail(double statistic, int degrees);

// The test that the statistic's method names, of the tally counted from the input.
FairnessResult TestFairness(const StatisticCounting& counting, const TallyInput& input, const Tally& observed);

// SplitMix64: a few operations a number, which the simulations need (they
// draw millions), and statistically sound for them.
class FairRandom {
 public:
  using result_type = uint64_t;  // a generator for Boost.Random's distributions
  static constexpr uint64_t min() { return 0; }
  static constexpr uint64_t max() { return UINT64_MAX; }
  explicit FairRandom(uint64_t seed) : state_(seed) {}
  uint64_t operator()() {
    uint64_t z = state_ += 0x9E3779B97F4A7C15ULL;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }

 private:
  uint64_t state_;
};

// A seed from the words given, mixed so that nearby words give unrelated
// seeds.
uint64_t MixedSeed(std::initializer_list<uint64_t> words);
// The seed of a test: its statistic's name, its table's counts and the
// tickets as a set.
uint64_t CanonicalSeed(const char* name, const Tally& observed, std::span<const Draw> tickets);

// Histories run on every core up to this many threads, as many as their
// work is worth; SetHistoryThreads(n) runs them on exactly n instead (a test
// that compares one thread with many), 0 chooses again.
constexpr int kMostHistoryThreads = 32;
void SetHistoryThreads(int threads);

// A fair history's counts, per class of the observed tally; each thread
// gets its own from a HistoryCounter maker.
using HistoryCounter = std::function<std::vector<int64_t>(FairRandom& random)>;
// Runs histories first to last, history h on its own generator from the
// seed and h, on a few threads where the work is worth them (cost: about
// the numbers drawn in one history): the outcome is the same on any number
// of them. Each thread calls makeWork once and then its result for each of
// its histories.
void RunHistories(uint64_t seed, int first, int last, int64_t cost,
                  const std::function<std::function<void(int history, FairRandom& random)>()>& makeWork);
// A Monte Carlo test's p-value, (1 + reached) / (1 + histories), over
// kMonteCarloHistories histories that go on to kMostMonteCarloHistories
// where p comes out below kMoreHistoriesBelow; makeWork counts a history
// that reaches the observed statistic in atLeast.
struct MonteCarloP {
  int histories;
  double pValue;
};
MonteCarloP RunMonteCarloHistories(
    uint64_t seed, int64_t cost, const std::function<std::function<void(int history, FairRandom& random)>()>& makeWork,
    const std::atomic<int>& atLeast);
// The Monte Carlo test of the merged classes' distance against fair
// histories that the counters give.
FairnessResult MonteCarloTest(const MergedClasses& classes, uint64_t seed, int64_t cost,
                              const std::function<HistoryCounter()>& makeCounter);

// K different numbers from lowest to highest, ascending, every set equally likely.
Draw RandomDraw(DrawShape shape, FairRandom& random);
// A bonus number: one of the H - K numbers the draw left, each as likely.
int16_t RandomBonus(DrawShape shape, const Draw& draw, FairRandom& random);

// Whether the observed tally is multinomial: the row says each draw falls in
// one class by fixed chances, the tally counted each draw at most once, and
// its expected counts add up to its base.
bool IsMultinomial(const StatisticCounting& counting, const TallyInput& input, const Tally& observed);
// A fair history's counts for such a tally: multinomial over its base with
// the chances expected / base, as a chain of binomials (each class's count
// among the draws that the classes before it left).
std::vector<int64_t> MultinomialCounts(const Tally& observed, FairRandom& random);

inline bool Unlikely(const FairnessResult& result) { return result.tested && result.pValue < kUnlikelyBelow; }
