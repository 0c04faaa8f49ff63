#include <algorithm>
#include <iostream>
#include <iterator>

#include "cli/CliSupport.h"
#include "cli/Command.h"
#include "cli/DrawCharts.h"
#include "cli/HtmlReport.h"
#include "cli/Output.h"
#include "cli/PoolView.h"
#include "cli/StatisticTables.h"
#include "cli/StatsChart.h"
#include "cli/TicketTables.h"
#include "core/ChangeOverTime.h"
#include "core/GameVersions.h"
#include "core/HitClassTest.h"
#include "core/ManyTests.h"
#include "core/PairsGivenNumbers.h"
#include "core/Plural.h"
#include "core/Pools.h"
#include "core/PrizeRules.h"
#include "core/Translation.h"

namespace {

constexpr size_t kLatestShown = 10;
constexpr size_t kWinsShown = 100;

class ReportCommand : public Command {
 public:
  void AddOptions(CLI::App& command) override {
    AddGameOption(command, game_);
    AddWindowOptions(command, arguments_.window);
    AddPoolOption(command, pool_);
    command.add_option("--tickets", arguments_.ticketsFile, _("tickets for the combination's section, one a line"))
        ->type_name("FILE");
    command.add_option("--output", output_, _("the HTML file to write (default: standard output)"))->type_name("FILE");
  }

  int Run(const CommandContext& context) override;

