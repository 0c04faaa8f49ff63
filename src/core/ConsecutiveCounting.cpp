#include "core/Statistics.h"

#include "core/Counting.h"
#include "core/ExpectedCounts.h"
#include "core/TallySupport.h"
#include "core/Translation.h"

Tally TallyConsecutive(const TallyInput& input) {
  const auto ways = ConsecutiveWays(input.shape);
  auto counts = CountPerDraw(input.draws, ways.size(), [](const Draw& draw) {
    int neighbours = 0;
    for (size_t k = 1; k < draw.Numbers().size(); ++k)
      neighbours += draw.numbers[k] - draw.numbers[k - 1] == 1 ? 1 : 0;
    return neighbours;
  });
  return {std::move(counts), ExpectedOf(input.shape, ways, static_cast<long double>(input.draws.size())),
          Size(input.draws)};
}

const StatisticCounting kConsecutiveCounting{
    .name = N_("consecutive"),
    .classColumn = N_("consecutive"),
    .method = TestMethod::ChiSquare,
    .oneClassPerDraw = true,
    .count = TallyConsecutive,
    .className = ZeroBasedName,
    .applies = TwoOrMoreDrawn,
};
