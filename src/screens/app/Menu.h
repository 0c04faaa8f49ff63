#pragma once
// The menu bar's five drop-down menus and one pass of the main loop's
// inner loop.

#include "app/ProgramState.h"

void FillMenuTable(ProgramState& state);
int MenuItemCount(const ProgramState& state, int menu);
void DrawOpenMenu(const ProgramState& state);

enum class PassResult { NextPass, Restart };
// Draws the open menu, waits for one key and acts on it.
PassResult RunMenuPass(ProgramState& state);
