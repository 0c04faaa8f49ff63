#pragma once
// The counter file and the draw files of a game, with nothing shown.
//
// A counter file holds the number of stored draws in decimal, with or
// without a line end. Draw n lives in the file named by the game's prefix
// and n ("6col.12"): one number per line, ascending, each line ending 13 10.

#include <array>
#include <cstdint>
#include <string>

#include "core/GameRules.h"

constexpr int16_t kMostDraws = 32767;
constexpr int kMostNumbersPerDraw = 7;

enum class CounterStatus {
  Valid,    // a decimal integer from 0 to 32767, or an empty file
  Missing,  // the file does not open
  Invalid,  // anything else: the count is not to be trusted
  // Empty, blanks or NULs while draw file 1 exists: the program never
  // writes such a counter, and read as 0 it would let draw 1 be overwritten.
  BlankBesideDraws,
};

struct CounterReading {
  CounterStatus status;
  int16_t count;  // 0 unless the status is Valid
};

CounterReading ReadCounterFile(const GameRules& rules);
// "max6.col: ..." for a counter that is not Valid, in words; "" when it is.
std::string CounterProblem(const GameRules& rules, const CounterReading& reading);
std::string DrawFileName(const GameRules& rules, int16_t n);

// The numbers of one draw or combination: positions 1 to NumbersPerDraw
// (position 0 unused).
using DrawNumberList = std::array<int16_t, kMostNumbersPerDraw + 1>;

// One draw as its file holds it. A line that does not start with a decimal
// integer reads as 0.
struct DrawRecord {
  bool opened = false;
  DrawNumberList numbers{};
};

DrawRecord ReadDraw(const GameRules& rules, int16_t n);
// Whether the record holds NumbersPerDraw different ascending numbers from
// 1 to HighestNumber, as every draw the program writes does.
bool IsSoundDraw(const GameRules& rules, const DrawRecord& draw);
// Why the draw is not sound, in words; "" when it is.
std::string DrawFault(const GameRules& rules, const DrawRecord& draw);

// The bytes of a draw file for numbers in positions 1 to NumbersPerDraw.
std::string DrawFileContent(const GameRules& rules, const int16_t* numbers);
// The bytes the draw entry writes to the counter: n without a line end.
std::string CounterContent(int n);
// What the deletion writes: no draws, with a line end.
constexpr const char* kEmptyCounterContent = "0\r\n";
