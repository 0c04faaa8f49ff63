#include "core/Statistics.h"

#include "core/Counting.h"
#include "core/ExpectedCounts.h"
#include "core/TallySupport.h"
#include "core/Translation.h"

// Whatever the previous draw held, the next one shares j of its numbers in
// MarkedWays(K)[j] of the draws possible, so the counts of the draws after
// the first are independent of one another.
Tally TallyRepeats(const TallyInput& input) {
  const auto ways = MarkedWays(input.shape, input.shape.perDraw);
  const int64_t compared = std::max<int64_t>(0, Size(input.draws) - 1);
  std::vector<int64_t> counts(ways.size());
  for (size_t n = 1; n < input.draws.size(); ++n) {
    ++counts[static_cast<size_t>(CountHits(input.draws[n - 1], input.draws[n]))];
  }
  return {std::move(counts), ExpectedOf(input.shape, ways, static_cast<long double>(compared)), compared};
}

const StatisticCounting kRepeatsCounting{
    .name = N_("repeats"),
    .classColumn = N_("repeated"),
    .method = TestMethod::ChiSquare,
    .oneClassPerDraw = true,
    .count = TallyRepeats,
    .className = ZeroBasedName,
};
