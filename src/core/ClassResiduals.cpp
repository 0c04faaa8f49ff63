#include "core/ClassResiduals.h"

#include <cmath>

#include "core/WeightedChiSquare.h"

namespace {

// The variance one unit of the base adds to the class's count.
double UnitVariance(const StatisticCounting& counting, DrawShape shape, size_t c, double perUnit) {
  if (counting.unitVariance != nullptr) return counting.unitVariance(shape, c, perUnit);
  return perUnit * (1 - perUnit);
}

}  // namespace

double DecadeUnitVariance(DrawShape shape, size_t, double perUnit) {
  const double h = shape.Count(), k = shape.perDraw;
  const double share = perUnit / k;  // the decade's share of the numbers 1 to H
  return k * share * (1 - share) * (h - k) / (h - 1);
}

double GapUnitVariance(DrawShape shape, size_t c, double perUnit) {
  const int g = static_cast<int>(c) + 1;
  return perUnit + GapPairMoment(shape, g, g) - perUnit * perUnit;
}

bool CountsDrawsOnce(const StatisticCounting& counting) { return counting.unitVariance == nullptr; }

std::vector<double> StandardisedResiduals(const StatisticCounting& counting, DrawShape shape, const Tally& tally) {
  std::vector<double> residuals;
  for (size_t c = 0; c < tally.counts.size(); ++c) {
    const auto expected = static_cast<double>(tally.expected[c]);
    const double variance = tally.base > 0
                                ? static_cast<double>(tally.base) *
                                      UnitVariance(counting, shape, c, expected / static_cast<double>(tally.base))
                                : 0;
    residuals.push_back(variance > 0 ? (static_cast<double>(tally.counts[c]) - expected) / std::sqrt(variance) : 0);
  }
  return residuals;
}
