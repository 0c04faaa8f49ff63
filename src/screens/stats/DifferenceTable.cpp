#include "stats/DifferenceTable.h"

#include <algorithm>
#include <array>

#include "console/Console.h"
#include "console/Window.h"
#include "draws/DrawFiles.h"

namespace {

constexpr int kFirstPageRow = 7;
constexpr int kLaterPageRow = 6;
constexpr int kFullPageRow = 16;

void DrawResultWindow(const std::string& title) { DrawWindow(10, 5, 60, 13, 14, 1, title); }

void WriteCountLine(int16_t drawCount) {
  WriteAt(12, 6, "Dosada uneseno: ");
  WriteNumber(drawCount);
  WriteText(" kola");
}

void WaitAtPrompt(ProgramState& state) {
  WriteAt(12, 17, "Pritisnite bilo koju tipku za nastavak...");
  state.LastKey = ReadKey();
}

void WriteTableLine(const ProgramState& state, const GameRules& rules, int value, int row, int16_t drawCount) {
  int32_t count = state.DifferenceCounts.For(rules)[value];
  PlaceCursor(14, row);
  WriteNumber(value);
  WriteText(" brojeva: ");
  WriteNumber(count);
  WriteText(" puta - ");
  WriteNumber(Percentage(count, drawCount));
  WriteText("%");
}

}  // namespace

void ClearDifferenceCounts(ProgramState& state, const GameRules& rules) {
  std::fill_n(state.DifferenceCounts.For(rules), rules.HighestNumber + 1, 0);
}

void SetDifferenceCounts(ProgramState& state, const GameRules& rules, const CountTable& counts) {
  std::copy_n(counts.begin(), rules.HighestNumber + 1, state.DifferenceCounts.For(rules));
}

int16_t StartDifferenceStatistic(ProgramState& state, const GameRules& rules, const std::string& title) {
  ClearDifferenceCounts(state, rules);
  const int16_t drawCount = ReadDrawCount(state, rules).count;
  DrawWindow(21, 11, 40, 2, 14, 1, "Informacije");
  WriteAt(22, 12, "Pregledavanje brojeva");
  DrawResultWindow(title);
  WriteCountLine(drawCount);
  if (drawCount <= 0) WaitAtPrompt(state);
  return std::max<int16_t>(drawCount, 0);
}

void ShowDifferenceTable(ProgramState& state, const GameRules& rules, const std::string& title, int16_t drawCount) {
  DrawResultWindow(title);
  WriteCountLine(drawCount);
  int row = kFirstPageRow;
  for (int value = 1; value < rules.HighestNumber; ++value) {
    WriteTableLine(state, rules, value, row, drawCount);
    if (++row == kFullPageRow) {
      WaitAtPrompt(state);
      DrawResultWindow(title);
      row = kLaterPageRow;
    }
  }
  WaitAtPrompt(state);
}
