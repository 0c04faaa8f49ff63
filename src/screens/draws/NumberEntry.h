#pragma once
// Typing the numbers of one draw or combination, shared by the draw entry
// and the combination test.

#include <cstdint>

#include "app/ProgramState.h"
#include "core/GameRules.h"

// Asks positions 1 to NumbersPerDraw, position p on row p + rowOffset, each
// until it holds a number from 1 to HighestNumber not given at an earlier
// position. A rejected number is simply asked again, without a message.
void AskDrawNumbers(ProgramState& state, const GameRules& rules, int16_t* numbers, int rowOffset);
