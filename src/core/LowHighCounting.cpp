#include "core/Statistics.h"

#include "core/Counting.h"
#include "core/ExpectedCounts.h"
#include "core/TallySupport.h"
#include "core/Translation.h"

namespace {

// The lower half of the pool's numbers (of an odd count, the smaller part).
bool IsLow(int number, DrawShape shape) { return number < shape.lowest + shape.Count() / 2; }

}  // namespace

Tally TallyLow(const TallyInput& input) {
  const auto ways = MarkedWays(input.shape, input.shape.Count() / 2);
  return {CountPerDraw(input.draws, ways.size(), [&](const Draw& draw) { return CountOf(draw, IsLow, input.shape); }),
          ExpectedOf(input.shape, ways, static_cast<long double>(input.draws.size())), Size(input.draws)};
}

const StatisticCounting kLowHighCounting{
    .name = N_("low-high"),
    .classColumn = N_("low"),
    .method = TestMethod::ChiSquare,
    .oneClassPerDraw = true,
    .count = TallyLow,
    .className = ZeroBasedName,
};
