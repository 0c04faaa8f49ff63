#pragma once
// Runs the real binary in the current directory and captures what it says.

#include <string>
#include <vector>

#include "core/GameRules.h"

struct CliResult {
  int code = -1;
  std::string out;
  std::string err;
};

// tizo with the arguments, fed standard input, with what `before` holds
// (environment assignments such as "XDG_DATA_HOME=/x", or a command such as
// "timeout 10") put before it.
CliResult RunTizoCommand(const std::vector<std::string>& arguments, const std::string& input = "",
                         const std::string& before = "");
// A store of the given draws: counter and draw files as the program writes them.
void WriteStore(const GameRules& rules, const std::vector<std::vector<int>>& draws);
// Every file of the current directory with its bytes.
std::string DirectorySnapshot();
