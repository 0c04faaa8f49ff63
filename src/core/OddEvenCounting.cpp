#include "core/Statistics.h"

#include "core/Counting.h"
#include "core/ExpectedCounts.h"
#include "core/TallySupport.h"
#include "core/Translation.h"

namespace {

bool IsOdd(int number, DrawShape) { return number % 2 == 1; }

// The odd ones of lowest to highest.
int OddCount(DrawShape shape) { return (shape.highest + 1) / 2 - shape.lowest / 2; }

}  // namespace

Tally TallyOdd(const TallyInput& input) {
  const auto ways = MarkedWays(input.shape, OddCount(input.shape));
  return {CountPerDraw(input.draws, ways.size(), [&](const Draw& draw) { return CountOf(draw, IsOdd, input.shape); }),
          ExpectedOf(input.shape, ways, static_cast<long double>(input.draws.size())), Size(input.draws)};
}

const StatisticCounting kOddEvenCounting{
    .name = N_("odd-even"),
    .classColumn = N_("odd"),
    .method = TestMethod::ChiSquare,
    .oneClassPerDraw = true,
    .count = TallyOdd,
    .className = ZeroBasedName,
};
