#pragma once
// The columns that the statistics' tables share: a class's count beside its
// share, its expected count and its residual, with the table's change over
// time, each statistic adding its own beside them.

#include <cstdint>
#include <string>
#include <utility>

#include "cli/StatisticTables.h"

Cell CellOf(const ClassName& name);
// The count's exact percentage of what was counted, one decimal, half up.
Decimal Share(int64_t count, int64_t base);
// Two decimals shown, the exact value kept for JSON.
Decimal Expected(long double expected);
int64_t Whole(const Cell& cell);
// The exact (Clopper-Pearson) 95 % interval of a share of the draws.
std::pair<double, double> ShareInterval(int64_t count, size_t draws);

// The class, count, share and expected columns of any statistic.
StatisticResult ClassResult(const StatisticCounting& counting, const StatsInput& input);
// z, then share_low and share_high where a class's count is binomial.
void AddResiduals(StatisticResult& result, const StatisticCounting& counting, const StatsInput& input);
// The table's change between the periods of the draws, where it has one.
void AddChange(StatisticResult& result, const StatisticCounting& counting, const StatsInput& input);
// The percent column as the screens compute it, so both front ends agree.
void AddPercent(ResultTable& table, size_t drawCount);

// A table of classes with their residuals and its change over time.
StatisticResult TableResult(const StatisticCounting& counting, const StatsInput& input);
StatisticResult ResultWithPercent(const StatisticCounting& counting, const StatsInput& input);
// The same with the screens' percent column after the expected count.
StatisticResult TableWithPercent(const StatisticCounting& counting, const StatsInput& input);

// Most first by the whole numbers of the named column; equal ones keep
// their order.
void SortDescending(ResultTable& table, const std::string& column);
