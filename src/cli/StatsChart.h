#pragma once
// A statistic's table as its charts, by the kind of table, from the same rows
// that CSV and JSON write: a bar of `count` per row with `expected` marked
// over it; for the numbers' counts each number's difference from its expected count inside the
// band a fair draw keeps to, and the draws since each was last drawn
// beside a fair draw's waits; for pairs an H x H heat map; for several
// tickets each ticket's prize classes. Titled with the game, the statistic
// and the draws.

#include <string>
#include <vector>

#include "cli/StatsReport.h"
#include "core/GameRules.h"

// The statistic's one chart, with its verdict under the title.
std::string StatisticSvg(const GameRules& rules, const std::string& statistic, const DrawRange& range,
                         const StatisticResult& result);
// The numbers' counts' draws since each number was last drawn, longest first.
std::string SinceSvg(const GameRules& rules, const std::string& statistic, const DrawRange& range,
                     const StatisticResult& result);
// Every chart of the statistic for a page that words the verdict itself
// and shows each chart's title over it as text, wrapping at any width.
struct PageChart {
  std::string caption;
  std::string svg;
};
std::vector<PageChart> PageCharts(const GameRules& rules, const std::string& statistic, const DrawRange& range,
                                  const StatisticResult& result);
