#pragma once
// The check of the data files that runs before the menu, after the shell
// escape and as `tizo check`: the settings file, each game's counter, and
// that every draw file the counter names can be opened. It stops at the
// first fault, or, for a report of every file, only at one of the settings
// or a counter.

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/Fault.h"
#include "core/GameRules.h"
#include "core/Layout.h"
#include "core/SettingsFile.h"
#include "core/Store.h"

enum class CheckedFiles { Settings, Counter, DrawFiles };

struct CheckStep {
  CheckedFiles what;
  const GameRules* game;  // nullptr for the settings
  std::optional<Fault> fault;
};

// The steps in the order they ran; only the last can hold a fault, but
// for every file's report, one step per draw file that cannot be opened.
struct FileCheckReport {
  std::vector<CheckStep> steps;
  bool Passed() const {
    return std::none_of(steps.begin(), steps.end(), [](const CheckStep& step) { return step.fault.has_value(); });
  }
};

enum class CheckScope { FirstFault, EveryDrawFile };

// The settings, then each game's counter and draw files: the screens' two
// games unless told others (a game the screens do not know and that has
// no files yet is sound and empty).
FileCheckReport CheckDataFiles(const Store& store, CheckScope scope = CheckScope::FirstFault,
                               std::span<const GameRules> games = ScreenGames());
FileCheckReport CheckDataFiles(const Store& store, CheckScope scope, const GameList& games);
