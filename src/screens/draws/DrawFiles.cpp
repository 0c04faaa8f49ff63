#include "draws/DrawFiles.h"

#include <algorithm>
#include <array>

#include "app/GameTexts.h"
#include "console/Window.h"

CounterReading ReadDrawCount(const ProgramState& state, const GameRules& rules) {
  DrawWindow(20, 10, 40, 2, 14, 1, "Informacije");
  WriteAt(21, 11, TextsOf(rules).ReadCountText);
  return state.DataStore.ReadCounter(rules);
}

Draw DrawOf(const GameRules& rules, const int16_t* numbers) {
  Draw draw;
  draw.size = rules.NumbersPerDraw;
  std::copy_n(numbers + 1, rules.NumbersPerDraw, draw.numbers.begin());
  return draw;
}

bool ReadDrawFile(ProgramState& state, const GameRules& rules, int16_t n) {
  const DrawReading reading = state.DataStore.ReadDraw(rules, n);
  int16_t* numbers = state.DrawNumbers.For(rules);
  numbers[0] = 0;
  std::copy_n(reading.draw.numbers.begin(), rules.NumbersPerDraw, numbers + 1);
  return reading.opened;
}
