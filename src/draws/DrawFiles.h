#pragma once
// The draw store as the screens use it: the count read behind the shared
// information window, and the per-game DrawNumbers array.

#include <cstdint>

#include "core/Draw.h"
#include "core/Store.h"

// Reads the count behind the shared information window, which stays up.
CounterReading ReadDrawCount(const GameRules& rules);

// The numbers of one draw in memory, one array per game, positions 1 to
// NumbersPerDraw (position 0 unused).
int16_t* DrawNumbers(const GameRules& rules);
// The draw that positions 1 to NumbersPerDraw of numbers hold, as typed.
Draw DrawOf(const GameRules& rules, const int16_t* numbers);

// Reads draw n into DrawNumbers (zeros when the file did not open).
// Returns false when the file did not open.
bool ReadDrawFile(const GameRules& rules, int16_t n);
