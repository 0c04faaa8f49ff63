#pragma once
// Every command the menus run. Each returns to the main loop's restart.

#include "core/GameRules.h"

void EnterNewDraw(const GameRules& rules);
void ListDraws(const GameRules& rules);
void DeleteAllDraws(const GameRules& rules);
void RunSpanStatistic(const GameRules& rules);
void RunMutualGaps(const GameRules& rules);
void RunCombinationTest(const GameRules& rules);
void EditUserName();
void EditPassword();
void ShowHelp();
void ShowAbout(const char* version);
void RunShell();

// Start-up steps.
void StartupFileCheck();
void StartupPassword();
