#include "core/Statistics.h"

#include "core/ClassResiduals.h"
#include "core/Counting.h"
#include "core/ExpectedCounts.h"
#include "core/TallySupport.h"
#include "core/Translation.h"
#include "core/WeightedChiSquare.h"

Tally TallyGaps(const TallyInput& input) {
  const auto last = static_cast<size_t>(input.shape.Count() - 1);
  const long double gaps = static_cast<long double>(input.draws.size()) * (input.shape.perDraw - 1);
  return {Cells(CountGaps(input.shape, input.draws), 1, last),
          ExpectedOf(input.shape, Cells(GapWays(input.shape), 1), gaps), Size(input.draws)};
}

const StatisticCounting kGapsCounting{
    .name = N_("gaps"),
    .classColumn = N_("value"),
    .method = TestMethod::MonteCarlo,
    .oneClassPerDraw = false,
    .count = TallyGaps,
    .className = OneBasedName,
    .applies = TwoOrMoreDrawn,
    .unitVariance = GapUnitVariance,
    .largeSampleWeights = GapWeights,
};
