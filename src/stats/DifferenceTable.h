#pragma once
// The count table shared by the span and the mutual-gap statistic, and its
// paged display in the result window.

#include <cstdint>
#include <string>

#include "core/Counting.h"
#include "core/GameRules.h"

// One table per game, cells 1 to HighestNumber (cell 0 unused). A cell may
// reach the largest count times the gaps of one draw (32767 x 6), so it is
// 32 bits wide.
int32_t* DifferenceCounts(const GameRules& rules);
void ClearDifferenceCounts(const GameRules& rules);
void SetDifferenceCounts(const GameRules& rules, const CountTable& counts);

// The steps both statistics share before counting: clears the table, reads
// the count, shows the reading windows and the result window with its count
// line. Returns the number of draws to read; when there are none the closing
// prompt has been shown and answered already.
int16_t StartDifferenceStatistic(const GameRules& rules, const std::string& title);

// Lists the values 1 to HighestNumber - 1 with their counts and their share
// of the drawCount draws, nine on the first page and ten on each later one,
// with a key wait after each page.
void ShowDifferenceTable(const GameRules& rules, const std::string& title, int16_t drawCount);
