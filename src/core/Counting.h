#pragma once
// The counting behind every statistic, over draws 1 to drawCount of a game.
// The screens and the command line both show these tables; neither counts
// on its own.

#include <array>
#include <cstdint>

#include "core/DrawStore.h"
#include "core/GameRules.h"

constexpr int kMostHighestNumber = 45;

// Cells 1 to HighestNumber (cell 0 unused). A cell may reach the largest
// count times the gaps of one draw (32767 x 6), so it is 32 bits wide.
using CountTable = std::array<int32_t, kMostHighestNumber + 1>;

// The highest number minus the lowest of each draw. A damaged file's
// difference outside 1 to HighestNumber has no cell and is not counted; a
// missing file stays in the divisor and adds nothing.
CountTable CountSpans(const GameRules& rules, int16_t drawCount);
// Each number against the next one, as the file holds them.
CountTable CountGaps(const GameRules& rules, int16_t drawCount);

// count x 100 div drawCount in 64 bits; 0 for an empty store.
int64_t Percentage(int64_t count, int32_t drawCount);

using Combination = DrawNumberList;
// The hit classes NumbersPerDraw - 3 to NumbersPerDraw.
constexpr int kHitClasses = 4;
int LowestCountedHits(const GameRules& rules);
// How many numbers of the combination the draw holds. Each number of the
// combination is hit once at most, so a damaged file that repeats a number
// cannot hit more than it has.
int CountHits(const GameRules& rules, const Combination& combination, const DrawRecord& draw);
// Draws per hit class, lowest class first.
std::array<int32_t, kHitClasses> CountCombinationHits(const GameRules& rules, const Combination& combination,
                                                      int16_t drawCount);

// How often each number 1 to HighestNumber was drawn and the last draw
// that held it (0 for never).
struct NumberFrequency {
  int32_t count = 0;
  int32_t lastDraw = 0;
};
std::array<NumberFrequency, kMostHighestNumber + 1> CountNumbers(const GameRules& rules, int16_t drawCount);
