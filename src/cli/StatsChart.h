#pragma once
// A statistic's table as its chart, from the same rows that CSV and JSON
// write: a bar of `count` per row with `expected` marked over it, and for
// pairs an H x H heat map. Titled with the game, the statistic, the draws
// and the test in words.

#include <string>

#include "cli/StatsReport.h"
#include "core/GameRules.h"

std::string StatisticSvg(const GameRules& rules, const std::string& statistic, const DrawRange& range,
                         const StatisticResult& result);

// Pairs: a heat map of every pair, whatever rows the table keeps.
bool DrawnAsHeatMap(const std::string& statistic);
