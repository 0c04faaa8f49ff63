#include <algorithm>
#include <charconv>
#include <cstring>
#include <iostream>

#include "cli/CliSupport.h"
#include "cli/DrawWindow.h"
#include "cli/StatisticTables.h"
#include "cli/TicketParts.h"
#include "core/GameVersions.h"
#include "core/InputFile.h"
#include "core/Plural.h"
#include "core/TicketBook.h"
#include "core/TicketGame.h"
#include "core/Translation.h"

namespace {

// The classes a prize of that day's draw may be in: its rules' own, or,
// for a draw by number, those of the rules with the most.
size_t ClassesOn(const GameRules& rules, CalendarDate date) {
  return date.Known() ? VersionOn(rules, date).prizes.size() : TicketClassCount(rules);
}

size_t MostClasses() {
  size_t most = 0;
  for (const GameRules& rules : kGames) most = std::max(most, TicketClassCount(rules));
  return most;
}

constexpr size_t kMostFileBytes = size_t{8} << 20;
constexpr size_t kFaultsShown = 20;

bool ReadWhole(std::string_view text, int lowest, int highest, int& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return !text.empty() && error == std::errc() && end == text.data() + text.size() && value >= lowest &&
         value <= highest;
}

// A row of the publisher's table: draw (a date or the store's number),
// class, amount and, when given, currency; "" when it reads.
std::string ReadRow(const GameRules& rules, const std::vector<std::string_view>& fields, PrizeAmount& prize) {
  if (fields.size() < 3 || fields.size() > 4) return _("not three or four fields: draw, class, amount, currency");
  const DateReading date = ReadDate(fields[0]);
  if (date.form == DateForm::Valid) {
    prize.date = date.date;
  } else if (!ReadWhole(fields[0], 1, kMostDraws, prize.draw)) {
    return Fmt(_("\"{}\" is neither a date nor a draw number"), fields[0]);
  }
  const auto classes = static_cast<int>(ClassesOn(rules, prize.date));
  if (!ReadWhole(fields[1], 1, classes, prize.prizeClass)) {
    return Fmt(_("\"{}\" is no prize class from 1 to {}"), fields[1], classes);
  }
  const auto amount = ReadAmount(fields[2]);
  if (!amount) return Fmt(_("\"{}\" is no amount such as 12.50"), fields[2]);
  prize.cents = *amount;
  if (fields.size() == 4 && !fields[3].empty()) {
    if (!IsCurrency(fields[3])) return Fmt(_("\"{}\" is not three capital letters"), fields[3]);
    prize.currency = fields[3];
  }
  return "";
}

bool NamesColumns(const std::vector<std::string_view>& fields) {
  int draw = 0;
  return fields.size() >= 3 && fields.size() <= 4 && ReadDate(fields[0]).form != DateForm::Valid &&
         !ReadWhole(fields[0], 1, kMostDraws, draw);
}

std::optional<std::vector<PrizeAmount>> ReadPrizeTable(const GameRules& rules, const std::string& name,
                                                       const std::string& path, const std::string& currency) {
  const InputFile input = ReadInputFile(path, kMostFileBytes);
  if (input.error != 0 || input.tooLarge) {
    PrintFault(name, input.tooLarge ? Fmt(_("more than {} MiB"), kMostFileBytes >> 20)
                                    : std::string(std::strerror(input.error)));
    return std::nullopt;
  }
  std::vector<PrizeAmount> prizes;
  size_t faults = 0;
  int number = 0;
  bool firstLine = true;
  for (std::string_view rest = input.text; !rest.empty();) {
    const size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    ++number;
    if (line.ends_with('\r')) line.remove_suffix(1);
    const size_t first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos || line[first] == '#') continue;
    PrizeAmount prize;
    prize.game = &rules;
    prize.currency = currency;
    const std::vector<std::string_view> fields = TicketFields(line);
    const std::string why = ReadRow(rules, fields, prize);
    // A header names its columns: its first field is no draw.
    if (std::exchange(firstLine, false) && NamesColumns(fields)) continue;
    if (why.empty()) {
      prizes.push_back(prize);
    } else if (++faults <= kFaultsShown) {
      PrintFault(name + ":" + std::to_string(number), why);
    }
  }
  if (faults > kFaultsShown) PrintFault(name, Fmt(_("... and {} more"), faults - kFaultsShown));
  if (faults > 0) return std::nullopt;
  if (prizes.empty()) {
    PrintFault(name, _("no prizes"));
    return std::nullopt;
  }
  return prizes;
}

