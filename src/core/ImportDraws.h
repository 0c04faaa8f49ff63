#pragma once
// Adding a history file's draws to the store, all or nothing.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "core/DrawStore.h"

struct ImportOutcome {
  bool ok = false;
  size_t added = 0;
  int stored = 0;     // draws in the store afterwards (as it would be, for a dry run)
  int faultLine = 0;  // the file's line the fault is about, 0 for none
  std::string fault;  // why nothing was written
};

// fileDraws, oldest first, with their source lines. Under the write lock:
// an empty store takes every draw; a store whose draws 1 to N the file
// begins with takes the draws after them (so importing the same file
// twice adds nothing); any other store refuses unless append is set, which
// adds all of the file's draws after the stored ones.
ImportOutcome ImportDraws(const GameRules& rules, const std::vector<DrawNumberList>& fileDraws,
                          const std::vector<int>& fileLines, bool append, bool dryRun,
                          const std::function<void(size_t, size_t)>& progress = {});
