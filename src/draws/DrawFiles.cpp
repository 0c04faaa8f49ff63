#include "draws/DrawFiles.h"

#include <algorithm>

#include "ui/Window.h"

CounterReading ReadDrawCount(const GameRules& rules) {
  DrawWindow(20, 10, 40, 2, 14, 1, "Informacije");
  WriteAt(21, 11, rules.ReadCountText);
  return ReadCounterFile(rules);
}

bool ReadDrawFile(ProgramState& state, const GameRules& rules, int16_t n) {
  const DrawRecord draw = ReadDraw(rules, n);
  std::copy_n(draw.numbers.begin(), rules.NumbersPerDraw + 1, state.DrawNumbers.For(rules));
  return draw.opened;
}
