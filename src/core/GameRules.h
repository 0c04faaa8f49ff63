#pragma once
// The constant record that tells the twin commands of the two games apart.

#include <cstdint>
#include <string>

struct GameRules {
  int16_t NumbersPerDraw;
  int16_t HighestNumber;
  const char* CounterFileName;
  const char* DrawFilePrefix;
  const char* ReadCountText;
  const char* UpdateCountText;
};

inline constexpr GameRules Game645{6, 45, "max6.col", "6col.", "Citanje broja kola iz dat. MAX6.COL...",
                                   "Up-date datoteke MAX6.COL..."};
inline constexpr GameRules Game739{7, 39, "max7.col", "7col.", "Citanje broja kola iz dat. MAX7.COL...",
                                   "Up-date datoteke MAX7.COL..."};

inline bool IsGame645(const GameRules& rules) { return rules.NumbersPerDraw == 6; }

// The game as the command line and the export name it: "6/45", "7/39".
inline std::string GameName(const GameRules& rules) { return IsGame645(rules) ? "6/45" : "7/39"; }
