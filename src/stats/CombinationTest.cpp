#include <algorithm>

#include "app/Commands.h"
#include "app/ProgramState.h"
#include "draws/DrawFiles.h"
#include "draws/NumberEntry.h"
#include "ui/Console.h"
#include "ui/Keys.h"
#include "ui/Window.h"

namespace {

constexpr int kMostNumbers = std::max(Game645.NumbersPerDraw, Game739.NumbersPerDraw);
constexpr int kHitClasses = 4;
// The label of a draw with h hits is kHitLabels[h - 3].
constexpr const char* kHitLabels[] = {
    "  Trica    : ", "  Cetvrtica: ", "  Petica   : ", "  Sestica  : ", "  Sedmica  : "};

struct Combination {
  int16_t numbers[kMostNumbers + 1];  // positions 1 to NumbersPerDraw
};

int LowestCountedHits(const GameRules& rules) { return rules.NumbersPerDraw - 3; }

// How many numbers of the combination draw n holds. Each number of the
// combination is hit once at most, so a damaged file that repeats a number
// cannot hit more than it has; a value outside 1 to H hits nothing.
int CountHits(const GameRules& rules, const Combination& combination, int16_t n) {
  ReadDrawFile(rules, n);
  const int16_t* drawn = DrawNumbers(rules);
  bool hit[kMostNumbers + 1] = {};
  int hits = 0;
  for (int line = 1; line <= rules.NumbersPerDraw; ++line) {
    for (int p = 1; p <= rules.NumbersPerDraw; ++p) {
      if (!hit[p] && drawn[line] == combination.numbers[p]) {
        hit[p] = true;
        ++hits;
        break;
      }
    }
  }
  return hits;
}

void ShowResults(const GameRules& rules, int16_t drawCount, const int16_t* tallies) {
  DrawWindow(20, 8, 40, 8, 14, 1, "Rezultati");
  WriteAt(21, 9, "Testirano ");
  WriteNumber(drawCount);
  WriteText(" kola");
  for (int k = 0; k < kHitClasses; ++k) {
    WriteAt(21, static_cast<uint8_t>(10 + k), kHitLabels[LowestCountedHits(rules) - 3 + k]);
    WriteNumber(tallies[k]);
  }
  WriteAt(21, 15, "<ENTER>");
  do {
    LastKey = ReadKey();
  } while (LastKey != kKeyEnter);
}

}  // namespace

void RunCombinationTest(const GameRules& rules) {
  const int16_t drawCount = ReadDrawCount(rules).count;
  DrawWindow(10, 5, 60, 13, 14, 1, "Unos");
  WriteAt(11, 6, "Unesite brojeve:");
  int16_t* typed = DrawNumbers(rules);
  AskDrawNumbers(rules, typed, 6);
  // Reading the draws fills DrawNumbers, so the combination is kept apart.
  Combination combination{};
  std::copy_n(typed, rules.NumbersPerDraw + 1, combination.numbers);
  int16_t tallies[kHitClasses] = {};
  for (int n = 1; n <= drawCount; ++n) {
    const int hits = CountHits(rules, combination, static_cast<int16_t>(n));
    if (hits >= LowestCountedHits(rules)) ++tallies[hits - LowestCountedHits(rules)];
  }
  ShowResults(rules, drawCount, tallies);
}
