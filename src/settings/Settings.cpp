#include "settings/Settings.h"

#include "core/TextFile.h"
#include "settings/Password.h"

std::string UserName;
std::string PasswordSwitch;
std::string StoredPassword;

namespace {
constexpr unsigned kOwnerOnly = 0600;
}

void LoadSettings() {
  UserName.clear();
  PasswordSwitch.clear();
  StoredPassword.clear();
  if (!OpenForReading(SettingsFile)) return;
  UserName = ReadLine();
  PasswordSwitch = ReadLine();
  StoredPassword = ReadLine();
  CloseFile();
}

bool SaveSettings() {
  return ReplaceFile(SettingsFile, UserName + "\r\n" + PasswordSwitch + "\r\n" + StoredPassword + "\r\n", kOwnerOnly);
}

void ResetSettings() {
  UserName.clear();
  PasswordSwitch.clear();
  StoredPassword.clear();
  TypedPassword.clear();
  MatchCount = 0;
}
