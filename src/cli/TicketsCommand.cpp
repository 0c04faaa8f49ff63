#include <algorithm>
#include <iostream>

#include <nlohmann/json.hpp>

#include "cli/CliSupport.h"
#include "cli/DrawWindow.h"
#include "cli/OutputFormats.h"
#include "cli/TicketParts.h"
#include "cli/TicketTables.h"
#include "core/Plural.h"
#include "core/TicketGame.h"
#include "core/Translation.h"

namespace {

class TicketsList : public TicketPart {
 public:
  void AddOptions(CLI::App& part) override {
    AddGameOption(part, game_)->required(false);
    AddFormatOption(part, format_, kTicketsOutput);
  }

  int Run(const CommandContext& context) override {
    const LockFile reading = context.store.ReadLock();
    const TicketBookReading book = ReadTicketBook(context.store.Directory());
    if (book.fault) {
      PrintFault(Fmt(_("{} (tizo check reports the ticket book)"), Describe(*book.fault)));
      return kExitFailure;
    }
    const ResultTable table = TicketListTable(book.book, game_.empty() ? nullptr : FindGame(game_));
    if (table.rows.empty() && format_ == OutputFormat::Table) {
      std::cout << _("no tickets; 'tizo tickets add' adds them") << '\n';
      return kExitSuccess;
    }
    WriteTicketTable(table, format_, "tickets");
    return kExitSuccess;
  }

 private:
  std::string game_;
  OutputFormat format_ = OutputFormat::Table;
};

class TicketsRemove : public TicketPart {
 public:
  void AddOptions(CLI::App& part) override {
    part.add_option("TICKETS", ids_, _("the numbers of the tickets, as tizo tickets list shows them"))
        ->required()
        ->transform(WholeNumber(1, kMostTicketsInBook * 100, _("a ticket number")))
        ->type_name("N");
  }

  int Run(const CommandContext& context) override {
    std::vector<TicketEntry> removed;
    const auto fault = ChangeTicketBook(context.store, [&](TicketBook& book) -> std::optional<Fault> {
      for (const int id : ids_) {
        const auto at = std::find_if(book.tickets.begin(), book.tickets.end(),
                                     [&](const TicketEntry& ticket) { return ticket.id == id; });
        if (at == book.tickets.end()) {
          return Fault(FaultKind::Refused, "", 0, Fmt(_("no ticket {} in the book; nothing removed"), id));
        }
        removed.push_back(*at);
        book.tickets.erase(at);
      }
      return std::nullopt;
    });
    if (fault) {
      PrintFault(Describe(*fault));
      return kExitFailure;
    }
    for (const TicketEntry& t : removed) {
      std::cout << Fmt(_("ticket {} removed: {} {}"), t.id, GameName(*t.game), TicketNumbersText(t.pools)) << '\n';
    }
    return kExitSuccess;
  }

 private:
  std::vector<int> ids_;
};

struct PartEntry {
  const char* name;
  const char* help;
  std::unique_ptr<TicketPart> (*make)();
};

std::unique_ptr<TicketPart> MakeTicketsList() { return std::make_unique<TicketsList>(); }
std::unique_ptr<TicketPart> MakeTicketsRemove() { return std::make_unique<TicketsRemove>(); }

// In the order --help lists them.
const PartEntry kParts[] = {
    {"add", N_("keep tickets played, typed or one a line from a file"), MakeTicketsAdd},
    {"list", N_("show the tickets kept"), MakeTicketsList},
    {"remove", N_("take tickets out of the book"), MakeTicketsRemove},
    {"prize", N_("keep what a prize class paid in a draw, typed or from the publisher's table"), MakeTicketsPrize},
    {"won", N_("what the tickets won in the latest draw, or in a window of draws"), MakeTicketsWon},
    {"ledger", N_("stakes, winnings and net by month and year, the classes won against their expected counts"),
     MakeTicketsLedger},
    {"export", N_("write the ticket book, its prize amounts too, for a backup or another store"), MakeTicketsExport},
    {"import", N_("add the tickets and prize amounts of an exported book"), MakeTicketsImport},
};

class TicketsCommand : public Command {
 public:
  void AddOptions(CLI::App& tickets) override {
    tickets.require_subcommand(1);
    for (const PartEntry& entry : kParts) {
      CLI::App* part = tickets.add_subcommand(entry.name, _(entry.help));
      parts_.push_back({part, entry.make()});
      parts_.back().second->AddOptions(*part);
    }
  }

  void CheckValues() override { Chosen().CheckValues(); }

  int Run(const CommandContext& context) override { return Chosen().Run(context); }

 private:
  TicketPart& Chosen() const {
    size_t k = 0;
    while (k + 1 < parts_.size() && !parts_[k].first->parsed()) ++k;
    return *parts_[k].second;
  }

  std::vector<std::pair<CLI::App*, std::unique_ptr<TicketPart>>> parts_;
};

}  // namespace

void AddDrawChoice(CLI::App& part, CalendarDate& date, int& draw, const std::string& dateHelp,
                   const std::string& drawHelp) {
  CLI::Option* dated = AddDateOption(part, "--date", date, dateHelp);
  part.add_option("--draw", draw, drawHelp)
      ->transform(WholeNumber(1, kMostDraws, _("a draw number")))
      ->type_name("N")
      ->excludes(dated);
}

void NeedDrawChoice(CalendarDate date, int draw, const std::string& part) {
  if (!date.Known() && draw == 0) throw UsageError{Fmt(_("{} needs --date or --draw"), part)};
}

void NeedPlayable(const GameRules& rules) {
  if (!TicketsPlayable(rules)) {
    throw UsageError{Fmt(_("--game: the ticket book cannot judge tickets of {}: its prize classes are not known"),
                         GameName(rules))};
  }
}

void WriteTicketTable(const ResultTable& table, OutputFormat format, const std::string& name) {
  WriteTable(std::cout, format, table, {name});
}

std::unique_ptr<Command> MakeTicketsCommand() { return std::make_unique<TicketsCommand>(); }
