#include "cli/StatisticTables.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <utility>

#include <boost/math/distributions/binomial.hpp>
#include "cli/CliSupport.h"
#include "cli/Command.h"
#include "cli/TableOutput.h"

#include "core/ChangeOverTime.h"
#include "core/ClassResiduals.h"
#include "core/Counting.h"
#include "core/ExtremeNumber.h"
#include "core/GameVersions.h"
#include "core/HistoryImport.h"
#include "core/HitClassTest.h"
#include "core/InputFile.h"
#include "core/PairsGivenNumbers.h"
#include "core/Pools.h"
#include "core/PrizeRules.h"
#include "core/TicketEntry.h"
#include "core/Translation.h"

namespace {

// With several tickets the Monte Carlo test simulates every draw and every
// ticket in it, 999 histories (ten times that where p comes out below 0.1):
// 500 tickets over 3,000 draws take about a second and a half, a wheel of
// 20 numbers for 3 if 3 a fifth of that; over 32767 draws ten times as long.
constexpr size_t kMostTickets = 500;
// Room for the tickets with comments and blank lines beside them, yet a
// bound on what a mistaken name (a log, a device) can make us read.
constexpr size_t kMostTicketBytes = size_t{1} << 20;
constexpr size_t kFaultsShown = 20;

Cell CellOf(const ClassName& name) {
  if (const auto* value = std::get_if<int64_t>(&name)) return *value;
  return std::get<std::string>(name);
}

// The count's exact percentage of what was counted, one decimal, half up.
Decimal Share(int64_t count, int64_t base) { return {base > 0 ? (count * 2000 + base) / (2 * base) : 0, 1}; }

Decimal Expected(long double expected) {
  Decimal shown = Rounded(expected, 2);
  shown.exact = expected;
  return shown;
}

NumberList TicketNumbers(const GameRules& rules, const Draw& ticket) {
  NumberList list;
  for (const int16_t number : ticket.Numbers()) list.values.push_back(number);
  if (rules.Pools.size() > 1) list.secondPool = PoolStart(rules.Pools, 1);
  return list;
}

int64_t Whole(const Cell& cell) { return std::get<int64_t>(cell); }

// The class, count, share and expected columns of any statistic.
StatisticResult ClassResult(const StatisticCounting& counting, const StatsInput& input) {
  const TallyInput tallyInput{ShapeOf(input.rules), input.draws, input.tickets};
  const Tally tally = counting.count(tallyInput);
  StatisticResult result{{{counting.classColumn, N_("count"), N_("share"), N_("expected")}, {}, 1},
                         TestFairness(counting, tallyInput, tally),
                         tally};
  for (size_t c = 0; c < tally.counts.size(); ++c) {
    result.table.rows.push_back({CellOf(counting.className(tallyInput.shape, c)), tally.counts[c],
                                 Share(tally.counts[c], tally.base), Expected(tally.expected[c])});
  }
  return result;
}

// The draws' years where every draw counted has its facts, else none.
std::vector<int> YearsOf(const StatsInput& input) {
  std::vector<int> years;
  if (input.published.size() == input.draws.size()) {
    for (const Published& published : input.published) years.push_back(published.date.year);
  }
  return years;
}

// The exact (Clopper-Pearson) 95 % interval of a share of the draws.
std::pair<double, double> ShareInterval(int64_t count, size_t draws) {
  using boost::math::binomial_distribution;
  if (draws == 0) return {0, 1};
  const auto n = static_cast<double>(draws), k = static_cast<double>(count);
  return {binomial_distribution<>::find_lower_bound_on_p(n, k, 0.025),
          binomial_distribution<>::find_upper_bound_on_p(n, k, 0.025)};
}

// z, then share_low and share_high, at the end of the table, so that the
// columns before them stay where scripts read them. The interval only where
// a class's count is binomial (a draw adds one to it at most): where a draw
// can add several, how they hang together within a draw decides its spread,
// and no interval keeps its coverage without assuming the fair draw it is
// there to question.
void AddResiduals(StatisticResult& result, const StatisticCounting& counting, const StatsInput& input) {
  const std::vector<double> z = StandardisedResiduals(counting, ShapeOf(input.rules), result.observed);
  const bool binomial = CountsDrawsOnce(counting);
  result.table.columns.emplace_back("z");
  if (binomial) result.table.columns.insert(result.table.columns.end(), {N_("share_low"), N_("share_high")});
  for (size_t c = 0; c < result.table.rows.size(); ++c) {
    auto& row = result.table.rows[c];
    row.emplace_back(Rounded(z[c], 2));
    if (!binomial) continue;
    const auto [low, high] = ShareInterval(result.observed.counts[c], static_cast<size_t>(result.observed.base));
    row.emplace_back(Rounded(100 * low, 1));
    row.emplace_back(Rounded(100 * high, 1));
  }
}

// The table's change between the periods of the draws, where it has one.
void AddChange(StatisticResult& result, const StatisticCounting& counting, const StatsInput& input) {
  if (HasDrawClasses(counting)) {
    result.change = TestTableChange(counting, ShapeOf(input.rules), input.draws, YearsOf(input));
  }
}

// A table of classes with their residuals and its change over time.
StatisticResult TableResult(const StatisticCounting& counting, const StatsInput& input) {
  StatisticResult result = ClassResult(counting, input);
  AddResiduals(result, counting, input);
  AddChange(result, counting, input);
  return result;
}

// The percent column as the screens compute it, so both front ends agree.
void AddPercent(ResultTable& table, size_t drawCount) {
  table.columns.emplace_back(N_("percent"));
  for (auto& row : table.rows) row.emplace_back(Percentage(Whole(row[1]), static_cast<int32_t>(drawCount)));
}

StatisticResult ResultWithPercent(const StatisticCounting& counting, const StatsInput& input) {
  StatisticResult result = ClassResult(counting, input);
  AddPercent(result.table, input.draws.size());
  return result;
}

StatisticResult TableWithPercent(const StatisticCounting& counting, const StatsInput& input) {
  StatisticResult result = ResultWithPercent(counting, input);
  AddResiduals(result, counting, input);
  AddChange(result, counting, input);
  return result;
}

// Most first; equal ones keep their order.
void SortDescending(ResultTable& table, size_t column) {
  std::stable_sort(table.rows.begin(), table.rows.end(),
                   [&](const auto& a, const auto& b) { return Whole(a[column]) > Whole(b[column]); });
}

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
  if (input.arguments.sort == "count") SortDescending(result.table, 1);
  if (input.arguments.sort == "since") SortDescending(result.table, 7);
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

StatisticResult PairsResult(const StatisticCounting& counting, const StatsInput& input) {
  StatisticResult result = ClassResult(counting, input);
  AddResiduals(result, counting, input);
  result.givenNumbers = TestPairsGivenNumbers(ShapeOf(input.rules), input.draws);
  SortDescending(result.table, 1);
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
                            Expected(tally.expected[c]), TicketNumbers(input.rules, ticket)};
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
      row.emplace_back(TicketNumbers(input.rules, ticket));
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

const Statistic kStatistics[] = {
    {N_("span"), N_("how often each span (highest minus lowest number) occurred"), nullptr, nullptr, TableWithPercent},
    {N_("gaps"), N_("how often each gap between neighbouring numbers occurred"), nullptr, nullptr, TableWithPercent},
    {N_("frequency"), N_("how often each number was drawn, when last, and its longest absence"), AddFrequencyOptions,
     CheckFrequency, FrequencyResult},
    {N_("pairs"), N_("how often each pair of numbers was drawn together"), AddPairsOptions, CheckPairs, PairsResult},
    {N_("sums"), N_("how often each sum of a draw's numbers occurred"), nullptr, nullptr, TableResult},
    {N_("odd-even"), N_("draws by how many of their numbers are odd"), nullptr, nullptr, TableResult},
    {N_("low-high"), N_("draws by how many of their numbers are low (1 to half the highest)"), nullptr, nullptr,
     TableResult},
    {N_("decades"), N_("how many drawn numbers fell in 1-9, 10-19, 20-29, ..."), nullptr, nullptr, TableResult},
    {N_("consecutive"), N_("draws by how many neighbouring numbers differ by 1"), nullptr, nullptr, TableResult},
    {N_("repeats"), N_("draws by how many of their numbers the previous draw held"), nullptr, nullptr, TableResult},
    {N_("combination"), N_("the prize classes that tickets would have won"), AddCombinationOptions, CheckCombination,
     CombinationResult},
};

// The tickets of the file, exactly K numbers each; nullopt after printing
// its faults.
std::optional<std::vector<Draw>> ReadTickets(const GameRules& rules, const std::string& name,
                                             const std::string& path) {
  const auto check = [&](const std::vector<int>& numbers) {
    try {
      CheckNumbers(rules, numbers, _("ticket"));
    } catch (const UsageError& error) {
      return error.message;
    }
    return std::string();
  };
  const auto lines = ReadTicketLines(name, path, kMostTicketBytes, kMostTickets, check, rules.Pools.size() > 1);
  if (!lines) return std::nullopt;
  std::vector<Draw> tickets;
  for (const std::vector<int>& numbers : *lines) tickets.push_back(*MakeDraw(rules, numbers));
  return tickets;
}

}  // namespace

