#pragma once
// What the screens keep for the whole run, in one structure. The run owns it
// and hands it to every menu, command and window that reads or changes it;
// a new run starts from a value-initialised one.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/GameRules.h"
#include "core/Store.h"

constexpr int kMenuRows = 20;
constexpr int kMenuColumns = 5;

// One array per game of the table, each as long as the longest game needs.
template <typename Value, size_t kLength>
struct PerGame {
  std::array<std::array<Value, kLength>, kScreenGameCount> games{};

  Value* For(const GameRules& rules) { return games[GameIndex(rules)].data(); }
  const Value* For(const GameRules& rules) const { return games[GameIndex(rules)].data(); }
};

struct ProgramState {
  // The data directory's store: every screen reads and changes the draws
  // through this one.
  Store DataStore;

  // The code that the last key read returned; the menu loop and every input
  // loop store into it.
  uint8_t LastKey = 0;
  // The open menu, 1 to 5, and its highlighted item.
  int16_t CurrentMenu = 0;
  int16_t CurrentItem = 0;
  // Indexed [item][menu], both 1-based; row 0 and column 0 are unused.
  std::string MenuTable[kMenuRows + 1][kMenuColumns + 1];

  // The settings file's three values (settings/Settings.h).
  std::string UserName;
  std::string PasswordSwitch;
  std::string StoredPassword;
  // What the start-up password entry produced, empty until one was typed,
  // and how many of its positions matched the stored password.
  std::string TypedPassword;
  int16_t MatchCount = 0;

  // The numbers of one draw in memory, positions 1 to NumbersPerDraw
  // (position 0 unused).
  PerGame<int16_t, kMostNumbersPerDraw + 1> DrawNumbers;
  // The count table shared by the span and the mutual-gap statistic, cells 1
  // to HighestNumber (cell 0 unused). A cell may reach the largest count
  // times the gaps of one draw (32767 x 6), so it is 32 bits wide.
  PerGame<int32_t, kMostHighestNumber + 1> DifferenceCounts;
};
