#include "settings/Settings.h"

#include <string>

#include "core/TextFile.h"

namespace {
constexpr unsigned kOwnerOnly = 0600;
}

void LoadSettings(ProgramState& state) {
  state.UserName.clear();
  state.PasswordSwitch.clear();
  state.StoredPassword.clear();
  if (!OpenForReading(SettingsFile)) return;
  state.UserName = ReadLine();
  state.PasswordSwitch = ReadLine();
  state.StoredPassword = ReadLine();
  CloseFile();
}

bool SaveSettings(const ProgramState& state) {
  const std::string content = state.UserName + "\r\n" + state.PasswordSwitch + "\r\n" + state.StoredPassword + "\r\n";
  return ReplaceFile(SettingsFile, content, kOwnerOnly);
}
