#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "app/MenuCommands.h"
#include "console/Keys.h"
#include "settings/Settings.h"
#include "support/TizoTest.h"

namespace {

using SettingsTest = TizoTest;

unsigned ModeOf(const std::string& name) {
  struct stat info {};
  stat(name.c_str(), &info);
  return info.st_mode & 07777;
}

size_t FilesInDirectory() {
  size_t count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(".")) ++count;
  return count;
}

TEST_F(SettingsTest, LoadTakesTheFirstThreeLinesAndMissingOnesAreEmpty) {
  struct LoadCase {
    const char* name;
    std::string bytes;
    const char* user;
    const char* onOff;
    const char* password;
  };
  const LoadCase cases[] = {
      {"three lines", "Ana Anic\r\non\r\nTajna\r\n", "Ana Anic", "on", "Tajna"},
      {"one line without end", "Ana", "Ana", "", ""},
      {"empty file", "", "", "", ""},
      {"lines after the third", "a\r\nb\r\nc\r\nd\r\ne\r\n", "a", "b", "c"},
      {"blanks kept", " a \r\noff\r\n  \r\n", " a ", "off", "  "},
      {"Ctrl-Z ends the file", "a\r\n\x1Aoff\r\n", "a", "", ""},
  };
  for (const LoadCase& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile("tizo.ini", c.bytes);
    LoadSettings(state);
    EXPECT_EQ(state.UserName, c.user);
    EXPECT_EQ(state.PasswordSwitch, c.onOff);
    EXPECT_EQ(state.StoredPassword, c.password);
  }
}

// The file holds the password in the clear: only its owner may read it,
// also when an older file was readable by everyone.
TEST_F(SettingsTest, SaveWritesThreeLinesOwnerOnlyAndLeavesNoTemporaryFile) {
  state.UserName = "Ana";
  state.PasswordSwitch = "on";
  state.StoredPassword = "Tajna";
  SaveSettings(state);
  EXPECT_EQ(ReadFile("tizo.ini"), "Ana\r\non\r\nTajna\r\n");
  EXPECT_EQ(ModeOf("tizo.ini"), 0600u);

  WriteFile("TIZO.INI", "old\r\noff\r\n\r\n");
  std::filesystem::remove("tizo.ini");
  chmod("TIZO.INI", 0644);
  state.UserName = "";
  SaveSettings(state);
  EXPECT_EQ(ReadFile("TIZO.INI"), "\r\non\r\nTajna\r\n");
  EXPECT_EQ(ModeOf("TIZO.INI"), 0600u);
  EXPECT_EQ(FilesInDirectory(), 1u);
}

class EditUserNameTest : public TizoTest {
 protected:
  void SetUp() override {
    TizoTest::SetUp();
    state.PasswordSwitch = "on";
    state.StoredPassword = "Tajna";
    state.UserName = "Staro Ime";
  }
};

TEST_F(EditUserNameTest, DrawsItsWindowWithAnEmptyFieldAndStoresTheName) {
  terminal.recordScreens = true;
  terminal.Type("Ana Anic\r");
  EXPECT_EQ(Run([this] { EditUserName(state); }), std::nullopt);
  const ScreenBuffer& first = terminal.screensAtKeyReads.at(0);
  const std::string edge(13, '\xCD');
  EXPECT_EQ(RowText(first, 15, 21, 40), "\xC9" + edge + "\x10 Korisnik \x11" + edge + "\xBB");
  EXPECT_EQ(RowText(first, 16, 21, 40), "\xBA Ime:" + std::string(33, ' ') + "\xBA");
  EXPECT_EQ(At(first, 23, 16).attr, 0x1F);  // white on blue (9 shows as 1)
  EXPECT_EQ(RowText(16, 28, 9), "Ana Anic ");
  EXPECT_EQ(state.UserName, "Ana Anic");
  EXPECT_EQ(ReadFile("tizo.ini"), "Ana Anic\r\non\r\nTajna\r\n");
  EXPECT_EQ(ModeOf("tizo.ini"), 0600u);
}

TEST_F(EditUserNameTest, StoresExactlyWhatTheFieldTook) {
  struct NameCase {
    const char* name;
    std::string keys;
    std::string stored;
  };
  const NameCase cases[] = {
      {"empty Enter", "\r", ""},
      {"31 taken, the 32nd ignored", std::string(32, 'x') + "\r", std::string(31, 'x')},
      {"after Esc only the new text",
       "Marko\x1B"
       "Ivo\r",
       "Ivo"},
      {"Up and F1 add their scan codes", std::string("A\0H\0;\r", 6), "AH;"},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.name);
    terminal.Type(c.keys);
    EXPECT_EQ(Run([this] { EditUserName(state); }), std::nullopt);
    EXPECT_EQ(state.UserName, c.stored);
    EXPECT_EQ(ReadFile("tizo.ini"), c.stored + "\r\non\r\nTajna\r\n");
  }
}

}  // namespace
