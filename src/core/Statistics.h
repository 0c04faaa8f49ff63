#pragma once
// The statistics of the command line, each class counted beside what a fair
// draw gives (every set of K different numbers of the H equally likely,
// each draw on its own). A statistic's counting is one object in a file of
// its own (SpanCounting.cpp, ...), declared and listed once below: its
// counting function puts the exact
// expected count beside every count, its test method says how the difference
// is judged (core/Fairness.h), and its properties say what sets it apart, so
// that nothing asks for a statistic by its name.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/Draw.h"
#include "core/GameRules.h"
#include "core/Published.h"
#include "core/Translation.h"

// What a statistic counts over.
struct TallyInput {
  DrawShape shape;
  std::span<const Draw> draws;    // oldest first
  std::span<const Draw> tickets;  // the combination's; none for the others
};

// One count per class in the table's order, each beside its expected count.
struct Tally {
  std::vector<int64_t> counts;
  std::vector<long double> expected;
  int64_t base = 0;  // what was counted (draws, or draws times tickets): the share's divisor
};

enum class TestMethod {
  ChiSquare,          // the classes of one draw, independent from draw to draw
  ScaledChiSquare,    // numbers of a draw, never repeated in it: times (H - 1) / (H - K)
  MonteCarlo,         // no chi-square fits: against simulated fair histories
  WeightedChiSquare,  // a long history's gaps or pairs: the distance's large-sample distribution
};

// A class as the first column shows it: a value, or a text such as "10-19".
using ClassName = std::variant<int64_t, std::string>;

struct ChiSquareWeight;
struct MergedClasses;

struct StatisticCounting {
  const char* name;         // as `tizo stats NAME` takes it
  const char* classColumn;  // the name of the first column
  TestMethod method;
  // Every draw (for the repeats, every draw after the first) falls in
  // exactly one class, by the same chances each draw (where the tally counts
  // each draw at most once): the table is multinomial, so a simulated fair
  // history's table can be drawn at once.
  bool oneClassPerDraw;
  Tally (*count)(const TallyInput& input);
  ClassName (*className)(DrawShape shape, size_t index);
  // Whether a pool of that shape gives draws of more than one table, so
  // that there is something to count; none: every pool that varies.
  bool (*applies)(DrawShape shape) = nullptr;
  // Where a draw can add more than one to a class: the variance one unit of
  // the base adds to class c's count, perUnit its expected share; none:
  // the class counts draws, binomial.
  double (*unitVariance)(DrawShape shape, size_t c, double perUnit) = nullptr;
  // The weights of the Pearson statistic's large-sample distribution over
  // a long history, where one is known beside the Monte Carlo test.
  std::vector<ChiSquareWeight> (*largeSampleWeights)(DrawShape shape, const MergedClasses& classes) = nullptr;
  // The change between periods compares every class as it is, never joins
  // neighbours that expect few: classes with no order among them.
  bool classesApart = false;
  // The word its change test's random deals are seeded from; its name where none.
  const char* changeSeed = nullptr;
};

Tally TallySpans(const TallyInput& input);        // value 1 to H - 1
Tally TallyGaps(const TallyInput& input);         // value 1 to H - 1, K - 1 per draw
Tally TallyNumbers(const TallyInput& input);      // number lowest to highest
Tally TallyPairs(const TallyInput& input);        // pair 1-2, 1-3, ..., (H-1)-H
Tally TallySums(const TallyInput& input);         // sum LowestSum to the highest
Tally TallyOdd(const TallyInput& input);          // odd numbers of a draw, 0 to K
Tally TallyLow(const TallyInput& input);          // numbers of the lower half (1 to H/2), 0 to K
Tally TallyDecades(const TallyInput& input);      // numbers drawn in 1-9, 10-19, ...
Tally TallyConsecutive(const TallyInput& input);  // neighbours that differ by 1, 0 to K - 1
Tally TallyRepeats(const TallyInput& input);      // numbers of the previous draw, 0 to K
Tally TallyHits(const TallyInput& input);         // numbers of a ticket drawn, 0 to K, every ticket

ClassName PairName(DrawShape shape, size_t index);
ClassName DecadeName(DrawShape shape, size_t index);
ClassName OneBasedName(DrawShape shape, size_t index);
ClassName NumberName(DrawShape shape, size_t index);  // the pool's lowest number first
ClassName ZeroBasedName(DrawShape shape, size_t index);
ClassName SumName(DrawShape shape, size_t index);

extern const StatisticCounting kSpanCounting;
extern const StatisticCounting kGapsCounting;
extern const StatisticCounting kFrequencyCounting;
extern const StatisticCounting kPairsCounting;
extern const StatisticCounting kSumsCounting;
extern const StatisticCounting kOddEvenCounting;
extern const StatisticCounting kLowHighCounting;
extern const StatisticCounting kDecadesCounting;
extern const StatisticCounting kConsecutiveCounting;
extern const StatisticCounting kRepeatsCounting;
extern const StatisticCounting kCombinationCounting;

// Every counting, in the order of the command line's help. The
// combination's hits are one class per draw with a single ticket, whose
// tally's base is the draws.
inline constexpr std::reference_wrapper<const StatisticCounting> kStatisticCountings[] = {
    kSpanCounting,    kGapsCounting,    kFrequencyCounting,   kPairsCounting,   kSumsCounting,        kOddEvenCounting,
    kLowHighCounting, kDecadesCounting, kConsecutiveCounting, kRepeatsCounting, kCombinationCounting,
};

// The counting of that name, nullptr for none.
const StatisticCounting* FindCounting(std::string_view name);

// The pair's place in TallyPairs' table, for a < b.
size_t PairIndex(DrawShape shape, int a, int b);

// For every number lowest to highest (cells below lowest unused): the longest run of draws in a
// row without it, the runs before its first and after its last draw included.
std::vector<int32_t> LongestAbsences(DrawShape shape, std::span<const Draw> draws);

// The bonus numbers of count draws, where known (KnownBonus of each;
// published holds one per draw or none).
std::vector<std::optional<int16_t>> KnownBonuses(std::span<const Published> published, size_t count);
int64_t CountKnown(std::span<const std::optional<int16_t>> bonuses);
