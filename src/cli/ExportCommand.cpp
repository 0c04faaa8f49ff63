#include <iostream>
#include <sstream>
#include <utility>

#include "cli/CliSupport.h"
#include "cli/Command.h"
#include "cli/Output.h"

namespace {

void WriteCsvDraws(std::ostream& out, const GameRules& rules, const std::vector<Draw>& draws) {
  out << "draw";
  for (int p = 1; p <= rules.NumbersPerDraw; ++p) out << ",n" << p;
  out << '\n';
  for (size_t n = 0; n < draws.size(); ++n) {
    out << n + 1;
    for (int16_t number : draws[n].Numbers()) out << ',' << number;
    out << '\n';
  }
}

// One draw to a line, so that a long history stays readable and diffable.
void WriteJsonDraws(std::ostream& out, const GameRules& rules, const std::vector<Draw>& draws) {
  out << "{\"game\": \"" << GameName(rules) << "\", \"draws\": [";
  for (size_t n = 0; n < draws.size(); ++n) {
    out << (n > 0 ? ",\n" : "\n") << "{\"draw\": " << n + 1 << ", \"numbers\": [";
    const char* separator = "";
    for (int16_t number : draws[n].Numbers()) out << std::exchange(separator, ", ") << number;
    out << "]}";
  }
  out << (draws.empty() ? "]}\n" : "\n]}\n");
}

class ExportCommand : public Command {
 public:
  void AddOptions(CLI::App& command) override {
    AddGameOption(command, game_);
    AddFormatOption(command, format_, {"csv", "json"});
    command.add_option("--output", output_, "the file to write (default: standard output)")->type_name("FILE");
  }

  int Run(const CommandContext& context) override;

 private:
  std::string game_;
  std::string format_;
  std::string output_;
};

int ExportCommand::Run(const CommandContext& context) {
  const GameRules& rules = GameOf(game_);
  const LockFile reading = context.store.ReadLock();
  const StoredDraws stored = context.store.ReadAll(rules);
  if (stored.fault) {
    PrintFault(*stored.fault);
    return kExitFailure;
  }
  std::ostringstream text;
  if (format_ == "json") {
    WriteJsonDraws(text, rules, stored.draws);
  } else {
    WriteCsvDraws(text, rules, stored.draws);
  }
  if (output_.empty()) {
    std::cout << text.str();
    return kExitSuccess;
  }
  if (const auto fault = WriteOutput(output_, Absolute(output_, context.startDirectory), text.str())) {
    PrintFault(*fault);
    return kExitFailure;
  }
  return kExitSuccess;
}

}  // namespace

std::unique_ptr<Command> MakeExportCommand() { return std::make_unique<ExportCommand>(); }
