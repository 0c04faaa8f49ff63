#pragma once
// The screens' words for each of their games, in the order of the table
// of games (the screens' games lead it).

#include <array>

#include "core/GameRules.h"

struct GameTexts {
  const char* ReadCountText;     // behind the information window while the counter is read
  const char* UpdateCountText;   // while a new draw is entered
  const char* EntryCountLabel;   // before the stored count in the entry window
  const char* SpanTitle;         // the span statistic's window
  const char* CounterCheckLine;  // the start-up check's step for the counter
  const char* CounterMissing;    // ... its numbered faults
  const char* CounterInvalid;
  const char* DrawsCheckLine;  // the step for the draw files
  const char* DrawMissing;
};

inline constexpr std::array<GameTexts, kScreenGameCount> kGameTexts{{
    {"Citanje broja kola iz dat. MAX6.COL...", "Up-date datoteke MAX6.COL...", "Dosada uneseno ", "Razlike 6-1",
     "Provjeravanje datoteke MAX6.COL...", "   Greska u otvaranju datoteke MAX6.COL - greska 1 - prekid programa",
     "   Greska u datoteci MAX6.COL - greska 2 - prekid programa", "Provjeravanje datoteka s kolima tiza 6/45...",
     "   Greska u datoteci/datotekama Tiza 6/45 - prekid programa"},
    {"Citanje broja kola iz dat. MAX7.COL...", "Up-date datoteke MAX7.COL...", "Dosada uneseno: ", "Razlike 7-1",
     "Provjeravanje datoteke MAX7.COL...", "   Greska u otvaranju datoteke MAX7.COL - greska 1 - prekid programa",
     "   Greska u datoteci MAX7.COL - greska 2 - prekid programa", "Provjeravanje datoteka s kolima tiza 7/39...",
     "   Greska u datoteci/datotekama Tiza 7/39  - prekid programa"},
}};

inline const GameTexts& TextsOf(const GameRules& rules) { return kGameTexts.at(GameIndex(rules)); }
