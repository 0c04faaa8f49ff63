#pragma once
// Every change of a game's draws. Each takes the write lock, reads the
// counter again under it and keeps the store valid at every moment: draw
// files are complete before a counter names them, and a counter is lowered
// before the files it no longer names are removed.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/DrawStore.h"

struct StoreChange {
  bool done = false;
  int16_t countBefore = 0;
  int16_t countAfter = 0;
  std::string error;  // why it was not done, when it was not
  std::vector<DrawRecord> removed;  // what a removal took back, lowest first
};

// Adds draws after the `counter.count` stored ones, with the write lock
// already held: draw files count+1 to count+M, flushed to disk together,
// then the counter, replaced atomically. progress, when set, is called
// after each draw file with the number written so far.
StoreChange AppendDrawsLocked(const GameRules& rules, const CounterReading& counter,
                              const std::vector<DrawNumberList>& draws,
                              const std::function<void(size_t)>& progress = {});

// Takes back the last `last` draws: the counter first, then their files.
StoreChange RemoveLastDraws(const GameRules& rules, int last);

// How many draw files from 1 on are sound, one after another.
int16_t LongestSoundRun(const GameRules& rules);
// A counter that is empty beside stored draws set to their longest sound
// run; any other counter is left as it is (done is false then).
StoreChange RepairBlankCounter(const GameRules& rules);

// The stored draws 1 to count, read under no lock; stops at the first one
// that is missing or unsound and names it.
struct StoredDraws {
  std::vector<DrawNumberList> draws;
  CounterReading counter{};
  std::string error;  // "" when every draw is sound
};
StoredDraws ReadStoredDraws(const GameRules& rules);
