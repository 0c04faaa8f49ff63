#include "app/MenuCommands.h"
#include "app/ProgramState.h"
#include "app/WriteFailure.h"
#include "console/Console.h"
#include "console/EntryField.h"
#include "console/Window.h"
#include "settings/Password.h"
#include "settings/Settings.h"

namespace {

// Long enough to read the refusal before the desktop is drawn over it.
constexpr int kRefusalShownMilliseconds = 1000;

void DrawPasswordWindow(const char* label) {
  DrawWindow(21, 15, 39, 2, 14, 9, "Sifra");
  WriteAt(23, 16, label);
}

// An empty new password switches the password off.
// A password the file does not hold is not kept in memory as if it did.
void StoreNewPassword(ProgramState& state, const std::string& password) {
  const std::string previousSwitch = state.PasswordSwitch;
  const std::string previousPassword = state.StoredPassword;
  state.PasswordSwitch = password.empty() ? "off" : "on";
  state.StoredPassword = password;
  if (!SaveSettings(state)) {
    state.PasswordSwitch = previousSwitch;
    state.StoredPassword = previousPassword;
    ShowWriteFailure(state, SettingsFile, state.DataStore.Directory().LastFileErrorNumber());
  }
}

void ChangeOrRemovePassword(ProgramState& state) {
  DrawPasswordWindow("Stara sifra:");
  if (!PasswordMatches(EntryField(36, 16, 15, 24, true, state.LastKey), state.StoredPassword, state.MatchCount)) {
    WriteAt(23, 16, "Nepostojeca sifra!                  ");
    WaitMilliseconds(kRefusalShownMilliseconds);
    return;
  }
  DrawPasswordWindow("Nova sifra:");
  StoreNewPassword(state, EntryField(35, 16, 15, 15, true, state.LastKey));
}

void SetPassword(ProgramState& state) {
  DrawPasswordWindow("Sifra:");
  StoreNewPassword(state, EntryField(30, 16, 15, 29, true, state.LastKey));
}

}  // namespace

// Acts only on the exact switch values the program itself writes.
void EditPassword(ProgramState& state) {
  if (state.PasswordSwitch == "on") {
    ChangeOrRemovePassword(state);
  } else if (state.PasswordSwitch == "off") {
    SetPassword(state);
  }
}
