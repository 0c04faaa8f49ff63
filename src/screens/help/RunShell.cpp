#include <pwd.h>
#include <unistd.h>

#include "app/MenuCommands.h"
#include "console/Console.h"
#include "console/System.h"

namespace {

// The login shell from the password database; the environment is not read.
std::string LoginShell() {
  const passwd* entry = getpwuid(getuid());
  if (entry == nullptr || entry->pw_shell == nullptr || entry->pw_shell[0] == '\0') return "/bin/sh";
  return entry->pw_shell;
}

}  // namespace

// Whether the shell ran or not, the file check runs again: files deleted or
// damaged in the shell end the program before the menu returns.
void RunShell(ProgramState& state) {
  SetTextColour(7);
  SetBackground(0);
  ClearScreen();
  WriteText("Unesite EXIT za vracanje u program...");
  WriteLineEnd();
  RunProgram(LoginShell(), state.DataStore.Directory().Descriptor());
  StartupFileCheck(state.DataStore);
}
