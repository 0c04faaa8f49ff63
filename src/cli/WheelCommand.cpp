#include <algorithm>
#include <cstdio>
#include <iostream>
#include <regex>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "cli/CliSupport.h"
#include "cli/Command.h"
#include "cli/OutputFormats.h"
#include "cli/TableOutput.h"
#include "core/ExpectedCounts.h"
#include "core/GameVersions.h"
#include "core/Plural.h"
#include "core/PoolWords.h"
#include "core/Pools.h"
#include "core/PrizeRules.h"
#include "core/TicketGame.h"
#include "core/Translation.h"
#include "core/WheelBound.h"
#include "core/WheelFigures.h"
#include "core/WheelProof.h"
#include "core/WheelSearch.h"

namespace {

std::string Chance(uint64_t ways, uint64_t possible) {
  return ReadableFixed(static_cast<long double>(ways) / static_cast<long double>(possible), 7);
}

std::string NumbersLine(const std::vector<int>& numbers, char separator) {
  std::string line;
  for (int number : numbers) line += (line.empty() ? "" : std::string(1, separator)) + std::to_string(number);
  return line;
}

std::string BoundName(BoundKind kind) {
  if (kind == BoundKind::Counting) return _("counting bound");
  return LocaleIsUtf8() ? _("Schönheim bound") : _("Schoenheim bound");
}

// "4if4", "4 if 4" or "4IF4".
std::optional<Guarantee> ParseGuarantee(const std::string& text) {
  static const std::regex kForm(R"(\s*([0-9]{1,2})\s*if\s*([0-9]{1,2})\s*)", std::regex::icase);
  std::smatch match;
  if (!std::regex_match(text, match, kForm)) return std::nullopt;
  return Guarantee{std::stoi(match[1]), std::stoi(match[2])};
}

// The rules a wheel is made for: those of the draws to come.
const GameShape& ShapeNow(const GameRules& rules) { return TicketShape(LatestVersion(rules)); }
DrawShape MainPool(const GameRules& rules) { return PoolDrawShape(ShapeNow(rules), 0); }

// The fewest hits of the first pool that some prize class with the bonus
// not hit has: the hits worth a row of figures.
int LowestPrizeHits(const GameShape& shape) {
  int lowest = shape.pools[0].drawn;
  for (const PrizeRule& rule : shape.prizes) {
    if (rule.bonus != BonusNeed::Hit) lowest = std::min<int>(lowest, rule.hits[0]);
  }
  return std::max(1, lowest);
}

// One ticket's chance of any prize and of the lowest class, by the rules
// of the draws to come; every ticket of a wheel has the same.
struct ClassFigures {
  long double anyPrize = 0;
  long double lowest = 0;
  std::string lowestName;
};
ClassFigures PrizeFigures(const GameRules& rules) {
  const GameShape& shape = ShapeNow(rules);
  ClassFigures figures;
  const std::vector<::Chance> chances = ClassChances(shape, shape.prizes, true);
  for (const ::Chance& chance : chances) {
    figures.anyPrize += static_cast<long double>(chance.ways) / static_cast<long double>(chance.possible);
  }
  figures.lowest = static_cast<long double>(chances.back().ways) / static_cast<long double>(chances.back().possible);
  figures.lowestName = shape.prizes.back().name;
  return figures;
}

struct WheelResult {
  std::vector<Ticket> tickets;
  WheelProof proof;
  WheelBound bound;
  std::vector<WheelFigure> figures;
};

// Tickets over more numbers than a ticket holds that keep a proven
// guarantee, and what that guarantee is worth.
class WheelCommand : public Command {
 public:
  void AddOptions(CLI::App& command) override {
    AddGameOption(command, game_);
    command
        .add_option("--guarantee", guaranteeText_,
                    _("T if M, as 4if4: whenever M of the drawn numbers are yours, some ticket has T of them"))
        ->required()
        ->type_name("TifM");
    command.add_option("--key", keys_, _("a number in every ticket; may be given more than once"))
        ->transform(CLI::Validator(MakeDecimal, ""))
        ->delimiter(',')
        ->allow_extra_args(false)
        ->type_name("N");
    command
        .add_option("--with", with_,
                    _("the numbers of the game's other pools, the same on every ticket: the euro numbers, the "
                      "Superzahl"))
        ->transform(CLI::Validator(MakeDecimal, ""))
        ->delimiter(',')
        ->allow_extra_args(false)
        ->type_name("N");
    AddFormatOption(command, format_, kWheelOutput);
    command.add_option("NUMBERS", numbers_, _("your numbers beside the keys"))
        ->required()
        ->transform(CLI::Validator(MakeDecimal, ""))
        ->delimiter(',')
        ->type_name("N");
  }

