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

// Every number typed on the command line is decimal, leading zeros and
// all: the option parser alone reads 010 as 8 and 0x10 as 16. Rewrites
// value as plain decimal ("+007" becomes "7") for the parser; returns a
// message when it is no decimal number, else "".
std::string MakeDecimal(std::string& value);

// "tizo: where: reason" on standard error, every control character in it
// shown as an escape (see core/Printable.h): where and reason may hold a
// file's name or bytes.
void PrintFault(const std::string& where, const std::string& reason);
void PrintFault(const std::string& reason);

// Block characters for bars only where the locale can show them.
bool LocaleIsUtf8();
bool StandardErrorIsTerminal();
