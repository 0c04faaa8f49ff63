#include "core/Statistics.h"

#include "core/Counting.h"
#include "core/ExpectedCounts.h"
#include "core/TallySupport.h"
#include "core/Translation.h"

Tally TallySpans(const TallyInput& input) {
  const auto last = static_cast<size_t>(input.shape.Count() - 1);
  const std::vector<uint64_t> ways = SpanWays(input.shape);
  return {Cells(CountSpans(input.shape, input.draws), 1, last),
          ExpectedOf(input.shape, Cells(ways, 1), static_cast<long double>(input.draws.size())), Size(input.draws)};
}

const StatisticCounting kSpanCounting{
    .name = N_("span"),
    .classColumn = N_("value"),
    .method = TestMethod::ChiSquare,
    .oneClassPerDraw = true,
    .count = TallySpans,
    .className = OneBasedName,
    .applies = TwoOrMoreDrawn,
};
