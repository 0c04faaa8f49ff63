#include "app/MenuCommands.h"
#include "app/ProgramState.h"
#include "console/Console.h"
#include "console/Keys.h"
#include "console/Window.h"
#include "core/Counting.h"
#include "draws/DrawFiles.h"
#include "draws/NumberEntry.h"

namespace {

// The label of a draw with h hits is kHitLabels[h - 3].
constexpr const char* kHitLabels[] = {
    "  Trica    : ", "  Cetvrtica: ", "  Petica   : ", "  Sestica  : ", "  Sedmica  : "};

void ShowResults(ProgramState& state, const GameRules& rules, int16_t drawCount, const HitTallies& tallies) {
  DrawWindow(20, 8, 40, 8, 14, 1, "Rezultati");
  WriteAt(21, 9, "Testirano ");
  WriteNumber(drawCount);
  WriteText(" kola");
  for (int k = 0; k < HitClassCount(rules); ++k) {
    WriteAt(21, static_cast<uint8_t>(10 + k), kHitLabels[rules.LowestCountedHits - 3 + k]);
    WriteNumber(tallies[static_cast<size_t>(k)]);
  }
  WriteAt(21, 15, "<ENTER>");
  do {
    state.LastKey = ReadKey();
  } while (state.LastKey != kKeyEnter);
}

}  // namespace

void RunCombinationTest(ProgramState& state, const GameRules& rules) {
  const int16_t drawCount = ReadDrawCount(state, rules).count;
  DrawWindow(10, 5, 60, 13, 14, 1, "Unos");
  WriteAt(11, 6, "Unesite brojeve:");
  int16_t* typed = state.DrawNumbers.For(rules);
  AskDrawNumbers(state, rules, typed, 6);
  const HitTallies tallies = CountCombinationHits(state.DataStore, rules, DrawOf(rules, typed), drawCount);
  ShowResults(state, rules, drawCount, tallies);
}