  void CheckValues() override;
  int Run(const CommandContext& context) override;

 private:
  void WriteText(const GameRules& rules, const WheelResult& result) const;
  void WriteJson(const GameRules& rules, const WheelResult& result) const;
  // The ticket's numbers, then the other pools' after a "+".
  std::string TicketLine(const Ticket& ticket) const;
  void CheckOtherPools(const GameRules& rules);

  std::string game_;
  std::string guaranteeText_;
  OutputFormat format_ = OutputFormat::Table;
  std::vector<int> keys_;
  std::vector<int> numbers_;
  std::vector<int> with_;
  TicketPools otherPools_;  // each later pool's numbers
  WheelRequest request_;
};

void WheelCommand::CheckValues() {
  const GameRules& rules = GameOf(game_);
  if (!TicketsPlayable(rules)) {
    throw UsageError{Fmt(_("--game: the wheels of {} are not counted yet (see tizo games)"), GameName(rules))};
  }
  const DrawShape pool = MainPool(rules);
  const int k = pool.perDraw;
  const std::optional<Guarantee> guarantee = ParseGuarantee(guaranteeText_);
  if (!guarantee) throw UsageError{Fmt(_("--guarantee: {} is not T if M, as in 4if4"), guaranteeText_)};
  const auto [hits, drawn] = *guarantee;
  if (hits < 1 || hits > drawn) {
    throw UsageError{Fmt(_("--guarantee: {}: T is from 1 to M, the hits promised when M are drawn"), guaranteeText_)};
  }
  if (drawn > k) {
    throw UsageError{Fmt(_("--guarantee: {1}: a {2} draw has {3} numbers, so M is at most {3}"), guaranteeText_,
                         GameName(rules), k)};
  }
  CheckOtherPools(rules);
  std::set<int> seen;
  for (const std::vector<int>* list : {&keys_, &numbers_}) {
    for (int number : *list) {
      const bool inRange = number >= pool.lowest && number <= pool.highest;
      if (!inRange || !seen.insert(number).second) {
        throw UsageError{inRange ? Fmt(_("{} is given twice"), number)
                                 : Fmt(_("{} is not a number from 1 to {}"), number, pool.highest)};
      }
    }
  }
  const int v = static_cast<int>(seen.size());
  if (v <= k || v > kMostWheelNumbers) {
    throw UsageError{Fmt(_("a {} wheel takes {} to {} numbers, keys included; {} given"), GameName(rules), k + 1,
                         kMostWheelNumbers, v)};
  }
  if (static_cast<int>(keys_.size()) > k - hits) {
    throw UsageError{Fmt(PluralForm(k - hits,
                                    "--key: at most {1} key for {2} hits: a ticket keeps the other places for the "
                                    "rest of your numbers",
                                    "--key: at most {1} keys for {2} hits: a ticket keeps the other places for the "
                                    "rest of your numbers"),
                         k - hits, hits)};
  }
  request_ = {k, std::vector<int>(seen.begin(), seen.end()), keys_, *guarantee};
  std::ranges::sort(request_.keys);
}

void WheelCommand::CheckOtherPools(const GameRules& rules) {
  const GameShape& shape = ShapeNow(rules);
  if (shape.pools.size() == 1) {
    if (!with_.empty()) throw UsageError{Fmt(_("--with: {} has one pool of numbers"), GameName(rules))};
    return;
  }
  // The first pool's numbers stand in for the wheel's, so that the ticket
  // reader checks the other pools as it checks any ticket.
  std::vector<int> typed;
  for (int n = 0; n < shape.pools[0].drawn; ++n) typed.push_back(shape.pools[0].lowest + n);
  typed.insert(typed.end(), with_.begin(), with_.end());
  if (with_.size() + static_cast<size_t>(shape.pools[0].drawn) != static_cast<size_t>(rules.NumbersPerDraw)) {
    std::string wanted;
    for (size_t p = 1; p < shape.pools.size(); ++p) {
      wanted += (wanted.empty() ? "" : _(" and ")) + PoolCount(rules.Pools[p], shape.pools[p].drawn);
    }
    throw UsageError{Fmt(_("--with: a {} ticket also has {}, the same on every ticket of the wheel; {} given"),
                         GameName(rules), wanted, with_.size())};
  }
  const TypedTicket ticket = ReadTicketNumbers(rules, typed);
  std::string fault = ticket.fault;
  if (fault.empty()) fault = TicketVersionFault(rules, LatestVersion(rules), ticket.pools);
  if (!fault.empty()) throw UsageError{"--with: " + fault};
  otherPools_.assign(ticket.pools.begin() + 1, ticket.pools.end());
}

std::string WheelCommand::TicketLine(const Ticket& ticket) const {
  TicketPools pools{std::vector<int16_t>(ticket.begin(), ticket.end())};
  pools.insert(pools.end(), otherPools_.begin(), otherPools_.end());
  return TicketNumbersText(pools);
}

int WheelCommand::Run(const CommandContext&) {
  const GameRules& rules = GameOf(game_);
  WheelResult result;
  result.tickets = BuildWheel(request_);
  result.proof = ProveWheel(request_.numbers, request_.guarantee, result.tickets);
  if (result.proof.miss) {
    PrintFault(
        Fmt(_("the wheel found fails its guarantee on {}; nothing written"), NumbersLine(*result.proof.miss, ' ')));
    return kExitFailure;
  }
  const int v = static_cast<int>(request_.numbers.size());
  result.bound = LowestWheelSize(v, request_.ticketSize, request_.guarantee);
  result.figures = CountWheelFigures(MainPool(rules), request_.numbers, result.tickets,
                                     LowestPrizeHits(ShapeNow(rules)));
  if (format_ == OutputFormat::Json) {
    WriteJson(rules, result);
  } else if (format_ == OutputFormat::Csv) {
    // The headers an import takes for each pool: n1..., e1 e2, superzahl.
    std::cout << "n1";
    for (int p = 2; p <= request_.ticketSize; ++p) std::cout << ",n" << p;
    for (size_t p = 1; p < rules.Pools.size(); ++p) {
      const std::string name(rules.Pools[p].columnNames.front());
      if (rules.Pools[p].drawn == 1) std::cout << "," << name;
      for (int n = 1; n <= rules.Pools[p].drawn && rules.Pools[p].drawn > 1; ++n) std::cout << "," << name << n;
    }
    std::cout << '\n';
    std::string others;
    for (const std::vector<int16_t>& pool : otherPools_) {
      for (const int16_t number : pool) others += "," + std::to_string(number);
    }
    for (const Ticket& ticket : result.tickets) std::cout << NumbersLine(ticket, ',') << others << '\n';
  } else {
    WriteText(rules, result);
  }
  return kExitSuccess;
}

// The figures and the proof as # lines, which a tickets file skips, then
// the tickets.
void WheelCommand::WriteText(const GameRules& rules, const WheelResult& result) const {
  const auto [hits, drawn] = request_.guarantee;
  const int v = static_cast<int>(request_.numbers.size());
  const uint64_t possible = DrawsPossible(MainPool(rules));
  const size_t count = result.tickets.size();
  std::ostringstream text;
  text << Fmt(_("{} wheel {} if {} of your {} numbers: {}"), GameName(rules), hits, drawn, v,
              NumbersLine(request_.numbers, ' '));
  if (!request_.keys.empty()) text << Fmt(_(" (in every ticket: {})"), NumbersLine(request_.keys, ' '));
  if (!otherPools_.empty()) {
    text << "\n"
         << Fmt(_("On every ticket beside them: {}; the guarantee and the hits below are of the\nnumbers alone."),
                TicketNumbersText(otherPools_));
  }
  text << "\n"
       << Fmt(PluralForm(static_cast<long>(count), "{1} ticket; no such wheel has fewer than {2} ({3})",
                         "{1} tickets; no such wheel has fewer than {2} ({3})"),
              count, result.bound.tickets, BoundName(result.bound.kind))
       << "\n"
       << Fmt(_("Proven: each of the {} sets of {} of your {} numbers has {} or more in some ticket."),
              result.proof.setsChecked, drawn, v, hits)
       << "\n\n";
  ResultTable table{{N_("hits"), N_("some ticket"), N_("drawn among yours"), N_("tickets expected")}, {}, -1};
  for (const WheelFigure& figure : result.figures) {
    table.rows.push_back({std::to_string(figure.hits) + (figure.hits < request_.ticketSize ? "+" : ""),
                          Chance(figure.someTicketWays, possible), Chance(figure.amongChosenWays, possible),
                          ReadableFixed(figure.expectedTickets, 7)});
  }
  WritePersonTable(text, table);
  const WheelFigure& lowest = result.figures.back();
  text << "\n"
       << Fmt(PluralForm(static_cast<long>(count),
                         "A wheel changes no ticket's chance: each has {1} or more hits with a chance of {2},\nso {3} "
                         "ticket expect {4} tickets with {1} or more, as any {3} different tickets do.\n",
                         "A wheel changes no ticket's chance: each has {1} or more hits with a chance of {2},\nso {3} "
                         "tickets expect {4} tickets with {1} or more, as any {3} different tickets do.\n"),
              lowest.hits, Chance(lowest.oneTicketWays, possible), count, ReadableFixed(lowest.expectedTickets, 4))
       << _("It only brings the wins together: the chance that some ticket has h or more hits is at most\nthe "
            "chance that h of the draw are among your numbers.\n");
  const ClassFigures prizes = PrizeFigures(rules);
  text << Fmt(
      PluralForm(static_cast<long>(count),
                 "Each ticket wins a prize with a chance of {1}, the lowest class ({2}) with {3}:\n{4} ticket "
                 "expects {5} prizes, {6} of them in that class, wheel or not.\n",
                 "Each ticket wins a prize with a chance of {1}, the lowest class ({2}) with {3}:\n{4} tickets "
                 "expect {5} prizes, {6} of them in that class, wheel or not.\n"),
      ReadableFixed(prizes.anyPrize, 7), prizes.lowestName, ReadableFixed(prizes.lowest, 7), count,
      ReadableFixed(prizes.anyPrize * static_cast<long double>(count), 4),
      ReadableFixed(prizes.lowest * static_cast<long double>(count), 4));
  std::string line;
  std::istringstream lines(text.str());
  while (std::getline(lines, line)) std::cout << (line.empty() ? "#" : "# " + line) << '\n';
  for (const Ticket& ticket : result.tickets) std::cout << TicketLine(ticket) << '\n';
}

void WheelCommand::WriteJson(const GameRules& rules, const WheelResult& result) const {
  const uint64_t possible = DrawsPossible(MainPool(rules));
  const ClassFigures prizes = PrizeFigures(rules);
  nlohmann::ordered_json json{
      {"game", GameName(rules)},
      {"guarantee", {{"hits", request_.guarantee.hits}, {"drawn", request_.guarantee.drawn}}},
      {"numbers", request_.numbers},
      {"keys", request_.keys},
      {"tickets", result.tickets},
      {"other_pools", otherPools_},
      {"sets_checked", result.proof.setsChecked},
      {"lower_bound", result.bound.tickets},
      {"lower_bound_kind", result.bound.kind == BoundKind::Schoenheim ? "schoenheim" : "counting"}};
  nlohmann::ordered_json figures = nlohmann::ordered_json::array();
  for (const WheelFigure& figure : result.figures) {
    figures.push_back(
        {{"hits", figure.hits},
         {"some_ticket", static_cast<double>(figure.someTicketWays) / static_cast<double>(possible)},
         {"drawn_among_yours", static_cast<double>(figure.amongChosenWays) / static_cast<double>(possible)},
         {"one_ticket", static_cast<double>(figure.oneTicketWays) / static_cast<double>(possible)},
         {"tickets_expected", static_cast<double>(figure.expectedTickets)}});
  }
  json["figures"] = figures;
  json["prize_chance"] = static_cast<double>(prizes.anyPrize);
  json["lowest_class"] = prizes.lowestName;
  json["lowest_class_chance"] = static_cast<double>(prizes.lowest);
  std::cout << json.dump() << '\n';
}

}  // namespace

std::unique_ptr<Command> MakeWheelCommand() { return std::make_unique<WheelCommand>(); }
