#include "app/MenuCommands.h"
#include "core/Counting.h"
#include "stats/DifferenceTable.h"

namespace {
constexpr const char* kTitle = "Medusobne razlike";
}  // namespace

void RunMutualGaps(ProgramState& state, const GameRules& rules) {
  const int16_t drawCount = StartDifferenceStatistic(state, rules, kTitle);
  if (drawCount == 0) return;
  SetDifferenceCounts(state, rules, CountGaps(state.DataStore, rules, drawCount));
  ShowDifferenceTable(state, rules, kTitle, drawCount);
}
