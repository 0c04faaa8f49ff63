#pragma once
// The menu bar's five drop-down menus and one pass of the main loop's
// inner loop.

#include <string>

constexpr int kMenuRows = 20;
constexpr int kMenuColumns = 5;
// Indexed [item][menu], both 1-based; row 0 and column 0 are unused.
extern std::string MenuTable[kMenuRows + 1][kMenuColumns + 1];

void FillMenuTable();
void ClearMenuTable();
int MenuItemCount(int menu);
void DrawOpenMenu();

enum class PassResult { NextPass, Restart };
// Draws the open menu, waits for one key and acts on it.
PassResult RunMenuPass();
