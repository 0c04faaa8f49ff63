#include <iostream>

#include "cli/CliSupport.h"
#include "cli/Command.h"
#include "cli/DrawWindow.h"
#include "cli/DrawsTable.h"
#include "cli/OutputFormats.h"
#include "core/Translation.h"

namespace {

// The stored draws for a person, newest last: the full-screen list only
// pages forward from draw 1. CSV and JSON hold the same rows, and only them.
class ListCommand : public Command {
 public:
  void AddOptions(CLI::App& command) override {
    AddGameOption(command, game_);
    AddWindowOptions(command, window_);
    AddFormatOption(command, format_, kListOutput);
  }

  int Run(const CommandContext& context) override {
    const GameRules& rules = GameOf(game_);
    const std::optional<ChosenDraws> read = ReadChosenDraws(context.store, rules, window_);
    if (!read) return kExitFailure;
    const ChosenDraws& chosen = *read;
    const ResultTable table = DrawsTable(rules, chosen, {});
    if (format_ != OutputFormat::Table) {
      WriteTable(std::cout, format_, table, {"draws", {{"game", GameName(rules)}}, true});
      return kExitSuccess;
    }
    std::cout << GameName(rules) << ": " << RangeText(chosen) << '\n';
    if (!table.rows.empty()) WritePersonTable(std::cout, table);
    return kExitSuccess;
  }

 private:
  std::string game_;
  WindowOptions window_;
  OutputFormat format_ = OutputFormat::Table;
};

}  // namespace

std::unique_ptr<Command> MakeListCommand() { return std::make_unique<ListCommand>(); }
