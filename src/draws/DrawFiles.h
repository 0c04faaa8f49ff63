#pragma once
// The draw store as the screens use it: the count read behind the shared
// information window, and draws read into DrawNumbers.

#include <cstdint>

#include "app/ProgramState.h"
#include "core/DrawStore.h"

// Reads the count behind the shared information window, which stays up.
CounterReading ReadDrawCount(const GameRules& rules);

// Reads draw n into the game's DrawNumbers (zeros when the file did not
// open). Returns false when the file did not open.
bool ReadDrawFile(ProgramState& state, const GameRules& rules, int16_t n);
