#pragma once
// How a statistic comes out: its table in the chosen format, and for a
// person and in JSON the test in words under it, with the one line on
// chance that every table gets. CSV stays a plain table.

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "cli/TableOutput.h"
#include "core/ChangeOverTime.h"
#include "core/ExtremeNumber.h"
#include "core/Fairness.h"
#include "core/GameRules.h"
#include "core/ManyTests.h"
#include "core/PairsGivenNumbers.h"

// The draws counted: the store's draws first to last.
struct DrawRange {
  size_t count = 0;
  int first = 1;
  int last = 0;
  bool latest = false;              // --last alone chose them
  std::string words;                // "draws 3573 to 3672, 2025-08-24 to 2026-08-21" when a window chose them, else ""
  std::string firstDate, lastDate;  // "" when unknown
};

// The draws counted in words, the one place that names them: "60 draws",
// "the last 100 draws (draws 3573 to 3672, 2025-08-24 to 2026-08-21)".
std::string WindowText(const DrawRange& range);

// What a statistic's table holds, which decides its charts and its words:
// classes of the draws (a bar each), the numbers' counts (each number's
// difference from its expected count, the draws since each was drawn, the
// draws' own charts beside them), every pair (a heat map; a report keeps
// the most frequent rows) or tickets' prize classes (counted over every pool).
enum class TableKind { Classes, NumberCounts, Pairs, HitClasses };

struct StatisticResult {
  ResultTable table;
  FairnessResult test;
  Tally observed = {};                                        // what the test judged
  std::optional<ResultTable> drawsHit = std::nullopt;         // the combination's hits, when asked for
  std::optional<int64_t> bonusKnown = std::nullopt;           // the combination's draws with a known bonus number
  std::vector<std::string> notes = {};                        // beside the verdict: what the test can and cannot say
  std::optional<ExtremeNumberResult> extreme = std::nullopt;  // the frequency's most extreme number
  std::optional<ChangeResult> change = std::nullopt;          // the table's periods compared
  std::optional<PairsGivenNumbersResult> givenNumbers = std::nullopt;  // the pairs against their numbers' counts
  TableKind kind = TableKind::Classes;
  const StatisticCounting* counting = nullptr;  // what counted the table
};

void WriteStatistic(std::ostream& out, const GameRules& rules, const std::string& statistic, OutputFormat format,
                    const DrawRange& range, const StatisticResult& result);

// "6/45: span over 60 draws": the game, the statistic and the draws.
std::string StatisticTitle(const GameRules& rules, const std::string& statistic, const DrawRange& range);

// "p = 0.41", "p = 0.0031", "p < 0.001".
std::string PValueText(double p);
// "A difference this large is not rare under a fair draw (p = 0.41)." and
// the like: a word on the difference, not on the lottery.
std::string Verdict(const FairnessResult& test);
// How the test was made: "Chi-square test: 2.87 on 4 degrees of freedom, ...".
std::string MethodLine(const GameRules& rules, const DrawRange& range, const FairnessResult& test);
// The plain warning under every table: every combination as likely, and
// about one table in twenty below 0.05 by chance alone.
std::string ChanceLine(const GameRules& rules);
// 8145060 as 8,145,060.
std::string Grouped(uint64_t value);
std::string BonusLine(const DrawRange& range, int64_t known);
// "Most extreme number: 10 (z = +2.17); ...": its own test in words.
std::string ExtremeLine(const ExtremeNumberResult& extreme);
// "The first 50 draws against the last 50: ...": whether the statistic's
// table changed.
std::string ChangeLine(const ChangeResult& change, TableKind kind);
// "Against the numbers' own counts: ...": the pair furthest above what its
// numbers' counts give, in words.
std::string GivenNumbersLine(DrawShape shape, const PairsGivenNumbersResult& given);
// Where options chose the draws: a window chosen after looking is one more
// test; "" where they did not.
std::string WindowLine(const DrawRange& range);
// "Holm-adjusted for 11 tests: p = 0.13."
std::string HolmLine(double adjusted, size_t tests);
// What the tests together found, against what chance gives for as many:
// the raw and Holm-adjusted p-values and the smallest-p test.
// names, pValues and holm: one per test.
std::string ManyTestsText(std::span<const std::string> names, std::span<const double> pValues,
                          std::span<const double> holm, const FamilyResult& family, size_t draws);
