#include "app/MenuCommands.h"
#include "core/Counting.h"
#include "stats/DifferenceTable.h"

void RunSpanStatistic(ProgramState& state, const GameRules& rules) {
  const std::string title = IsGame645(rules) ? "Razlike 6-1" : "Razlike 7-1";
  const int16_t drawCount = StartDifferenceStatistic(state, rules, title);
  if (drawCount == 0) return;
  SetDifferenceCounts(state, rules, CountSpans(rules, drawCount));
  ShowDifferenceTable(state, rules, title, drawCount);
}
