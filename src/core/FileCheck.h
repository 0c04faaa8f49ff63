#pragma once
// The check of the data files that runs before the menu, after the shell
// escape and as `tizo check`: the settings file, each game's counter, and
// that every draw file the counter names can be opened. It stops at the
// first fault.

#include <optional>
#include <string>
#include <vector>

#include "core/Fault.h"
#include "core/GameRules.h"

constexpr char SettingsFile[] = "tizo.ini";

constexpr int kMostSettingsLines = 5;
constexpr size_t kLongestUserName = 31;
constexpr size_t kLongestSwitch = 3;
constexpr size_t kLongestPassword = 20;

enum class CheckedFiles { Settings, Counter, DrawFiles };

struct CheckStep {
  CheckedFiles what;
  const GameRules* game;  // nullptr for the settings
  std::optional<Fault> fault;
};

// The steps in the order they ran; only the last can hold a fault.
struct FileCheckReport {
  std::vector<CheckStep> steps;
  bool Passed() const { return steps.empty() || !steps.back().fault; }
};

FileCheckReport CheckDataFiles();
