#pragma once
// Every command the menus run. Each returns to the main loop's restart.

#include "app/ProgramState.h"
#include "core/GameRules.h"

void EnterNewDraw(ProgramState& state, const GameRules& rules);
void ListDraws(ProgramState& state, const GameRules& rules);
void DeleteAllDraws(ProgramState& state, const GameRules& rules);
void RunSpanStatistic(ProgramState& state, const GameRules& rules);
void RunMutualGaps(ProgramState& state, const GameRules& rules);
void RunCombinationTest(ProgramState& state, const GameRules& rules);
void EditUserName(ProgramState& state);
void EditPassword(ProgramState& state);
void ShowHelp(ProgramState& state);
void ShowAbout(ProgramState& state, const char* version);
void RunShell(ProgramState& state);

// Start-up steps.
void StartupFileCheck(const Store& store);
void StartupPassword(ProgramState& state);
