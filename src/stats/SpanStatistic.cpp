#include "app/Commands.h"
#include "core/Counting.h"
#include "draws/GameTexts.h"
#include "stats/DifferenceTable.h"

void RunSpanStatistic(const GameRules& rules) {
  const std::string title = TextsOf(rules).SpanTitle;
  const int16_t drawCount = StartDifferenceStatistic(rules, title);
  if (drawCount == 0) return;
  SetDifferenceCounts(rules, CountSpans(Store(), rules, drawCount));
  ShowDifferenceTable(rules, title, drawCount);
}
