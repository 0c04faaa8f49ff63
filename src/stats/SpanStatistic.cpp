#include "app/Commands.h"
#include "draws/DrawFiles.h"
#include "stats/DifferenceTable.h"

namespace {

// The draw file holds its numbers in ascending order, so the span is the
// last number minus the first; a damaged file's span may fall outside the
// table and is then not counted.
void CountSpan(const GameRules& rules, int16_t n) {
  ReadDrawFile(rules, n);
  const int16_t* numbers = DrawNumbers(rules);
  CountDifference(rules, numbers[rules.NumbersPerDraw] - numbers[1]);
}

}  // namespace

void RunSpanStatistic(const GameRules& rules) {
  const std::string title = IsGame645(rules) ? "Razlike 6-1" : "Razlike 7-1";
  const int16_t drawCount = StartDifferenceStatistic(rules, title);
  if (drawCount == 0) return;
  // An int counter: with 32767 draws a 16-bit one would never pass the end.
  for (int n = 1; n <= drawCount; ++n) CountSpan(rules, static_cast<int16_t>(n));
  ShowDifferenceTable(rules, title, drawCount);
}
