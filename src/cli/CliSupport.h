#pragma once
// What the commands share: the game option, faults in words, and how
// output looks on a terminal and elsewhere.

#include <string>

#include <CLI/CLI.hpp>

#include "core/Fault.h"
#include "core/GameRules.h"
#include "core/Published.h"

constexpr int kExitSuccess = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;
// The store was changed as asked, but the report of it could not be
// written: running the command again would change it a second time.
constexpr int kExitUnreported = 3;

// A whole decimal number from lowest to highest, as a transform (it
// rewrites 010 as 10 for the parser); the refusal names the value and, in
// words, what is allowed: "0 is not a number of draws from 1 to 32767".
CLI::Validator WholeNumber(long lowest, long highest, const std::string& what);
// "table, csv, json".
std::string OneOfText(const std::vector<std::string>& choices);
// One of the choices, refused as "xml is not one of table, csv, json".
CLI::Validator OneOf(const std::vector<std::string>& choices, const std::string& what = "");

// --game, required; the value is one of the table of games' names.
CLI::Option* AddGameOption(CLI::App& command, std::string& game);
// The game that a checked --game value names.
const GameRules& GameOf(const std::string& name);
// --last N: only the latest N draws, unless help says otherwise.
CLI::Option* AddLastOption(CLI::App& command, int& last, const std::string& help = "");

// "file:line: reason" in English.
std::string Describe(const Fault& fault);

// K different numbers from 1 to H, or a UsageError that says so: "a 6/45
// draw is 6 different numbers from 1 to 45; 46 is out of range".
void CheckNumbers(const GameRules& rules, const std::vector<int>& numbers, const std::string& what);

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
void PrintFault(const Fault& fault);

// Today in the local time zone, which a draw's date is not after.
CalendarDate Today();

// "path" relative to the directory the user started in.
std::string Absolute(const std::string& path, const std::string& base);

// Block characters for bars only where the locale can show them.
bool LocaleIsUtf8();
bool StandardErrorIsTerminal();
// Bars are for a person at a terminal; a pipe or a file gets plain text.
bool StandardOutputIsTerminal();
