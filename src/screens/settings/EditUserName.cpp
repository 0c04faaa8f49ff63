#include "app/MenuCommands.h"
#include "app/ProgramState.h"
#include "app/WriteFailure.h"
#include "console/EntryField.h"
#include "console/Window.h"
#include "settings/Settings.h"

// The current name is not shown; Enter stores whatever was typed, even
// nothing.
void EditUserName(ProgramState& state) {
  DrawWindow(21, 15, 39, 2, 14, 9, "Korisnik");
  WriteAt(23, 16, "Ime:");
  const std::string previous = state.UserName;
  state.UserName = EntryField(28, 16, 31, 32, false, state.LastKey);
  // What the file does not hold is not kept as if it did.
  if (!SaveSettings(state)) {
    state.UserName = previous;
    ShowWriteFailure(state, SettingsFile, state.DataStore.Directory().LastFileErrorNumber());
  }
}
