#include "app/MenuCommands.h"
#include "core/Counting.h"
#include "stats/DifferenceTable.h"

namespace {
constexpr const char* kTitle = "Medusobne razlike";
}  // namespace

void RunMutualGaps(const GameRules& rules) {
  const int16_t drawCount = StartDifferenceStatistic(rules, kTitle);
  if (drawCount == 0) return;
  SetDifferenceCounts(rules, CountGaps(rules, drawCount));
  ShowDifferenceTable(rules, kTitle, drawCount);
}
