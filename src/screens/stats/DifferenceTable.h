#pragma once
// The count table shared by the span and the mutual-gap statistic (the
// game's DifferenceCounts), and its paged display in the result window.

#include <cstdint>
#include <string>

#include "app/ProgramState.h"
#include "core/Counting.h"
#include "core/GameRules.h"

void ClearDifferenceCounts(ProgramState& state, const GameRules& rules);
void SetDifferenceCounts(ProgramState& state, const GameRules& rules, const CountTable& counts);

// The steps both statistics share before counting: clears the table, reads
// the count, shows the reading windows and the result window with its count
// line. Returns the number of draws to read; when there are none the closing
// prompt has been shown and answered already.
int16_t StartDifferenceStatistic(ProgramState& state, const GameRules& rules, const std::string& title);

// Lists the values 1 to HighestNumber - 1 with their counts and their share
// of the drawCount draws, nine on the first page and ten on each later one,
// with a key wait after each page.
void ShowDifferenceTable(ProgramState& state, const GameRules& rules, const std::string& title, int16_t drawCount);
