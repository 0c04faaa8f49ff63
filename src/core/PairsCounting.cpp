#include "core/Statistics.h"

#include <string>

#include "core/Counting.h"
#include "core/ExpectedCounts.h"
#include "core/TallySupport.h"
#include "core/Translation.h"
#include "core/WeightedChiSquare.h"

size_t PairIndex(DrawShape shape, int a, int b) {
  const int first = a - shape.lowest;  // the pairs before a's: H - 1, H - 2, ... for each number before it
  return static_cast<size_t>(first * (2 * shape.Count() - first - 1) / 2 + (b - a - 1));
}

Tally TallyPairs(const TallyInput& input) {
  const auto pairs = static_cast<size_t>(input.shape.Count() * (input.shape.Count() - 1) / 2);
  Tally tally{std::vector<int64_t>(pairs), {}, Size(input.draws)};
  for (const Draw& draw : input.draws) {
    const std::span<const int16_t> numbers = draw.Numbers();
    for (size_t i = 0; i < numbers.size(); ++i) {
      for (size_t j = i + 1; j < numbers.size(); ++j) ++tally.counts[PairIndex(input.shape, numbers[i], numbers[j])];
    }
  }
  tally.expected = ExpectedOf(input.shape, std::vector<uint64_t>(pairs, PairWays(input.shape)),
                              static_cast<long double>(input.draws.size()));
  return tally;
}

ClassName PairName(DrawShape shape, size_t index) {
  int a = shape.lowest;
  while (index >= static_cast<size_t>(shape.highest - a)) {
    index -= static_cast<size_t>(shape.highest - a);
    ++a;
  }
  return std::to_string(a) + "-" + std::to_string(a + 1 + static_cast<int>(index));
}

const StatisticCounting kPairsCounting{
    .name = N_("pairs"),
    .classColumn = N_("pair"),
    .method = TestMethod::MonteCarlo,
    .oneClassPerDraw = false,
    .count = TallyPairs,
    .className = PairName,
    .applies = TwoOrMoreDrawn,
    .largeSampleWeights = PairWeights,
};
