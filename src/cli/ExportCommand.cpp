#include <iostream>
#include <sstream>
#include <utility>

#include <nlohmann/json.hpp>

#include "cli/CliSupport.h"
#include "cli/Command.h"
#include "cli/DrawWindow.h"
#include "cli/Output.h"
#include "cli/TableOutput.h"
#include "core/CsvFields.h"
#include "core/HeaderRoles.h"
#include "core/Printable.h"
#include "core/Translation.h"

namespace {

void WriteCsvDraws(std::ostream& out, const GameRules& rules, const ChosenDraws& chosen) {
  // A game that draws no bonus number has no column for one.
  const bool bonus = rules.Versions.back().bonusPool >= 0;
  out << "draw,label,date";
  for (const std::string& header : NumberColumnHeaders(rules)) out << ',' << header;
  out << (bonus ? ",bonus\n" : "\n");
  for (size_t n = 0; n < chosen.draws.size(); ++n) {
    const Published& facts = FactsOf(chosen.published, n);
    out << chosen.numbers[n] << ',' << CsvField(Printable(facts.label)) << ',' << DateText(facts.date);
    for (int16_t number : chosen.draws[n].Numbers()) out << ',' << number;
    if (bonus) out << ',' << (facts.bonus != 0 ? std::to_string(facts.bonus) : "");
    out << '\n';
  }
}

// One draw to a line, so that a long history stays readable and diffable.
void WriteJsonDraws(std::ostream& out, const GameRules& rules, const ChosenDraws& chosen) {
  out << "{\"game\": \"" << GameName(rules) << "\", \"draws\": [";
  for (size_t n = 0; n < chosen.draws.size(); ++n) {
    const Published& facts = FactsOf(chosen.published, n);
    const nlohmann::json label = facts.label.empty() ? nlohmann::json() : nlohmann::json(Printable(facts.label));
    const nlohmann::json date = facts.date.Known() ? nlohmann::json(DateText(facts.date)) : nlohmann::json();
    out << (n > 0 ? ",\n" : "\n") << "{\"draw\": " << chosen.numbers[n]
        << ", \"label\": " << label.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)
        << ", \"date\": " << date.dump() << ", \"numbers\": [";
    const char* separator = "";
    for (int16_t number : chosen.draws[n].Numbers()) out << std::exchange(separator, ", ") << number;
    out << "], \"bonus\": " << (facts.bonus != 0 ? std::to_string(facts.bonus) : "null") << "}";
  }
  out << (chosen.draws.empty() ? "]}\n" : "\n]}\n");
}

class ExportCommand : public Command {
 public:
  void AddOptions(CLI::App& command) override {
    AddGameOption(command, game_);
    AddFormatOption(command, format_, {"csv", "json"});
    command.add_option("--output", output_, _("the file to write (default: standard output)"))->type_name("FILE");
    AddWindowOptions(command, window_);
  }

  int Run(const CommandContext& context) override;

 private:
  std::string game_;
  std::string format_;
  std::string output_;
  WindowOptions window_;
};

int ExportCommand::Run(const CommandContext& context) {
  const GameRules& rules = GameOf(game_);
  const std::optional<ChosenDraws> read = ReadChosenDraws(context.store, rules, window_);
  if (!read) return kExitFailure;
  const ChosenDraws& chosen = *read;
  if (chosen.windowed) PrintFault(GameName(rules) + ": " + Fmt(_("exporting {}"), RangeText(chosen)));
  std::ostringstream text;
  if (format_ == "json") {
    WriteJsonDraws(text, rules, chosen);
  } else {
    WriteCsvDraws(text, rules, chosen);
  }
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
