#include "core/Statistics.h"

#include "core/Counting.h"
#include "core/ExpectedCounts.h"
#include "core/TallySupport.h"
#include "core/Translation.h"

Tally TallyNumbers(const TallyInput& input) {
  const FrequencyTable table = CountNumbers(input.shape, input.draws);
  Tally tally{{}, {}, Size(input.draws)};
  for (int number = input.shape.lowest; number <= input.shape.highest; ++number) {
    tally.counts.push_back(table[static_cast<size_t>(number)].count);
  }
  tally.expected = ExpectedOf(input.shape, std::vector<uint64_t>(tally.counts.size(), NumberWays(input.shape)),
                              static_cast<long double>(input.draws.size()));
  return tally;
}

ClassName NumberName(DrawShape shape, size_t index) { return static_cast<int64_t>(index) + shape.lowest; }

const StatisticCounting kFrequencyCounting{
    .name = N_("frequency"),
    .classColumn = N_("number"),
    .method = TestMethod::ScaledChiSquare,
    .oneClassPerDraw = false,
    .count = TallyNumbers,
    .className = NumberName,
    .classesApart = true,
    .changeSeed = "change",
};
