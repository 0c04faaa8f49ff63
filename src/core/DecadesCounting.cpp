#include "core/Statistics.h"

#include <algorithm>
#include <string>

#include "core/ClassResiduals.h"
#include "core/ExpectedCounts.h"
#include "core/TallySupport.h"
#include "core/Translation.h"

namespace {

// Decades 0-9 (from the pool's lowest number), 10-19, ...: index d is the
// decade of the tens (FirstDecade + d).
int FirstDecade(DrawShape shape) { return shape.lowest / 10; }
size_t DecadeCount(DrawShape shape) { return static_cast<size_t>(shape.highest / 10 - FirstDecade(shape) + 1); }
int DecadeLow(DrawShape shape, size_t index) {
  return std::max(shape.lowest, (FirstDecade(shape) + static_cast<int>(index)) * 10);
}
int DecadeHigh(DrawShape shape, size_t index) {
  return std::min(shape.highest, (FirstDecade(shape) + static_cast<int>(index)) * 10 + 9);
}

bool TwoDecadesOrMore(DrawShape shape) { return shape.highest / 10 > shape.lowest / 10; }

}  // namespace

// A decade's share of the numbers is its size over H: its ways are size
// times those of one number.
Tally TallyDecades(const TallyInput& input) {
  const size_t decades = DecadeCount(input.shape);
  Tally tally{std::vector<int64_t>(decades), {}, Size(input.draws)};
  for (const Draw& draw : input.draws) {
    for (int16_t number : draw.Numbers()) ++tally.counts[static_cast<size_t>(number / 10 - FirstDecade(input.shape))];
  }
  std::vector<uint64_t> ways;
  for (size_t d = 0; d < decades; ++d) {
    const auto size = static_cast<uint64_t>(DecadeHigh(input.shape, d) - DecadeLow(input.shape, d) + 1);
    ways.push_back(size * NumberWays(input.shape));
  }
  tally.expected = ExpectedOf(input.shape, ways, static_cast<long double>(input.draws.size()));
  return tally;
}

ClassName DecadeName(DrawShape shape, size_t index) {
  const int low = DecadeLow(shape, index), high = DecadeHigh(shape, index);
  return low == high ? std::to_string(low) : std::to_string(low) + "-" + std::to_string(high);
}

const StatisticCounting kDecadesCounting{
    .name = N_("decades"),
    .classColumn = N_("decade"),
    .method = TestMethod::ScaledChiSquare,
    .oneClassPerDraw = false,
    .count = TallyDecades,
    .className = DecadeName,
    .applies = TwoDecadesOrMore,
    .unitVariance = DecadeUnitVariance,
};
