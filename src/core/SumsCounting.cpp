#include "core/Statistics.h"

#include "core/Counting.h"
#include "core/ExpectedCounts.h"
#include "core/TallySupport.h"
#include "core/Translation.h"

Tally TallySums(const TallyInput& input) {
  const std::vector<uint64_t> ways = SumWays(input.shape);
  const int lowest = LowestSum(input.shape);
  auto counts = CountPerDraw(input.draws, ways.size(), [&](const Draw& draw) {
    int sum = 0;
    for (int16_t number : draw.Numbers()) sum += number;
    return sum - lowest;
  });
  return {std::move(counts), ExpectedOf(input.shape, ways, static_cast<long double>(input.draws.size())),
          Size(input.draws)};
}

ClassName SumName(DrawShape shape, size_t index) { return static_cast<int64_t>(index) + LowestSum(shape); }

const StatisticCounting kSumsCounting{
    .name = N_("sums"),
    .classColumn = N_("sum"),
    .method = TestMethod::ChiSquare,
    .oneClassPerDraw = true,
    .count = TallySums,
    .className = SumName,
};
