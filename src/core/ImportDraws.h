#pragma once
// Adding a history file's draws to the store, all or nothing.

#include <cstddef>
#include <functional>
#include <optional>
#include <span>

#include "core/Fault.h"
#include "core/HistoryImport.h"
#include "core/Store.h"

struct ImportOutcome {
  size_t added = 0;
  int storedBefore = 0;
  int stored = 0;  // draws in the store afterwards (as it would be, for a dry run)
  // Stored draws that had no date, label or bonus number and got the
  // file's, and which of the three were added.
  size_t completed = 0;
  bool datesAdded = false, labelsAdded = false, bonusesAdded = false;
  // Why nothing was written. For a stored draw that the file does not
  // begin with, Fault::line is the file's line and detail says which.
  std::optional<Fault> fault;
};

// fileDraws oldest first. Under the write lock: an empty store takes every
// draw; a store whose draws 1 to N the file begins with takes the draws
// after them (so importing the same file twice adds nothing), and the
// file's date, label and bonus number where a stored draw has none (a
// known one that differs is refused like differing numbers); any other
// store refuses unless append is set, which adds all of the file's draws
// after the stored ones.
ImportOutcome ImportDraws(Store& store, const GameRules& rules, std::span<const ParsedDraw> fileDraws, bool append,
                          bool dryRun, const std::function<void(size_t, size_t)>& progress = {});