std::vector<std::string_view> TicketFields(std::string_view line) {
  const std::string_view separators = line.find(';') != std::string_view::npos   ? ";"
                                      : line.find(',') != std::string_view::npos ? ","
                                                                                 : " \t";
  std::vector<std::string_view> fields;
  for (size_t start = 0; start <= line.size();) {
    const size_t end = std::min(line.find_first_of(separators, start), line.size());
    std::string_view field = line.substr(start, end - start);
    while (!field.empty() && (field.front() == ' ' || field.front() == '\t')) field.remove_prefix(1);
    while (!field.empty() && (field.back() == ' ' || field.back() == '\t')) field.remove_suffix(1);
    if (!field.empty() || separators != " \t") fields.push_back(field);
    start = end + 1;
  }
  return fields;
}

std::optional<std::vector<std::vector<int>>> ReadTicketLines(const std::string& name, const std::string& path,
                                                             size_t mostBytes, size_t mostTickets,
                                                             const TicketCheck& check, bool poolsApart,
                                                             bool plusKept) {
  const InputFile input = ReadInputFile(path, mostBytes);
  if (input.error != 0) {
    PrintFault(name, std::strerror(input.error));
    return std::nullopt;
  }
  if (input.tooLarge) {
    PrintFault(name, Fmt(_("more than {} MiB, larger than any list of {} tickets"), mostBytes >> 20, mostTickets));
    return std::nullopt;
  }
  constexpr size_t kLongestShown = 60;
  std::vector<std::vector<int>> tickets;
  size_t faults = 0;
  std::istringstream lines(input.text);
  int number = 0;
  bool firstLine = true;
  for (std::string line; std::getline(lines, line);) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') continue;
    // A header, such as a spreadsheet's n1,n2,...: its first line with a letter.
    const bool header = std::exchange(firstLine, false) && std::any_of(line.begin(), line.end(), [](char c) {
                          return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
                        });
    if (header) continue;
    std::vector<int> numbers;
    std::string why;
    for (const std::string_view field : TicketFields(line)) {
      // "3 17 22 41 50 + 4 12": the pools apart, as `list` shows a draw.
      if (field == "+" && poolsApart) {
        if (plusKept) numbers.push_back(kPoolMark);
        continue;
      }
      int value = 0;
      const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
      if (field.empty() || error != std::errc() || end != field.data() + field.size()) {
        why = Fmt(_("\"{}\" is not a number"), field);
        break;
      }
      numbers.push_back(value);
    }
    if (why.empty()) why = check(numbers);
    if (why.empty()) {
      tickets.push_back(std::move(numbers));
    } else if (++faults <= kFaultsShown) {
      const std::string shown = line.size() > kLongestShown ? line.substr(0, kLongestShown) + "..." : line;
      PrintFault(
          name + ":" + std::to_string(number),
          Fmt(_("{} is not a ticket: {} (one ticket a line, its numbers apart by blanks, commas or semicolons)"),
              shown, why));
    }
  }
  if (faults > kFaultsShown) PrintFault(name, Fmt(_("... and {} more"), faults - kFaultsShown));
  if (faults > 0) return std::nullopt;
  return tickets;
}

