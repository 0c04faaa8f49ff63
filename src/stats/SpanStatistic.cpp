#include "app/MenuCommands.h"
#include "core/Counting.h"
#include "stats/DifferenceTable.h"

void RunSpanStatistic(const GameRules& rules) {
  const std::string title = IsGame645(rules) ? "Razlike 6-1" : "Razlike 7-1";
  const int16_t drawCount = StartDifferenceStatistic(rules, title);
  if (drawCount == 0) return;
  SetDifferenceCounts(rules, CountSpans(rules, drawCount));
  ShowDifferenceTable(rules, title, drawCount);
}
