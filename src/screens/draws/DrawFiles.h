#pragma once
// The draw store as the screens use it: the count read behind the shared
// information window, and draws read into DrawNumbers.

#include <cstdint>

#include "app/ProgramState.h"
#include "core/Draw.h"
#include "core/Store.h"

// Reads the count behind the shared information window, which stays up.
CounterReading ReadDrawCount(const ProgramState& state, const GameRules& rules);

// The draw that positions 1 to NumbersPerDraw of numbers hold, as typed.
Draw DrawOf(const GameRules& rules, const int16_t* numbers);

// Reads draw n into the game's DrawNumbers (zeros when the file did not
// open). Returns false when the file did not open.
bool ReadDrawFile(ProgramState& state, const GameRules& rules, int16_t n);