std::span<const Statistic> Statistics() { return kStatistics; }

bool CountsTickets(const Statistic& statistic) { return statistic.count == CombinationResult; }

StatisticResult CountStatistic(const Statistic& statistic, const StatsInput& input) {
  return statistic.count(CountingOf(statistic.name), input);
}

std::optional<std::vector<Draw>> GatherTickets(const GameRules& rules, const std::vector<int>& numbers,
                                               const std::string& ticketsFile, const std::string& startDirectory) {
  std::vector<Draw> tickets;
  if (!numbers.empty()) {
    // The game's every version took them; the version counted may not.
    try {
      CheckNumbers(rules, numbers, _("combination"));
    } catch (const UsageError& error) {
      PrintFault(error.message);
      return std::nullopt;
    }
    tickets.push_back(*MakeDraw(rules, numbers));
  }
  if (ticketsFile.empty()) return tickets;
  const auto fromFile = ReadTickets(rules, ticketsFile, Absolute(ticketsFile, startDirectory));
  if (!fromFile) return std::nullopt;
  tickets.insert(tickets.end(), fromFile->begin(), fromFile->end());
  if (tickets.empty()) PrintFault(ticketsFile, _("no tickets"));
  if (tickets.size() > kMostTickets) {
    PrintFault(ticketsFile, Fmt(_("{} tickets, more than the {} that the test of the combination simulates at once "
                                  "(about a second over 3,000 draws); split the file"),
                                tickets.size(), kMostTickets));
  }
  if (tickets.empty() || tickets.size() > kMostTickets) return std::nullopt;
  return tickets;
}
