#include "app/MenuCommands.h"
#include "app/ProgramState.h"
#include "app/WriteFailure.h"
#include "settings/Password.h"
#include "settings/Settings.h"
#include "ui/Console.h"
#include "ui/EntryField.h"
#include "ui/Window.h"

namespace {

// Long enough to read the refusal before the desktop is drawn over it.
constexpr int kRefusalShownMilliseconds = 1000;

void DrawPasswordWindow(const char* label) {
  DrawWindow(21, 15, 39, 2, 14, 9, "Sifra");
  WriteAt(23, 16, label);
}

// An empty new password switches the password off.
// A password the file does not hold is not kept in memory as if it did.
void StoreNewPassword(const std::string& password) {
  const std::string previousSwitch = PasswordSwitch;
  const std::string previousPassword = StoredPassword;
  PasswordSwitch = password.empty() ? "off" : "on";
  StoredPassword = password;
  if (!SaveSettings()) {
    PasswordSwitch = previousSwitch;
    StoredPassword = previousPassword;
    ShowWriteFailure(SettingsFile);
  }
}

void ChangeOrRemovePassword() {
  DrawPasswordWindow("Stara sifra:");
  if (!PasswordMatches(EntryField(36, 16, 15, 24, true, LastKey), StoredPassword)) {
    WriteAt(23, 16, "Nepostojeca sifra!                  ");
    WaitMilliseconds(kRefusalShownMilliseconds);
    return;
  }
  DrawPasswordWindow("Nova sifra:");
  StoreNewPassword(EntryField(35, 16, 15, 15, true, LastKey));
}

void SetPassword() {
  DrawPasswordWindow("Sifra:");
  StoreNewPassword(EntryField(30, 16, 15, 29, true, LastKey));
}

}  // namespace

// Acts only on the exact switch values the program itself writes.
void EditPassword() {
  if (PasswordSwitch == "on") {
    ChangeOrRemovePassword();
  } else if (PasswordSwitch == "off") {
    SetPassword();
  }
}
