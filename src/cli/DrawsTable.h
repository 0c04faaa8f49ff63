#pragma once
// The chosen draws as one table, for `list` and `export` in every format:
// draw, label, date, the numbers and the bonus number, an empty cell (JSON
// null) for what the store does not know.

#include "cli/DrawWindow.h"
#include "cli/TableOutput.h"
#include "core/GameRules.h"

struct DrawColumns {
  // A column a number headed as a history file's (n1, n2, ...), else one
  // `numbers` cell of them all.
  bool numbersApart = false;
  // The bonus column even for a game that draws none.
  bool alwaysBonus = false;
};

ResultTable DrawsTable(const GameRules& rules, const ChosenDraws& chosen, DrawColumns columns);

// A draw's or a ticket's numbers as one cell, its pools apart as `list`
// shows them.
NumberList NumbersCell(const GameRules& rules, const Draw& draw);
