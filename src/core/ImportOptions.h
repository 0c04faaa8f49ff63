#pragma once
// The choices a user makes for reading a history: which fields hold what,
// and the order of a file without dates.

#include <string>
#include <vector>

#include "core/GameRules.h"

struct ImportOptions {
  // 1-based fields of the numbers (--numbers); empty = decide automatically
  // (a header naming n1..nK chooses those). Not used for JSON.
  std::vector<int> columns;
  // 1-based fields of the date, the bonus number and the label; 0 lets the
  // header decide.
  int dateColumn = 0;
  int bonusColumn = 0;
  int labelColumn = 0;
  // The file lists the newest draw first. Only for files without a date on
  // every line: dates decide the order on their own. Not used for JSON,
  // whose array is in the order of the store.
  bool reverse = false;
};

// Why no line could be read with these options for the game: a --numbers
// list of another length, a field with two roles, a bonus column for a
// game that draws no bonus number; "" when they can.
std::string OptionsFault(const ImportOptions& options, const GameRules& rules);
