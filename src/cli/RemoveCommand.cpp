#include <iostream>

#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "core/Plural.h"
#include "core/StoreWrites.h"

int RunRemoveCommand(const GameRules& rules, int last) {
  const StoreChange change = RemoveLastDraws(rules, last);
  if (!change.done) {
    PrintFault(GameName(rules), change.error);
    return kExitFailure;
  }
  for (size_t k = 0; k < change.removed.size(); ++k) {
    const DrawRecord& draw = change.removed[k];
    std::cout << GameName(rules) << ": removed draw " << change.countAfter + static_cast<int>(k) + 1 << ":";
    if (!draw.opened) std::cout << " (no file)";
    for (int p = 1; draw.opened && p <= rules.NumbersPerDraw; ++p) std::cout << ' ' << draw.numbers[static_cast<size_t>(p)];
    std::cout << '\n';
  }
  std::cout << GameName(rules) << ": " << Plural(change.countBefore, "draw") << " before, " << change.countAfter
            << " stored\n";
  return kExitSuccess;
}
