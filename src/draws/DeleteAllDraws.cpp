#include "app/MenuCommands.h"
#include "app/ProgramState.h"
#include "app/WriteFailure.h"
#include "core/DirectoryListing.h"
#include "core/StoreLock.h"
#include "core/TextFile.h"
#include "draws/DrawFiles.h"
#include "ui/Console.h"
#include "ui/Window.h"

namespace {

bool AskConfirmation(ProgramState& state) {
  DrawWindow(20, 10, 40, 2, 14, 1, "Upozorenje");
  WriteAt(21, 11, " Obrisati sva kola?! (D/N)");
  WriteLineEnd();
  // An extended key answers with its 0; its scan code stays for the next read.
  state.LastKey = ReadKey();
  return state.LastKey == 'D' || state.LastKey == 'd';
}

// Under the write lock; false when the counter could not be emptied, and
// then nothing is removed.
bool EraseDraws(const GameRules& rules) {
  StoreWriteLock lock;
  if (!lock.Held()) return true;  // a break: the program ends at its next step
  DirectoryListingScope listing;
  const CounterReading reading = ReadCounterFile(rules);
  if (!ReplaceFile(rules.CounterFileName, kEmptyCounterContent)) return false;
  for (int n = 1; n <= reading.count; ++n) EraseFile(DrawFileName(rules, static_cast<int16_t>(n)));
  return true;
}

}  // namespace

// The counter is emptied first, so a stop part way leaves at worst draw
// files above the count, which every reader ignores and later entries
// replace. A counter that is not a valid count names no files to remove.
void DeleteAllDraws(ProgramState& state, const GameRules& rules) {
  if (!AskConfirmation(state)) return;
  if (!EraseDraws(rules)) ShowWriteFailure(state, rules.CounterFileName);
}
