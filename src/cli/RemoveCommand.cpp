#include <iostream>

#include "cli/CliSupport.h"
#include "cli/Command.h"

namespace {

class RemoveCommand : public Command {
 public:
  void AddOptions(CLI::App& command) override {
    AddGameOption(command, game_);
    command.add_option("--last", last_, "how many draws")->required()->check(CLI::PositiveNumber)->type_name("N");
  }

  int Run(const CommandContext& context) override;

 private:
  std::string game_;
  int last_ = 0;
};

int RemoveCommand::Run(const CommandContext& context) {
  const GameRules& rules = GameOf(game_);
  RemovedDraws removed;
  if (const auto fault = context.store.RemoveLast(rules, last_, removed)) {
    PrintFault(GameName(rules), Describe(*fault));
    return kExitFailure;
  }
  for (size_t k = 0; k < removed.draws.size(); ++k) {
    const DrawReading& reading = removed.draws[k];
    std::cout << GameName(rules) << ": removed draw " << removed.countAfter + static_cast<int>(k) + 1 << ":";
    if (!reading.opened) std::cout << " (no file)";
    for (int16_t number : reading.opened ? reading.draw.Numbers() : std::span<const int16_t>{}) {
      std::cout << ' ' << number;
    }
    std::cout << '\n';
  }
  std::cout << GameName(rules) << ": " << removed.countBefore << " draws before, " << removed.countAfter
            << " stored\n";
  return kExitSuccess;
}

}  // namespace

std::unique_ptr<Command> MakeRemoveCommand() { return std::make_unique<RemoveCommand>(); }
