#include "app/GameTexts.h"
#include "app/MenuCommands.h"
#include "core/Counting.h"
#include "stats/DifferenceTable.h"

void RunSpanStatistic(ProgramState& state, const GameRules& rules) {
  const std::string title = TextsOf(rules).SpanTitle;
  const int16_t drawCount = StartDifferenceStatistic(state, rules, title);
  if (drawCount == 0) return;
  SetDifferenceCounts(state, rules, CountSpans(state.DataStore, rules, drawCount));
  ShowDifferenceTable(state, rules, title, drawCount);
}
