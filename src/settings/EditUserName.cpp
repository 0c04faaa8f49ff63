#include "app/MenuCommands.h"
#include "app/ProgramState.h"
#include "app/WriteFailure.h"
#include "settings/Settings.h"
#include "ui/EntryField.h"
#include "ui/Window.h"

// The current name is not shown; Enter stores whatever was typed, even
// nothing.
void EditUserName() {
  DrawWindow(21, 15, 39, 2, 14, 9, "Korisnik");
  WriteAt(23, 16, "Ime:");
  const std::string previous = UserName;
  UserName = EntryField(28, 16, 31, 32, false, LastKey);
  // What the file does not hold is not kept as if it did.
  if (!SaveSettings()) {
    UserName = previous;
    ShowWriteFailure(SettingsFile);
  }
}
