#include <iostream>
#include <numeric>

#include "cli/CliSupport.h"
#include "cli/DrawWindow.h"
#include "cli/OutputFormats.h"
#include "cli/TicketParts.h"
#include "cli/TicketTables.h"
#include "core/Plural.h"
#include "core/Translation.h"

namespace {

// Every ticket in the latest draw of its game, at once; over a window of
// draws, the tickets that won.
class TicketsWon : public TicketPart {
 public:
  void AddOptions(CLI::App& part) override {
    AddGameOption(part, game_)->required(false);
    AddWindowOptions(part, window_);
    AddFormatOption(part, format_, kTicketsOutput);
  }

  int Run(const CommandContext& context) override {
    const std::optional<TicketsRead> read = ReadTicketsAndDraws(context.store);
    if (!read) return kExitFailure;
    const bool windowed = window_.last > 0 || window_.Dated();
    std::vector<TicketResult> results;
    size_t played = 0;
    for (const GameRules& rules : AllGames()) {
      const StoredDraws& stored = read->stored[GameIndex(rules)];
      if ((!game_.empty() && FindGame(game_) != &rules) || stored.draws.empty()) continue;
      std::vector<size_t> draws;
      if (windowed) {
        const ChosenDraws chosen = ChooseDraws(stored, window_);
        NoteLeftOut(rules, chosen);
        for (const int n : chosen.numbers) draws.push_back(static_cast<size_t>(n - 1));
      } else {
        draws.push_back(stored.draws.size() - 1);
      }
      std::vector<TicketResult> game = ResultsAt(*read, rules, draws);
      played += game.size();
      results.insert(results.end(), game.begin(), game.end());
    }
    if (format_ != OutputFormat::Table) {
      WriteTicketTable(WonTable(*read, results), format_, "results");
      return kExitSuccess;
    }
    if (results.empty()) {
      std::cout << (windowed ? _("no ticket was played in these draws") : _("no ticket was played in the latest draw"))
                << '\n';
      return kExitSuccess;
    }
    std::cout << WonText(*read, results, !windowed);
    if (windowed) {
      const auto won = std::count_if(results.begin(), results.end(), [](const TicketResult& r) { return r.Won(); });
      std::cout << Fmt(_("{}, {} with a prize"), Plural(played, "{} ticket draw", "{} ticket draws"), won) << '\n';
    }
    return kExitSuccess;
  }

 private:
  std::string game_;
  WindowOptions window_;
  OutputFormat format_ = OutputFormat::Table;
};

class TicketsLedger : public TicketPart {
 public:
  void AddOptions(CLI::App& part) override { AddFormatOption(part, format_, kTicketsOutput); }

  int Run(const CommandContext& context) override {
    const std::optional<TicketsRead> read = ReadTicketsAndDraws(context.store);
    if (!read) return kExitFailure;
    std::vector<GameDraws> games;
    for (const GameRules& rules : AllGames()) games.push_back(read->Of(rules));
    const Ledger ledger = MakeLedger(read->book, games);
    const EnglishScope english(format_ != OutputFormat::Table);
    if (format_ == OutputFormat::Csv) {
      WriteCsv(std::cout, LedgerPeriods(ledger));
      return kExitSuccess;
    }
    if (format_ == OutputFormat::Json) {
      nlohmann::ordered_json json{{"periods", JsonRows(LedgerPeriods(ledger))},
                                  {"classes", JsonRows(LedgerClasses(ledger))},
                                  {"returns", JsonRows(LedgerReturns(ledger))}};
      json["notes"] = LedgerNotes(ledger);
      std::cout << json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
      return kExitSuccess;
    }
    if (read->book.tickets.empty()) {
      std::cout << _("no tickets; 'tizo tickets add' adds them") << '\n';
      return kExitSuccess;
    }
    std::cout << _("Stakes and winnings") << '\n';
    WritePersonTable(std::cout, LedgerPeriods(ledger));
    std::cout << '\n' << _("Prize classes won against their expected counts") << '\n';
    WritePersonTable(std::cout, LedgerClasses(ledger));
    if (const ResultTable returns = LedgerReturns(ledger); !returns.rows.empty()) {
      std::cout << '\n' << _("Return per 1 staked") << '\n';
      WritePersonTable(std::cout, returns);
    }
    std::cout << '\n';
    for (const std::string& note : LedgerNotes(ledger)) std::cout << note << '\n';
    return kExitSuccess;
  }

 private:
  OutputFormat format_ = OutputFormat::Table;
};

}  // namespace

std::unique_ptr<TicketPart> MakeTicketsWon() { return std::make_unique<TicketsWon>(); }
std::unique_ptr<TicketPart> MakeTicketsLedger() { return std::make_unique<TicketsLedger>(); }
