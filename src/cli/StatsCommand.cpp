#include <iostream>
#include <optional>
#include <set>
#include <span>

#include "cli/CliSupport.h"
#include "cli/Command.h"
#include "cli/TableOutput.h"
#include "core/Counting.h"
#include "core/Plural.h"

namespace {

struct StatsArguments {
  std::vector<int> numbers;
  bool showDraws = false;
};

struct StatisticResult {
  ResultTable table;
  std::optional<ResultTable> drawsHit;  // the combination's past hits, when asked for
};

// One row per statistic: `tizo stats NAME` parses, counts and writes each
// the same way.
struct Statistic {
  const char* name;
  const char* help;
  void (*addOptions)(CLI::App& command, StatsArguments& arguments);  // beyond --game and --format
  void (*check)(const GameRules& rules, const StatsArguments& arguments);
  StatisticResult (*count)(const GameRules& rules, std::span<const Draw> draws, const StatsArguments& arguments);
};

ResultTable DifferenceResult(const GameRules& rules, const CountTable& counts, size_t drawCount) {
  ResultTable table{{"value", "count", "percent"}, {}, 1};
  for (int value = 1; value < rules.HighestNumber; ++value) {
    const int32_t count = counts[static_cast<size_t>(value)];
    table.rows.push_back({value, count, Percentage(count, static_cast<int32_t>(drawCount))});
  }
  return table;
}

StatisticResult SpanResult(const GameRules& rules, std::span<const Draw> draws, const StatsArguments&) {
  return {DifferenceResult(rules, CountSpans(rules, draws), draws.size()), std::nullopt};
}

StatisticResult GapsResult(const GameRules& rules, std::span<const Draw> draws, const StatsArguments&) {
  return {DifferenceResult(rules, CountGaps(rules, draws), draws.size()), std::nullopt};
}

StatisticResult FrequencyResult(const GameRules& rules, std::span<const Draw> draws, const StatsArguments&) {
  const FrequencyTable numbers = CountNumbers(rules, draws);
  const auto drawCount = static_cast<int32_t>(draws.size());
  ResultTable table{{"number", "count", "percent", "last_draw", "since"}, {}, 1};
  for (int number = 1; number <= rules.HighestNumber; ++number) {
    const NumberFrequency& f = numbers[static_cast<size_t>(number)];
    table.rows.push_back({number, f.count, Percentage(f.count, drawCount), f.lastDraw, drawCount - f.lastDraw});
  }
  return {table, std::nullopt};
}

Draw CombinationOf(const std::vector<int>& numbers) {
  Draw combination;
  combination.size = static_cast<int16_t>(std::min<size_t>(numbers.size(), kMostNumbersPerDraw));
  for (size_t p = 0; p < static_cast<size_t>(combination.size); ++p) {
    combination.numbers[p] = static_cast<int16_t>(numbers[p]);
  }
  return combination;
}

// The past draws the combination would have won: draw, its numbers, hits.
ResultTable DrawsHit(const GameRules& rules, const Draw& combination, std::span<const Draw> draws) {
  ResultTable table{{"draw"}, {}, -1};
  for (int p = 1; p <= rules.NumbersPerDraw; ++p) table.columns.push_back("n" + std::to_string(p));
  table.columns.emplace_back("hits");
  for (size_t n = 0; n < draws.size(); ++n) {
    const int hits = CountHits(combination, draws[n]);
    if (hits < rules.LowestCountedHits) continue;
    std::vector<int64_t> row{static_cast<int64_t>(n + 1)};
    for (int16_t number : draws[n].Numbers()) row.push_back(number);
    row.push_back(hits);
    table.rows.push_back(std::move(row));
  }
  return table;
}

StatisticResult CombinationResult(const GameRules& rules, std::span<const Draw> draws, const StatsArguments& a) {
  const Draw combination = CombinationOf(a.numbers);
  const HitTallies tallies = CountCombinationHits(rules, combination, draws);
  StatisticResult result{{{"hits", "draws"}, {}, 1}, std::nullopt};
  for (int k = 0; k < HitClassCount(rules); ++k) {
    result.table.rows.push_back({rules.LowestCountedHits + k, tallies[static_cast<size_t>(k)]});
  }
  if (a.showDraws) result.drawsHit = DrawsHit(rules, combination, draws);
  return result;
}

void AddCombinationOptions(CLI::App& command, StatsArguments& a) {
  command.add_flag("--show-draws", a.showDraws, "also list the draws hit");
  command.add_option("NUMBERS", a.numbers, "the combination's numbers: 6 for 6/45, 7 for 7/39")
      ->required()
      ->transform(CLI::Validator(MakeDecimal, ""))
      ->delimiter(',')
      ->type_name("N");
}

// K different numbers from 1 to H, or a usage error.
void CheckCombination(const GameRules& rules, const StatsArguments& a) {
  const std::string wanted = "a " + GameName(rules) + " combination is " + std::to_string(rules.NumbersPerDraw) +
                             " different numbers from 1 to " + std::to_string(rules.HighestNumber) + "; ";
  if (a.numbers.size() != static_cast<size_t>(rules.NumbersPerDraw)) {
    throw UsageError{wanted + std::to_string(a.numbers.size()) + " given"};
  }
  std::set<int> seen;
  for (int number : a.numbers) {
    const bool inRange = number >= 1 && number <= rules.HighestNumber;
    if (!inRange || !seen.insert(number).second) {
      throw UsageError{wanted + std::to_string(number) + (inRange ? " is repeated" : " is out of range")};
    }
  }
}

const Statistic kStatistics[] = {
    {"span", "how often each span (highest minus lowest number) occurred", nullptr, nullptr, SpanResult},
    {"gaps", "how often each gap between neighbouring numbers occurred", nullptr, nullptr, GapsResult},
    {"frequency", "how often each number was drawn, and when last", nullptr, nullptr, FrequencyResult},
    {"combination", "the past draws a combination would have hit", AddCombinationOptions, CheckCombination,
     CombinationResult},
};

void Write(const Statistic& statistic, const GameRules& rules, const std::string& format, size_t drawCount,
           const StatisticResult& result) {
  if (format == "csv") {
    WriteCsv(std::cout, result.table);
    if (result.drawsHit) {
      std::cout << '\n';
      WriteCsv(std::cout, *result.drawsHit);
    }
  } else if (format == "json") {
    nlohmann::ordered_json json{{"game", GameName(rules)}, {"draws", drawCount}, {"rows", JsonRows(result.table)}};
    if (result.drawsHit) json["draws_hit"] = JsonRows(*result.drawsHit);
    std::cout << json.dump() << '\n';
  } else {
    std::cout << GameName(rules) << ": " << statistic.name << " over " << Plural(drawCount, "draw") << '\n';
    WritePersonTable(std::cout, result.table);
    if (result.drawsHit) {
      std::cout << '\n';
      WritePersonTable(std::cout, *result.drawsHit);
    }
  }
}

class StatsCommand : public Command {
 public:
  void AddOptions(CLI::App& stats) override {
    stats.require_subcommand(1);
    for (const Statistic& statistic : kStatistics) {
      CLI::App* command = stats.add_subcommand(statistic.name, statistic.help);
      AddGameOption(*command, game_);
      AddFormatOption(*command, format_, {"table", "csv", "json"});
      if (statistic.addOptions != nullptr) statistic.addOptions(*command, arguments_);
      commands_.push_back(command);
    }
  }

  void CheckValues() override {
    const Statistic& statistic = Chosen();
    if (statistic.check != nullptr) statistic.check(GameOf(game_), arguments_);
  }

  int Run(const CommandContext& context) override {
    const GameRules& rules = GameOf(game_);
    const LockFile reading = context.store.ReadLock();
    const StoredDraws stored = context.store.ReadAll(rules);
    if (stored.fault) {
      PrintFault(*stored.fault);
      return kExitFailure;
    }
    const Statistic& statistic = Chosen();
    Write(statistic, rules, format_, stored.draws.size(), statistic.count(rules, stored.draws, arguments_));
    return kExitSuccess;
  }

 private:
  const Statistic& Chosen() const {
    size_t k = 0;
    while (k + 1 < commands_.size() && !commands_[k]->parsed()) ++k;
    return kStatistics[k];
  }

  std::vector<CLI::App*> commands_;
  std::string game_;
  std::string format_;
  StatsArguments arguments_;
};

}  // namespace

std::unique_ptr<Command> MakeStatsCommand() { return std::make_unique<StatsCommand>(); }
