#include "core/Statistics.h"

#include "core/BitCount.h"
#include "core/Counting.h"
#include "core/ExpectedCounts.h"
#include "core/TallySupport.h"
#include "core/Translation.h"

namespace {

// Numbers 0 to 63 as bits, for hits counted by one AND.
uint64_t NumberMask(const Draw& draw) {
  uint64_t mask = 0;
  for (int16_t number : draw.Numbers()) {
    if (number >= 0 && number < 64) mask |= uint64_t{1} << number;
  }
  return mask;
}

}  // namespace

Tally TallyHits(const TallyInput& input) {
  const auto ways = MarkedWays(input.shape, input.shape.perDraw);
  std::vector<uint64_t> tickets;
  for (const Draw& ticket : input.tickets) tickets.push_back(NumberMask(ticket));
  std::vector<int64_t> counts(ways.size());
  for (const Draw& draw : input.draws) {
    const uint64_t drawn = NumberMask(draw);
    for (uint64_t ticket : tickets) ++counts[BitCount(drawn & ticket)];
  }
  const int64_t played = Size(input.draws) * static_cast<int64_t>(tickets.size());
  return {std::move(counts), ExpectedOf(input.shape, ways, static_cast<long double>(played)), played};
}

const StatisticCounting kCombinationCounting{
    .name = N_("combination"),
    .classColumn = N_("hits"),
    .method = TestMethod::MonteCarlo,
    .oneClassPerDraw = true,
    .count = TallyHits,
    .className = ZeroBasedName,
};
