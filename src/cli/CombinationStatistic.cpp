#include <algorithm>
#include <cmath>
#include <cstdint>

#include "cli/CliSupport.h"
#include "cli/Command.h"
#include "cli/DrawsTable.h"
#include "cli/StatisticColumns.h"
#include "core/Counting.h"
#include "core/GameVersions.h"
#include "core/HeaderRoles.h"
#include "core/HitClassTest.h"
#include "core/Pools.h"
#include "core/PrizeRules.h"
#include "core/Translation.h"

namespace {

// hits, count, share, expected and ticket: each ticket's hit classes,
// then with more than one ticket all of them together, which the test
// judges (returned in summed).
// A ticket's class counts draws, each with the class's chance of a draw
// whose bonus number is known or of one whose is not: its variance is the
// two binomials', and its share's interval the binomial's, which no sum of
// unlike draws spreads wider (Hoeffding, 1956).
void AddTicketResiduals(std::vector<Cell>& row, const GameShape& game, std::span<const PrizeRule> classes, size_t c,
                        int64_t count, int64_t known, int64_t draws) {
  const double withBonus = static_cast<double>(ExpectedClassCounts(game, classes, 1, 0)[c]);
  const double without = static_cast<double>(ExpectedClassCounts(game, classes, 0, 1)[c]);
  const double expected = static_cast<double>(known) * withBonus + static_cast<double>(draws - known) * without;
  const double variance = static_cast<double>(known) * withBonus * (1 - withBonus) +
                          static_cast<double>(draws - known) * without * (1 - without);
  row.emplace_back(Rounded(variance > 0 ? (static_cast<double>(count) - expected) / std::sqrt(variance) : 0, 2));
  const auto [low, high] = ShareInterval(count, static_cast<size_t>(draws));
  row.emplace_back(Rounded(100 * low, 1));
  row.emplace_back(Rounded(100 * high, 1));
}

// hits, count, share, expected and ticket, then z, share_low and share_high
// of each ticket's class (none for all of them together, whose draws count
// once a ticket and whose tickets share numbers).
ResultTable PrizeTable(const StatsInput& input, const GameShape& game, std::span<const PrizeRule> classes,
                       const std::vector<std::optional<int16_t>>& bonuses, Tally& summed) {
  ResultTable table{
      {N_("hits"), N_("count"), N_("share"), N_("expected"), N_("ticket"), "z", N_("share_low"), N_("share_high")},
      {},
      1};
  summed = Tally{std::vector<int64_t>(classes.size()), std::vector<long double>(classes.size()),
                 static_cast<int64_t>(input.draws.size() * input.tickets.size())};
  const int64_t known = CountKnown(bonuses);
  for (const Draw& ticket : input.tickets) {
    const Tally tally = TallyHitClasses(game, classes, ticket, input.draws, bonuses);
    for (size_t c = 0; c < classes.size(); ++c) {
      std::vector<Cell> row{classes[c].name, tally.counts[c], Share(tally.counts[c], tally.base),
                            Expected(tally.expected[c]), NumbersCell(input.rules, ticket)};
      AddTicketResiduals(row, game, classes, c, tally.counts[c], known, tally.base);
      table.rows.push_back(std::move(row));
      summed.counts[c] += tally.counts[c];
      summed.expected[c] += tally.expected[c];
    }
  }
  if (input.tickets.size() < 2) return table;
  for (size_t c = 0; c < classes.size(); ++c) {
    table.rows.push_back({classes[c].name, summed.counts[c], Share(summed.counts[c], summed.base),
                          Expected(summed.expected[c]), std::string("all"), std::string(), std::string(),
                          std::string()});
  }
  return table;
}

// Whether the ticket holds the K numbers drawn most often in these draws
// (or least often), ties either way: a ticket chosen from the draws it is
// then tested on.
std::optional<std::string> ChosenFromTheDraws(const StatsInput& input, const GameShape& game, const Draw& ticket) {
  // Of the main numbers alone where a game has more pools: another pool's
  // 4 is not the main pool's.
  const std::vector<Draw> mainDraws = PoolDraws(game, 0, input.draws);
  const FrequencyTable numbers = CountNumbers(input.rules, mainDraws);
  const Draw mainPart = PoolPart(game, 0, ticket);
  const std::span<const int16_t> picked = mainPart.Numbers();
  int64_t lowestIn = INT64_MAX, highestIn = 0, lowestOut = INT64_MAX, highestOut = 0;
  for (int number = game.pools[0].lowest; number <= game.pools[0].highest; ++number) {
    const int64_t count = numbers[static_cast<size_t>(number)].count;
    if (std::find(picked.begin(), picked.end(), number) != picked.end()) {
      lowestIn = std::min(lowestIn, count);
      highestIn = std::max(highestIn, count);
    } else {
      lowestOut = std::min(lowestOut, count);
      highestOut = std::max(highestOut, count);
    }
  }
  // All numbers as often as one another single none out.
  const bool most = lowestIn >= highestOut && highestIn > lowestOut;
  const bool least = highestIn <= lowestOut && lowestIn < highestOut;
  if (!most && !least) return std::nullopt;
  return Fmt(most
                 ? _("{} holds the {} numbers drawn most often in these draws: a ticket chosen from the draws is not "
                     "tested by them.")
                 : _("{} holds the {} numbers drawn least often in these draws: a ticket chosen from the draws is not "
                     "tested by them."),
             NumbersText(mainPart), game.pools[0].drawn);
}

// The past draws a ticket won in: draw, label, date, its numbers, bonus,
// prize class, ticket.
ResultTable DrawsHit(const StatsInput& input, const GameShape& game,
                     const std::vector<std::optional<int16_t>>& bonuses) {
  ResultTable table{{N_("draw"), N_("label"), N_("date")}, {}, -1};
  for (const std::string& header : NumberColumnHeaders(input.rules)) table.columns.push_back(header);
  // A game that draws no bonus number has no column for one.
  const bool bonus = game.bonus.has_value();
  if (bonus) table.columns.emplace_back(N_("bonus"));
  table.columns.insert(table.columns.end(), {N_("hits"), N_("ticket")});
  for (const Draw& ticket : input.tickets) {
    for (size_t n = 0; n < input.draws.size(); ++n) {
      const int c = PrizeRuleOf(game, ticket, input.draws[n], bonuses[n]);
      if (c < 0) continue;
      const Published& facts = FactsOf(input.published, n);
      std::vector<Cell> row{int64_t{input.drawNumbers[n]}, facts.label, DateText(facts.date)};
      for (int16_t number : input.draws[n].Numbers()) row.emplace_back(int64_t{number});
      if (bonus) row.emplace_back(facts.bonus != 0 ? std::to_string(facts.bonus) : std::string());
      row.emplace_back(game.prizes[static_cast<size_t>(c)].name);
      row.emplace_back(NumbersCell(input.rules, ticket));
      table.rows.push_back(std::move(row));
    }
  }
  return table;
}

StatisticResult CombinationResult(const StatisticCounting&, const StatsInput& input) {
  const std::vector<std::optional<int16_t>> bonuses = KnownBonuses(input.published, input.draws.size());
  const GameShape game = ShapeOfVersion(LatestVersion(input.rules));
  const std::vector<PrizeRule> classes = HitClassesOf(game);
  const int64_t known = CountKnown(bonuses);
  Tally summed;
  ResultTable table = PrizeTable(input, game, classes, bonuses, summed);
  StatisticResult result{std::move(table), TestHitClasses(game, classes, input.tickets, known,
                                                          static_cast<int64_t>(input.draws.size()) - known, summed)};
  result.observed = std::move(summed);
  // A game that draws no bonus number has no line about one.
  if (game.bonus) result.bonusKnown = known;
  result.notes.push_back(_("The test holds only for tickets chosen before these draws."));
  for (const Draw& ticket : input.tickets) {
    if (auto note = ChosenFromTheDraws(input, game, ticket)) result.notes.push_back(std::move(*note));
  }
  if (input.arguments.showDraws) result.drawsHit = DrawsHit(input, game, bonuses);
  return result;
}

void AddCombinationOptions(CLI::App& command, StatsArguments& a) {
  command
      .add_option("--tickets", a.ticketsFile,
                  _("a file of tickets, one a line, its numbers apart by blanks, commas or semicolons"))
      ->type_name("FILE");
  command.add_flag("--show-draws", a.showDraws, _("also list the draws won"));
  command.add_option("NUMBERS", a.numbers, _("a ticket's numbers: 6 for 6/45, 7 for 7/39"))
      ->transform(CLI::Validator(MakeDecimal, ""))
      ->delimiter(',')
      ->type_name("N");
}

// K different numbers from 1 to H, or a usage error; a ticket on the
// command line, in a file or both.
void CheckCombination(const GameRules& rules, const StatsArguments& a) {
  if (a.numbers.empty() && !a.ticketsFile.empty()) return;
  CheckNumbers(rules, a.numbers, _("combination"));
}

}  // namespace

const Statistic kCombinationStatistic{
    .counting = &kCombinationCounting,
    .help = N_("the prize classes that tickets would have won"),
    .count = CombinationResult,
    .addOptions = AddCombinationOptions,
    .check = CheckCombination,
    .kind = TableKind::HitClasses,
};
