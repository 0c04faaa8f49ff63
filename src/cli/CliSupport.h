#pragma once
// What the commands share: the game argument, fault lines, and how output
// looks on a terminal and elsewhere.

#include <string>

#include "core/GameRules.h"

constexpr int kExitSuccess = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

// "6/45", "645", "7/39" or "739"; nullptr for anything else.
const GameRules* GameFromName(const std::string& name);

// "tizo: where: reason" on standard error, every control character in it
// shown as an escape (see core/Printable.h): where and reason may hold a
// file's name or bytes.
void PrintFault(const std::string& where, const std::string& reason);
void PrintFault(const std::string& reason);

// Block characters for bars only where the locale can show them.
bool LocaleIsUtf8();
bool StandardErrorIsTerminal();
