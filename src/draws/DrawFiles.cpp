#include "draws/DrawFiles.h"

#include <algorithm>

#include "ui/Window.h"

namespace {

int16_t drawNumbers645[Game645.NumbersPerDraw + 1];
int16_t drawNumbers739[Game739.NumbersPerDraw + 1];

}  // namespace

CounterReading ReadDrawCount(const GameRules& rules) {
  DrawWindow(20, 10, 40, 2, 14, 1, "Informacije");
  WriteAt(21, 11, rules.ReadCountText);
  return ReadCounterFile(rules);
}

int16_t* DrawNumbers(const GameRules& rules) { return IsGame645(rules) ? drawNumbers645 : drawNumbers739; }

bool ReadDrawFile(const GameRules& rules, int16_t n) {
  const DrawRecord draw = ReadDraw(rules, n);
  std::copy_n(draw.numbers.begin(), rules.NumbersPerDraw + 1, DrawNumbers(rules));
  return draw.opened;
}
