#include "settings/Settings.h"

#include <string>
#include <utility>

#include "core/SettingsFile.h"

void LoadSettings(ProgramState& state) {
  state.UserName.clear();
  state.PasswordSwitch.clear();
  state.StoredPassword.clear();
  StoredSettings stored = ReadSettingsFile(state.DataStore.Directory()).settings;
  state.UserName = std::move(stored.userName);
  state.PasswordSwitch = std::move(stored.passwordSwitch);
  state.StoredPassword = std::move(stored.password);
}

bool SaveSettings(const ProgramState& state) {
  return WriteSettingsFile(state.DataStore.Directory(), {state.UserName, state.PasswordSwitch, state.StoredPassword});
}
