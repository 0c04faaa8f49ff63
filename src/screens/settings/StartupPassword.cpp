#include "app/MenuCommands.h"
#include "app/ProgramState.h"
#include "console/Console.h"
#include "console/EntryField.h"
#include "console/Window.h"
#include "settings/Password.h"
#include "settings/Settings.h"

namespace {

char UpperAsciiLetter(char ch) { return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch; }

}  // namespace

bool PasswordMatches(std::string_view typed, std::string_view stored, int16_t& matchCount) {
  matchCount = 0;
  for (size_t i = 0; i < stored.size() && i < typed.size(); ++i) {
    if (UpperAsciiLetter(typed[i]) == UpperAsciiLetter(stored[i])) ++matchCount;
  }
  return stored.size() == typed.size() && static_cast<size_t>(matchCount) == stored.size();
}

// The test below runs whatever the switch says: with nothing typed it
// refuses exactly a non-empty stored password, so a file edited by hand to
// "off" with a password still cannot be started without knowing it.
void StartupPassword(ProgramState& state) {
  LoadSettings(state);
  if (state.PasswordSwitch == "on") {
    SetTextColour(7);
    SetBackground(0);
    DrawWindow(21, 12, 39, 2, 14, 9, "Sifra");
    WriteAt(23, 13, "Sifra:");
    state.TypedPassword = EntryField(30, 13, 29, 29, true, state.LastKey);
    PasswordMatches(state.TypedPassword, state.StoredPassword, state.MatchCount);
  }
  const size_t stored = state.StoredPassword.size();
  if (stored != state.TypedPassword.size() || stored != static_cast<size_t>(state.MatchCount)) {
    WriteAt(23, 13, "Nepostojeca sifra!                  ");
    EndProgram(1, ExitScreen::KeepMessage);
  }
}
