#pragma once
// How far each class of a table is from its expected count, in its own
// standard deviations under a fair draw: (count - expected) / sd, with the
// class's exact variance, so that each is near a standard normal over many
// draws whatever the class. A draw that puts several counts in one table
// (the gaps, the decades, the numbers, the pairs) adds to a class's
// variance through the draw's own law: a number's count is binomial, a
// decade's hypergeometric within the draw, a gap value's comes from the
// exact joint chances of a draw's gaps. The residuals of one table are not
// independent (their counts add up to a fixed total), so that several beyond
// 2 say less than as many separate tests.

#include <vector>

#include "core/Statistics.h"

std::vector<double> StandardisedResiduals(const StatisticCounting& counting, DrawShape shape, const Tally& tally);

// Whether a draw adds at most one to each class, so that a class's count is
// that of draws among the tally's base, each drawn alike: binomial, and its
// share's exact interval the binomial's (the gaps and decades add more).
bool CountsDrawsOnce(const StatisticCounting& counting);

// The variance one draw adds to a decade's count (hypergeometric within
// the draw) and to a gap value's (from the exact joint chances of a draw's
// gaps), for the countings whose draws add several to a class.
double DecadeUnitVariance(DrawShape shape, size_t c, double perUnit);
double GapUnitVariance(DrawShape shape, size_t c, double perUnit);
