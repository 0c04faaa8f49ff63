#include <iostream>

#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "core/Counting.h"
#include "core/DirectoryListing.h"
#include "core/DrawStore.h"
#include "core/Plural.h"

namespace {

const char* KindName(StatisticKind kind) {
  switch (kind) {
    case StatisticKind::Span:
      return "span";
    case StatisticKind::Gaps:
      return "gaps";
    case StatisticKind::Frequency:
      return "frequency";
    case StatisticKind::Combination:
      break;
  }
  return "combination";
}

ResultTable DifferenceResult(const GameRules& rules, const CountTable& counts, int16_t drawCount) {
  ResultTable table{{"value", "count", "percent"}, {}, 1};
  for (int value = 1; value < rules.HighestNumber; ++value) {
    const int32_t count = counts[static_cast<size_t>(value)];
    table.rows.push_back({value, count, Percentage(count, drawCount)});
  }
  return table;
}

ResultTable FrequencyResult(const GameRules& rules, int16_t drawCount) {
  const auto numbers = CountNumbers(rules, drawCount);
  ResultTable table{{"number", "count", "percent", "last_draw", "since"}, {}, 1};
  for (int number = 1; number <= rules.HighestNumber; ++number) {
    const NumberFrequency& f = numbers[static_cast<size_t>(number)];
    table.rows.push_back({number, f.count, Percentage(f.count, drawCount), f.lastDraw, drawCount - f.lastDraw});
  }
  return table;
}

Combination CombinationOf(const std::vector<int>& numbers) {
  Combination combination{};
  for (size_t p = 0; p < numbers.size() && p < kMostNumbersPerDraw; ++p) {
    combination[p + 1] = static_cast<int16_t>(numbers[p]);
  }
  return combination;
}

ResultTable CombinationResult(const GameRules& rules, const Combination& combination, int16_t drawCount) {
  const auto tallies = CountCombinationHits(rules, combination, drawCount);
  ResultTable table{{"hits", "draws"}, {}, 1};
  for (int k = 0; k < kHitClasses; ++k) table.rows.push_back({LowestCountedHits(rules) + k, tallies[static_cast<size_t>(k)]});
  return table;
}

// The past draws the combination would have won: draw, its numbers, hits.
ResultTable DrawsHit(const GameRules& rules, const Combination& combination, int16_t drawCount) {
  ResultTable table{{"draw"}, {}, -1};
  for (int p = 1; p <= rules.NumbersPerDraw; ++p) table.columns.push_back(std::string("n").append(std::to_string(p)));
  table.columns.emplace_back("hits");
  DirectoryListingScope listing;
  for (int n = 1; n <= drawCount; ++n) {
    const DrawRecord draw = ReadDraw(rules, static_cast<int16_t>(n));
    const int hits = CountHits(rules, combination, draw);
    if (hits < LowestCountedHits(rules)) continue;
    std::vector<int64_t> row{n};
    for (int p = 1; p <= rules.NumbersPerDraw; ++p) row.push_back(draw.numbers[static_cast<size_t>(p)]);
    row.push_back(hits);
    table.rows.push_back(std::move(row));
  }
  return table;
}

void Write(const StatsRequest& request, int16_t drawCount, const ResultTable& table, const ResultTable* hitDraws) {
  const GameRules& rules = *request.rules;
  if (request.format == OutputFormat::Csv) {
    WriteCsv(std::cout, table);
    if (hitDraws != nullptr) {
      std::cout << '\n';
      WriteCsv(std::cout, *hitDraws);
    }
  } else if (request.format == OutputFormat::Json) {
    nlohmann::ordered_json json{{"game", GameName(rules)}, {"draws", drawCount}, {"rows", JsonRows(table)}};
    if (hitDraws != nullptr) json["draws_hit"] = JsonRows(*hitDraws);
    std::cout << json.dump() << '\n';
  } else {
    std::cout << GameName(rules) << ": " << KindName(request.kind) << " over " << Plural(drawCount, "draw") << '\n';
    WritePersonTable(std::cout, table);
    if (hitDraws != nullptr) {
      std::cout << '\n';
      WritePersonTable(std::cout, *hitDraws);
    }
  }
}

}  // namespace

int RunStatsCommand(const StatsRequest& request) {
  const GameRules& rules = *request.rules;
  const CounterReading counter = ReadCounterFile(rules);
  if (counter.status != CounterStatus::Valid) {
    PrintFault(CounterProblem(rules, counter));
    return kExitFailure;
  }
  const int16_t drawCount = counter.count;
  const Combination combination = CombinationOf(request.combination);
  switch (request.kind) {
    case StatisticKind::Span:
      Write(request, drawCount, DifferenceResult(rules, CountSpans(rules, drawCount), drawCount), nullptr);
      break;
    case StatisticKind::Gaps:
      Write(request, drawCount, DifferenceResult(rules, CountGaps(rules, drawCount), drawCount), nullptr);
      break;
    case StatisticKind::Frequency:
      Write(request, drawCount, FrequencyResult(rules, drawCount), nullptr);
      break;
    case StatisticKind::Combination: {
      const ResultTable hitDraws = request.showDraws ? DrawsHit(rules, combination, drawCount) : ResultTable{};
      Write(request, drawCount, CombinationResult(rules, combination, drawCount),
            request.showDraws ? &hitDraws : nullptr);
      break;
    }
  }
  std::cout.flush();
  return std::cout.good() ? kExitSuccess : kExitFailure;
}
