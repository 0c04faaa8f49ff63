#include <iostream>

#include "cli/CliSupport.h"
#include "cli/DrawWindow.h"
#include "cli/StatisticTables.h"
#include "cli/TicketParts.h"
#include "core/GameVersions.h"
#include "core/Plural.h"
#include "core/TicketBook.h"
#include "core/TicketGame.h"
#include "core/Translation.h"

namespace {

// A wheel of 20 numbers takes a few thousand lines; a book holds at most
// kMostTicketsInBook.
constexpr size_t kMostFileBytes = size_t{8} << 20;

class TicketsAdd : public TicketPart {
 public:
  void AddOptions(CLI::App& part) override {
    AddGameOption(part, game_);
    AddDrawChoice(part, draws_.from, draws_.firstDraw, _("played from the first draw on or after DATE"),
                  _("played from the store's draw N (for a store without dates)"));
    part.add_option("--draws", draws_.count, _("for this many draws (default 1)"))
        ->transform(WholeNumber(1, kMostDraws, _("a number of draws")))
        ->type_name("N");
    part.add_option("--stake", stake_, _("what each entry cost, every combination and draw: 12.50"))
        ->required()
        ->type_name("AMOUNT");
    part.add_option("--currency", currency_, _("the stake's currency, three capital letters (default EUR)"))
        ->type_name("CODE");
    part.add_option("--file", file_, _("entries one a line, their numbers apart by blanks, commas or semicolons"))
        ->type_name("FILE");
    part.add_option("NUMBERS", typed_,
                    _("an entry's numbers: as many as the game draws, or more for a system entry of all their "
                      "combinations; a + before each later pool's"))
        ->transform(CLI::Validator(PlusOrDecimal, ""))
        ->delimiter(',')
        ->type_name("N");
  }

  void CheckValues() override {
    const GameRules& rules = GameOf(game_);
    NeedPlayable(rules);
    if (typed_.empty() && file_.empty()) throw UsageError{_("tickets add needs the numbers or --file")};
    NeedDrawChoice(draws_.from, draws_.firstDraw, "tickets add");
    if (!typed_.empty()) {
      std::vector<int> numbers;
      for (const std::string& value : typed_) {
        // Decimal digits alone by now; more than an int holds is out of any range.
        if (value.size() > 6) throw UsageError{Fmt(_("{} is out of range"), value)};
        numbers.push_back(value == "+" ? kPoolMark : std::stoi(value));
      }
      const TypedTicket ticket = ReadTicketNumbers(rules, numbers);
      if (!ticket.fault.empty()) throw UsageError{ticket.fault};
      if (const std::string fault = FitFault(rules, ticket.pools); !fault.empty()) throw UsageError{fault};
      pools_ = ticket.pools;
    }
    const auto stake = ReadAmount(stake_);
    if (!stake) throw UsageError{Fmt(_("--stake: {} is not an amount such as 12.50"), stake_)};
    stakeCents_ = *stake;
    if (!IsCurrency(currency_)) throw UsageError{Fmt(_("--currency: {} is not three capital letters"), currency_)};
  }

  int Run(const CommandContext& context) override;

 private:
  std::string game_;
  TicketDraws draws_;
  std::string stake_;
  int64_t stakeCents_ = 0;
  std::string currency_ = "EUR";
  std::string file_;
  std::vector<std::string> typed_;
  TicketPools pools_;

  // Why the entry's numbers do not fit the rules of the draws it is played
  // for: the rules of its first draw's day, the latest for a draw by number.
  std::string FitFault(const GameRules& rules, const TicketPools& pools) const {
    return TicketVersionFault(rules, VersionOn(rules, draws_.from), pools);
  }

  // "+" between pools, or a decimal number.
  static std::string PlusOrDecimal(std::string& value) { return value == "+" ? "" : MakeDecimal(value); }
};

int TicketsAdd::Run(const CommandContext& context) {
  const GameRules& rules = GameOf(game_);
  std::vector<TicketPools> entries;
  if (!pools_.empty()) entries.push_back(pools_);
  if (!file_.empty()) {
    const auto fromFile = ReadTicketLines(
        file_, Absolute(file_, context.startDirectory), kMostFileBytes, kMostTicketsInBook,
        [&](const std::vector<int>& numbers) {
          const TypedTicket ticket = ReadTicketNumbers(rules, numbers);
          return ticket.fault.empty() ? FitFault(rules, ticket.pools) : ticket.fault;
        },
        rules.Pools.size() > 1, true);
    if (!fromFile) return kExitFailure;
    if (fromFile->empty()) {
      PrintFault(file_, _("no tickets"));
      return kExitFailure;
    }
    for (const std::vector<int>& numbers : *fromFile) entries.push_back(ReadTicketNumbers(rules, numbers).pools);
  }
  std::vector<TicketEntry> added;
  const auto fault = ChangeTicketBook(context.store, [&](TicketBook& book) -> std::optional<Fault> {
    if (book.tickets.size() + entries.size() > static_cast<size_t>(kMostTicketsInBook)) {
      return Fault(FaultKind::Refused, "", 0, Fmt(_("the book would hold more than {} tickets"), kMostTicketsInBook));
    }
    for (const TicketPools& pools : entries) {
      TicketEntry ticket{book.nextId++, &rules, pools, draws_, stakeCents_, currency_};
      book.tickets.push_back(ticket);
      added.push_back(std::move(ticket));
    }
    return std::nullopt;
  });
  if (fault) {
    PrintFault(Describe(*fault));
    return kExitFailure;
  }
  for (const TicketEntry& t : added) {
    const int64_t combinations = CombinationCount(rules, t.pools);
    std::cout << Fmt(_("ticket {}: {} {}"), t.id, GameName(rules), TicketNumbersText(t.pools));
    if (combinations > 1) std::cout << " (" << Plural(combinations, "{} combination", "{} combinations") << ")";
    std::cout << ", " << TicketDrawsText(t.draws) << ", " << AmountText(t.stakeCents) << " " << t.currency << '\n';
  }
  return kExitSuccess;
}

}  // namespace

std::unique_ptr<TicketPart> MakeTicketsAdd() { return std::make_unique<TicketsAdd>(); }