class TicketsPrize : public TicketPart {
 public:
  void AddOptions(CLI::App& part) override {
    AddGameOption(part, game_);
    AddDrawChoice(part, prize_.date, prize_.draw, _("the draw of DATE"), _("the store's draw N"));
    part.add_option("--class", prize_.prizeClass, _("the prize class, 1 the best"))
        ->transform(WholeNumber(1, static_cast<long>(MostClasses()), _("a prize class")))
        ->type_name("N");
    part.add_option("--amount", amount_, _("what one combination in that class won: 25.30"))->type_name("AMOUNT");
    part.add_option("--currency", currency_, _("the amounts' currency, three capital letters (default EUR)"))
        ->type_name("CODE");
    part.add_option("--file", file_,
                    _("the publisher's table: draw (date or number), class, amount and currency, one a line"))
        ->type_name("FILE");
  }

  void CheckValues() override {
    const GameRules& rules = GameOf(game_);
    NeedPlayable(rules);
    if (!IsCurrency(currency_)) throw UsageError{Fmt(_("--currency: {} is not three capital letters"), currency_)};
    const bool typed = prize_.prizeClass != 0 || !amount_.empty() || prize_.draw != 0 || prize_.date.Known();
    if (typed == !file_.empty()) throw UsageError{_("tickets prize takes --file, or --class and --amount for a draw")};
    if (!typed) return;
    NeedDrawChoice(prize_.date, prize_.draw, "tickets prize");
    if (prize_.prizeClass == 0 || amount_.empty()) throw UsageError{_("tickets prize needs --class and --amount")};
    if (const size_t classes = ClassesOn(rules, prize_.date); prize_.prizeClass > static_cast<int>(classes)) {
      throw UsageError{Fmt(_("--class: {} has the prize classes 1 to {}"), GameName(rules), classes)};
    }
    const auto amount = ReadAmount(amount_);
    if (!amount) throw UsageError{Fmt(_("--amount: {} is not an amount such as 25.30"), amount_)};
    prize_.cents = *amount;
  }

  int Run(const CommandContext& context) override {
    const GameRules& rules = GameOf(game_);
    prize_.game = &rules;
    prize_.currency = currency_;
    std::vector<PrizeAmount> prizes{prize_};
    if (!file_.empty()) {
      const auto table = ReadPrizeTable(rules, file_, Absolute(file_, context.startDirectory), currency_);
      if (!table) return kExitFailure;
      prizes = *table;
    }
    const auto fault = ChangeTicketBook(context.store, [&](TicketBook& book) -> std::optional<Fault> {
      SetPrizes(book, prizes);
      return std::nullopt;
    });
    if (fault) {
      PrintFault(Describe(*fault));
      return kExitFailure;
    }
    if (prizes.size() == 1) {
      const PrizeAmount& p = prizes.front();
      const std::string draw = p.date.Known() ? Fmt(_("draw of {}"), DateText(p.date)) : Fmt(_("draw {}"), p.draw);
      std::cout << Fmt(_("{} {}: class {} ({}) paid {} {}"), GameName(rules), draw, p.prizeClass,
                       TicketClassName(VersionOn(rules, p.date), p.prizeClass), AmountText(p.cents), p.currency)
                << '\n';
    } else {
      std::cout << Fmt(_("{}: {} kept"), GameName(rules), Plural(prizes.size(), "{} prize amount", "{} prize amounts"))
                << '\n';
    }
    return kExitSuccess;
  }

 private:
  std::string game_;
  PrizeAmount prize_;
  std::string amount_;
  std::string currency_ = "EUR";
  std::string file_;
};

}  // namespace

std::unique_ptr<TicketPart> MakeTicketsPrize() { return std::make_unique<TicketsPrize>(); }
