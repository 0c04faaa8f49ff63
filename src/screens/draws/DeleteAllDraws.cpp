#include "app/MenuCommands.h"
#include "app/ProgramState.h"
#include "app/StoreWait.h"
#include "app/WriteFailure.h"
#include "console/Console.h"
#include "console/Window.h"
#include "core/Store.h"

namespace {

bool AskConfirmation(ProgramState& state) {
  DrawWindow(20, 10, 40, 2, 14, 1, "Upozorenje");
  WriteAt(21, 11, " Obrisati sva kola?! (D/N)");
  WriteLineEnd();
  // An extended key answers with its 0; its scan code stays for the next read.
  state.LastKey = ReadKey();
  return state.LastKey == 'D' || state.LastKey == 'd';
}

}  // namespace

// The counter is emptied first, so a stop part way leaves at worst draw
// files above the count, which every reader ignores and later entries
// replace. A counter that is not a valid count names no files to remove.
void DeleteAllDraws(ProgramState& state, const GameRules& rules) {
  if (!AskConfirmation(state)) return;
  Store& store = state.DataStore;
  store.SetLockWaiter(ScreenLockWaiter(state));
  const std::optional<Fault> fault = store.EraseAll(rules);
  ShowStoreFailure(state, rules, fault);
}
