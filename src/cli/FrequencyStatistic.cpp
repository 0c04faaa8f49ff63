#include <string>

#include "cli/CliSupport.h"
#include "cli/Command.h"
#include "cli/StatisticColumns.h"
#include "core/ChangeOverTime.h"
#include "core/Counting.h"
#include "core/ExtremeNumber.h"
#include "core/Translation.h"

namespace {

StatisticResult FrequencyResult(const StatisticCounting& counting, const StatsInput& input) {
  StatisticResult result = ResultWithPercent(counting, input);
  const FrequencyTable numbers = CountNumbers(input.rules, input.draws);
  const std::vector<int32_t> longest = LongestAbsences(ShapeOf(input.rules), input.draws);
  const auto drawCount = static_cast<int32_t>(input.draws.size());
  for (const char* column :
       {N_("last_draw"), N_("last_date"), N_("since"), N_("longest_gap"), "z", N_("share_low"), N_("share_high")}) {
    result.table.columns.emplace_back(column);
  }
  for (auto& row : result.table.rows) {
    const auto number = static_cast<size_t>(Whole(row[0]));
    const int32_t last = numbers[number].lastDraw;
    const auto index = static_cast<size_t>(last - 1);
    // Never drawn: no draw to name (JSON null, an empty field).
    row.emplace_back(last > 0 ? Cell(int64_t{input.drawNumbers[index]}) : Cell(std::string()));
    row.emplace_back(last > 0 ? DateText(FactsOf(input.published, index).date) : std::string());
    row.emplace_back(drawCount - last);
    row.emplace_back(longest[number]);
    const int64_t count = Whole(row[1]);
    row.emplace_back(Rounded(NumberResidual(ShapeOf(input.rules), count, input.draws.size()), 2));
    const auto [low, high] = ShareInterval(count, input.draws.size());
    row.emplace_back(Rounded(100 * low, 1));
    row.emplace_back(Rounded(100 * high, 1));
  }
  result.extreme = TestExtremeNumber(ShapeOf(input.rules), input.draws);
  AddChange(result, counting, input);
  if (input.arguments.sort != "number") SortDescending(result.table, input.arguments.sort);
  return result;
}

void AddFrequencyOptions(CLI::App& command, StatsArguments& a) {
  CLI::Option* sort = command
                          .add_option(
                              "--sort", a.sort,
                              _("row order: by number, by count (most first) or by draws since (longest first)"))
                          ->check(OneOf({"number", "count", "since"}))
                          ->type_name("ORDER")
                          ->capture_default_str();
  CLI::Option* bonus =
      command.add_flag("--bonus", a.bonus, _("with --format svg: chart the bonus numbers' counts instead"))
          ->excludes(sort);
  // The game's highest number bounds it once the game is known.
  command
      .add_option("--over-time", a.overTime,
                  _("with --format svg: chart the draws that held number N, by year or in blocks of draws"))
      ->transform(CLI::Validator(MakeDecimal, ""))
      ->type_name("N")
      ->excludes(sort)
      ->excludes(bonus);
}

void CheckFrequency(const GameRules& rules, const StatsArguments& a) {
  if (a.overTime && (*a.overTime < 1 || *a.overTime > rules.HighestNumber)) {
    throw UsageError{Fmt(_("--over-time: {} is not a number from 1 to {} (the numbers of {})"), *a.overTime,
                         rules.HighestNumber, GameName(rules))};
  }
}

}  // namespace

const Statistic kFrequencyStatistic{
    .counting = &kFrequencyCounting,
    .help = N_("how often each number was drawn, when last, and its longest absence"),
    .count = FrequencyResult,
    .addOptions = AddFrequencyOptions,
    .check = CheckFrequency,
    .kind = TableKind::NumberCounts,
};
