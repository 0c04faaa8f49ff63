#include "cli/CliSupport.h"
#include "cli/Command.h"
#include "cli/StatisticColumns.h"
#include "core/PairsGivenNumbers.h"
#include "core/Translation.h"

namespace {

// The rows of a report's table; its heat map shows every pair.
constexpr size_t kReportRows = 20;

StatisticResult PairsResult(const StatisticCounting& counting, const StatsInput& input) {
  StatisticResult result = ClassResult(counting, input);
  AddResiduals(result, counting, input);
  result.givenNumbers = TestPairsGivenNumbers(ShapeOf(input.rules), input.draws);
  SortDescending(result.table, "count");
  const auto top = static_cast<size_t>(input.arguments.top);
  if (top > 0 && result.table.rows.size() > top) result.table.rows.resize(top);
  return result;
}

void AddPairsOptions(CLI::App& command, StatsArguments& a) {
  // The game's count of pairs bounds it once the game is known.
  command.add_option("--top", a.top, _("the N most frequent pairs (6/45: 990, 7/39: 741); 0 for all of them"))
      ->transform(CLI::Validator(MakeDecimal, ""))
      ->capture_default_str()
      ->type_name("N");
}

void CheckPairs(const GameRules& rules, const StatsArguments& a) {
  const int pairs = rules.HighestNumber * (rules.HighestNumber - 1) / 2;
  if (a.top < 0 || a.top > pairs) {
    throw UsageError{Fmt(_("--top: {1} is not a number of pairs from 0 to {2} ({3} has {2} pairs)"), a.top, pairs,
                         GameName(rules))};
  }
}

}  // namespace

const Statistic kPairsStatistic{
    .counting = &kPairsCounting,
    .help = N_("how often each pair of numbers was drawn together"),
    .count = PairsResult,
    .addOptions = AddPairsOptions,
    .check = CheckPairs,
    .kind = TableKind::Pairs,
    .reportRows = kReportRows,
    .reportRowsNote = N_("The table shows the {} most frequent of the {} pairs; the heat map shows them all."),
};