 private:
  std::string game_;
  std::string output_;
  std::string pool_;
  StatsArguments arguments_;
};

// A table of many rows keeps the first few; its chart shows them all.
void KeepFirstRows(ReportSection& section, const Statistic& statistic) {
  std::vector<std::vector<Cell>>& rows = section.result.table.rows;
  if (statistic.reportRows == 0 || rows.size() <= statistic.reportRows) return;
  section.tableNote = Fmt(_(statistic.reportRowsNote), statistic.reportRows, rows.size());
  rows.resize(statistic.reportRows);
}

// The number drawn most often in the window, the first of equals.
int MostFrequent(const ResultTable& frequency) {
  const auto most = std::max_element(frequency.rows.begin(), frequency.rows.end(), [](const auto& a, const auto& b) {
    return std::get<int64_t>(a[1]) < std::get<int64_t>(b[1]);
  });
  return most == frequency.rows.end() ? 1 : static_cast<int>(std::get<int64_t>((*most)[0]));
}

// Beside the numbers' counts: the most frequent one over time, and the
// bonus numbers' counts where the store knows them.
void AddDrawCharts(ReportSection& section, const GameRules& rules, const DrawRange& range, const ChosenDraws& chosen) {
  section.charts.push_back(NumberOverTimeChart(rules, range, chosen.draws, chosen.published, chosen.numbers,
                                               MostFrequent(section.result.table), true));
  if (auto bonus = BonusChart(rules, range, chosen.published, true)) section.charts.push_back(std::move(*bonus));
}

// The latest draws counted, newest first, as a player checks them first.
ResultTable LatestDraws(const ChosenDraws& chosen) {
  ResultTable table{{N_("draw"), N_("date"), N_("numbers"), N_("bonus")}, {}, -1};
  for (size_t k = chosen.draws.size(); k > 0 && table.rows.size() < kLatestShown; --k) {
    const Published& facts = FactsOf(chosen.published, k - 1);
    table.rows.push_back({int64_t{chosen.numbers[k - 1]}, DateText(facts.date), NumbersText(chosen.draws[k - 1]),
                          facts.bonus != 0 ? std::to_string(facts.bonus) : std::string()});
  }
  return table;
}

// A fair history's table of the section's statistic, as the section
// counted it: the combination over every pool of the game's draws, the
// others over the pool shown.
TableOfHistory HistoryTable(const GameShape& game, size_t pool, const ReportSection& section,
                            std::span<const Draw> tickets, int64_t known) {
  if (section.result.kind != TableKind::HitClasses) {
    const StatisticCounting& counting = *section.result.counting;
    const DrawShape shape = PoolDrawShape(game, pool);
    if (game.pools.size() == 1) {
      return [&counting, shape](std::span<const Draw> history, FairRandom&) {
        return counting.count({shape, history, {}}).counts;
      };
    }
    return [&counting, shape, game, pool](std::span<const Draw> history, FairRandom&) {
      return counting.count({shape, PoolDraws(game, pool, history), {}}).counts;
    };
  }
  return [game, tickets, known, classes = HitClassesOf(game)](std::span<const Draw> history, FairRandom& random) {
    return HitClassCounts(game, classes, tickets, history, known, random);
  };
}

bool ChangeTested(const ReportSection& section) { return section.result.change && section.result.change->tested; }

// A member that reads one pool, given fair histories of every pool.
FamilyMember OnPool(FamilyMember member, const GameShape& game, size_t pool) {
  if (game.pools.size() == 1) return member;
  member.distances = [inner = std::move(member.distances), game,
                      pool](std::span<const Draw> history, FairRandom& random, std::span<long double> distances) {
    inner(PoolDraws(game, pool, history), random, distances);
  };
  return member;
}

// The tests read together, each table's and each change between periods:
// each one's Holm-adjusted p and the closing sentence. A table with a
// change reads both from one pass over each fair history. The histories
// hold every pool: the combination counts them all, the rest one.
void ReadTogether(ReportInput& report, const GameShape& game, size_t pool, size_t draws,
                  std::span<const Draw> tickets) {
  std::vector<std::string> names;
  std::vector<double> pValues;
  std::vector<FamilyMember> members;
  for (const ReportSection& section : report.sections) {
    const bool tested = section.result.test.tested, changed = ChangeTested(section);
    if (tested) {
      names.push_back(section.name);
      pValues.push_back(section.result.test.pValue);
    }
    const PairsGivenNumbersResult* given = section.result.givenNumbers && section.result.givenNumbers->tested
                                               ? &*section.result.givenNumbers
                                               : nullptr;
    if (changed) {
      names.push_back(Fmt(_("{} over time"), _(section.name.c_str())));
      pValues.push_back(section.result.change->pValue);
      members.push_back(OnPool(PeriodsMember(*section.result.counting, ShapeOf(report.rules),
                                             tested ? &section.result.observed : nullptr, &*section.result.change),
                               game, pool));
    } else if (tested && given != nullptr) {
      names.push_back(_("pairs against their numbers' counts"));
      pValues.push_back(given->pValue);
      members.push_back(OnPool(PairsMember(ShapeOf(report.rules), section.result.observed, given), game, pool));
    } else if (tested) {
      members.push_back(TableMember(HistoryTable(game, pool, section, tickets, section.result.bonusKnown.value_or(0)),
                                    section.result.observed));
    }
  }
  const std::vector<double> holm = HolmAdjusted(pValues);
  for (size_t t = 0, s = 0; s < report.sections.size(); ++s) {
    ReportSection& section = report.sections[s];
    if (section.result.test.tested) section.holm = HolmLine(holm[t++], holm.size());
    if (ChangeTested(section)) section.changeHolm = HolmLine(holm[t++], holm.size());
    if (section.result.test.tested && section.result.givenNumbers && section.result.givenNumbers->tested) {
      section.givenHolm = HolmLine(holm[t++], holm.size());
    }
  }
  const FamilyResult family = SmallestPTest(game, draws, members, FamilySeed(members));
  report.manyTests = ManyTestsText(names, pValues, holm, family, draws);
}

// The game's tickets in the draws counted, and the ledger of all of them;
// nullopt where the book holds none of the game, or cannot be read (said
// on standard error: the statistics do not need it).
std::optional<TicketSection> TicketsOfGame(const Store& store, const GameRules& rules, const ChosenDraws& chosen) {
  std::optional<TicketsRead> read = ReadTicketsAndDraws(store);
  if (!read) return std::nullopt;
  std::erase_if(read->book.tickets, [&](const TicketEntry& ticket) { return ticket.game != &rules; });
  if (read->book.tickets.empty()) return std::nullopt;
  std::vector<size_t> draws;
  for (const int n : chosen.numbers) draws.push_back(static_cast<size_t>(n - 1));
  const std::vector<TicketResult> results = ResultsAt(*read, rules, draws);
  std::vector<TicketResult> wins;
  std::copy_if(results.begin(), results.end(), std::back_inserter(wins),
               [](const TicketResult& r) { return r.Won(); });
  std::string note = Fmt(wins.empty() ? _("{} in the draws counted, {} with a prize.")
                                      : _("{} in the draws counted, {} with a prize:"),
                         Plural(results.size(), "{} ticket draw", "{} ticket draws"), wins.size());
  if (wins.size() > kWinsShown) {
    wins.erase(wins.begin(), wins.end() - static_cast<std::ptrdiff_t>(kWinsShown));
    note += Fmt(_(" the latest {} of them below."), kWinsShown);
  }
  const GameDraws games[] = {read->Of(rules)};
  const Ledger ledger = MakeLedger(read->book, games);
  return TicketSection{WonTable(*read, wins), note,
                       LedgerPeriods(ledger), LedgerClasses(ledger),
                       LedgerReturns(ledger), LedgerNotes(ledger)};
}

int ReportCommand::Run(const CommandContext& context) {
  const GameRules& game = GameOf(game_);
  std::optional<ChosenDraws> read = ReadChosenDraws(context.store, game, arguments_.window);
  if (!read) return kExitFailure;
  const auto pool = ChosenPool(game, pool_);
  if (!pool) return kExitFailure;
  const GameRules& version = NarrowToVersion(game, *read, arguments_.window);
  // The tickets' draws hold every pool; the other sections count one.
  const ChosenDraws whole = *read;
  const GameRules& rules = SliceToPool(version, *read, *pool);
  const ChosenDraws& chosen = *read;
  const auto tickets = GatherTickets(version, {}, arguments_.ticketsFile, context.startDirectory);
  if (!tickets) return kExitFailure;
  arguments_.top = 0;
  const DrawRange range = RangeOf(chosen, arguments_.window);
  ReportInput report{rules, chosen.stored, range, LatestDraws(chosen), {}};
  for (const Statistic& statistic : Statistics()) {
    if (!statistic.inReport) continue;
    // Only the combination counts tickets, as `stats` alone gives them to it.
    const bool counting = CountsTickets(statistic);
    if (counting && tickets->empty()) continue;
    // A pool such as a Superzahl gives some statistics nothing to count.
    if (!counting && !StatisticApplies(*statistic.counting, ShapeOf(rules))) continue;
    const ChosenDraws& counted = counting ? whole : chosen;
    const StatsInput input{counting ? version : rules,
                           counted.draws,
                           counted.published,
                           counted.numbers,
                           arguments_,
                           counting ? std::span<const Draw>(*tickets) : std::span<const Draw>()};
    ReportSection section{statistic.Name(), statistic.help, CountStatistic(statistic, input), {}, ""};
    section.charts = PageCharts(rules, statistic.Name(), range, section.result);
    KeepFirstRows(section, statistic);
    if (section.result.kind == TableKind::NumberCounts) AddDrawCharts(section, rules, range, chosen);
    report.sections.push_back(std::move(section));
  }
  ReadTogether(report, ShapeOfVersion(LatestVersion(version)), *pool, chosen.draws.size(), *tickets);
  report.tickets = TicketsOfGame(context.store, game, whole);
  if (const auto fault = WriteOutput(context.store, output_.empty() ? "-" : output_,
                                     Absolute(output_, context.startDirectory), HtmlReport(report))) {
    PrintFault(*fault);
    return kExitFailure;
  }
  return kExitSuccess;
}

}  // namespace

std::unique_ptr<Command> MakeReportCommand() { return std::make_unique<ReportCommand>(); }
