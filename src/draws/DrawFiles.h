#pragma once
// The counter file and the draw files of a game.
//
// A counter file holds the number of stored draws in decimal, with or
// without a line end. Draw n lives in the file named by the game's prefix
// and n ("6col.12"): one number per line, ascending, each line ending 13 10.

#include <cstdint>
#include <string>

#include "draws/GameRules.h"

constexpr int16_t kMostDraws = 32767;

enum class CounterStatus {
  Valid,    // a decimal integer from 0 to 32767, or an empty file
  Missing,  // the file does not open
  Invalid,  // anything else: the count is not to be trusted
};

struct CounterReading {
  CounterStatus status;
  int16_t count;  // 0 unless the status is Valid
};

// Reads the count with nothing shown.
CounterReading ReadCounterFile(const GameRules& rules);
// Reads the count behind the shared information window, which stays up.
CounterReading ReadDrawCount(const GameRules& rules);
std::string DrawFileName(const GameRules& rules, int16_t n);

// The numbers of one draw in memory, one array per game, positions 1 to
// NumbersPerDraw (position 0 unused).
int16_t* DrawNumbers(const GameRules& rules);

// Reads the first NumbersPerDraw numbers of draw n into DrawNumbers, one
// from the start of each line. A number that is not a decimal integer
// reads as 0. Returns false when the file did not open.
bool ReadDrawFile(const GameRules& rules, int16_t n);
