#pragma once
// What is odd in a sound history but may be true: a date out of the
// file's order, a date or the numbers of an earlier line again.

#include <span>

#include "core/ImportCollector.h"
#include "core/ParsedHistory.h"

// The warnings of the draws in file order, dates out of order only when
// every draw has one.
void WarnOfDraws(std::span<const ParsedDraw> draws, bool allDated, ImportCollector& collector);
