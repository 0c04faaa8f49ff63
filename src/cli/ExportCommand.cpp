#include <iostream>
#include <sstream>

#include "cli/CliSupport.h"
#include "cli/Command.h"
#include "cli/DrawWindow.h"
#include "cli/DrawsTable.h"
#include "cli/Output.h"
#include "cli/OutputFormats.h"
#include "core/Translation.h"

namespace {

class ExportCommand : public Command {
 public:
  void AddOptions(CLI::App& command) override {
    AddGameOption(command, game_);
    AddFormatOption(command, format_, kExportOutput);
    command.add_option("--output", output_, _("the file to write (default: standard output)"))->type_name("FILE");
    AddWindowOptions(command, window_);
  }

  int Run(const CommandContext& context) override;

 private:
  std::string game_;
  OutputFormat format_ = OutputFormat::Csv;
  std::string output_;
  WindowOptions window_;
};

int ExportCommand::Run(const CommandContext& context) {
  const GameRules& rules = GameOf(game_);
  const std::optional<ChosenDraws> read = ReadChosenDraws(context.store, rules, window_);
  if (!read) return kExitFailure;
  const ChosenDraws& chosen = *read;
  if (chosen.windowed) PrintFault(GameName(rules) + ": " + Fmt(_("exporting {}"), RangeText(chosen)));
  // A history file's columns in CSV, as import reads them back; in JSON a
  // draw's numbers together, one draw to a line.
  const bool json = format_ == OutputFormat::Json;
  std::ostringstream text;
  WriteTable(text, format_, DrawsTable(rules, chosen, {!json, json}), {"draws", {{"game", GameName(rules)}}, true});
  if (output_.empty()) {
    std::cout << text.str();
    return kExitSuccess;
  }
  if (const auto fault = WriteOutput(context.store, output_, Absolute(output_, context.startDirectory), text.str())) {
    PrintFault(*fault);
    return kExitFailure;
  }
  return kExitSuccess;
}

}  // namespace

std::unique_ptr<Command> MakeExportCommand() { return std::make_unique<ExportCommand>(); }
