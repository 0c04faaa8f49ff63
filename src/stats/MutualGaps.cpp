#include "app/Commands.h"
#include "draws/DrawFiles.h"
#include "stats/DifferenceTable.h"

namespace {

constexpr const char* kTitle = "Medusobne razlike";

// Each number against the next one, as the file holds them; a gap that a
// damaged file makes zero, negative or too large is not counted.
void CountGaps(const GameRules& rules, int16_t n) {
  ReadDrawFile(rules, n);
  const int16_t* numbers = DrawNumbers(rules);
  for (int k = 1; k < rules.NumbersPerDraw; ++k) CountDifference(rules, numbers[k + 1] - numbers[k]);
}

}  // namespace

void RunMutualGaps(const GameRules& rules) {
  const int16_t drawCount = StartDifferenceStatistic(rules, kTitle);
  if (drawCount == 0) return;
  for (int n = 1; n <= drawCount; ++n) CountGaps(rules, static_cast<int16_t>(n));
  ShowDifferenceTable(rules, kTitle, drawCount);
}
