#include <iostream>
#include <sstream>

#include "cli/CliSupport.h"
#include "cli/Command.h"
#include "cli/DrawCharts.h"
#include "cli/Output.h"
#include "cli/OutputFormats.h"
#include "cli/PoolView.h"
#include "cli/StatisticTables.h"
#include "cli/StatsChart.h"
#include "cli/StatsReport.h"
#include "core/Pools.h"
#include "core/Translation.h"

namespace {

// The chart --bonus or --over-time asks for, drawn from the draws; nullopt
// with the fault told when there is nothing to draw.
std::optional<std::string> DrawsChart(const GameRules& rules, const DrawRange& range, const ChosenDraws& chosen,
                                      const StatsArguments& arguments) {
  if (arguments.overTime) {
    return NumberOverTimeChart(rules, range, chosen.draws, chosen.published, chosen.numbers, *arguments.overTime,
                               false)
        .svg;
  }
  if (auto bonus = BonusChart(rules, range, chosen.published, false)) return bonus->svg;
  PrintFault("stats frequency --bonus",
             _("no draw counted has its bonus number stored (import them from a file with a bonus column)"));
  return std::nullopt;
}

class StatsCommand : public Command {
 public:
  void AddOptions(CLI::App& stats) override {
    stats.require_subcommand(1);
    for (const Statistic& statistic : Statistics()) {
      CLI::App* command = stats.add_subcommand(statistic.Name(), _(statistic.help));
      AddGameOption(*command, game_);
      AddWindowOptions(*command, arguments_.window);
      AddPoolOption(*command, pool_);
      AddFormatOption(*command, format_, kStatsOutput);
      command->add_option("--output", output_, _("the file to write (default: standard output)"))->type_name("FILE");
      if (statistic.addOptions != nullptr) statistic.addOptions(*command, arguments_);
      commands_.push_back(command);
    }
  }

  void CheckValues() override {
    const Statistic& statistic = Chosen();
    if (statistic.check != nullptr) statistic.check(GameOf(game_), arguments_);
    if (format_ != OutputFormat::Svg && (arguments_.bonus || arguments_.overTime)) {
      throw UsageError{Fmt(_("{} draws a chart: add --format svg"), arguments_.bonus ? "--bonus" : "--over-time")};
    }
  }

  int Run(const CommandContext& context) override;

 private:
  const Statistic& Chosen() const {
    size_t k = 0;
    while (k + 1 < commands_.size() && !commands_[k]->parsed()) ++k;
    return Statistics()[k];
  }

  std::vector<CLI::App*> commands_;
  std::string game_;
  OutputFormat format_ = OutputFormat::Table;
  std::string output_;
  std::string pool_;
  StatsArguments arguments_;
};

int StatsCommand::Run(const CommandContext& context) {
  const GameRules& game = GameOf(game_);
  std::optional<ChosenDraws> read = ReadChosenDraws(context.store, game, arguments_.window);
  if (!read) return kExitFailure;
  const Statistic& statistic = Chosen();
  // The combination's tickets hold every pool.
  const bool everyPool = CountsTickets(statistic) && game.Pools.size() > 1;
  if (everyPool && !pool_.empty()) {
    PrintFault(Fmt(_("--pool: the combination counts every pool of {}'s tickets"), GameName(game)));
    return kExitFailure;
  }
  const auto counted = everyPool ? &NarrowToVersion(game, *read, arguments_.window)
                                 : NarrowToPool(game, *read, arguments_.window, pool_);
  if (!counted) return kExitFailure;
  const GameRules& rules = **counted;
  if (!everyPool && !StatisticApplies(*statistic.counting, ShapeOf(rules))) {
    PrintFault(Fmt(_("stats {}: every draw of {} gives the same table: a pool of {} of {} to {} leaves it nothing to "
                     "count"),
                   statistic.Name(), GameName(rules), rules.NumbersPerDraw, ShapeOf(rules).lowest,
                   rules.HighestNumber));
    return kExitFailure;
  }
  const ChosenDraws& chosen = *read;
  const auto tickets = GatherTickets(rules, arguments_.numbers, arguments_.ticketsFile, context.startDirectory);
  if (!tickets) return kExitFailure;
  const OutputFormat format = format_;
  // A chart shows every row; only a table keeps the first few.
  if (format == OutputFormat::Svg && statistic.kind == TableKind::Pairs) arguments_.top = 0;
  std::ostringstream text;
  {
    // What a script reads holds the same words in every language; the
    // faults around it are the reader's.
    const EnglishScope english(format == OutputFormat::Csv || format == OutputFormat::Json);
    const DrawRange range = RangeOf(chosen, arguments_.window);
    const StatsInput input{rules, chosen.draws, chosen.published, chosen.numbers, arguments_, *tickets};
    if (arguments_.bonus || arguments_.overTime) {
      const auto chart = DrawsChart(rules, range, chosen, arguments_);
      if (!chart) return kExitFailure;
      text << *chart;
    } else if (format == OutputFormat::Svg && statistic.kind == TableKind::NumberCounts &&
               arguments_.sort == "since") {
      // Sorted by the draws since, the chart a player asks for is of those.
      text << SinceSvg(rules, statistic.Name(), range, CountStatistic(statistic, input));
    } else {
      WriteStatistic(text, rules, statistic.Name(), format, range, CountStatistic(statistic, input));
    }
  }
  if (const auto fault = WriteOutput(context.store, output_.empty() ? "-" : output_,
                                     Absolute(output_, context.startDirectory), text.str())) {
    PrintFault(*fault);
    return kExitFailure;
  }
  return kExitSuccess;
}

}  // namespace

std::unique_ptr<Command> MakeStatsCommand() { return std::make_unique<StatsCommand>(); }
