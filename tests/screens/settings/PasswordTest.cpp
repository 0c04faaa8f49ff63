#include <sys/stat.h>

#include <optional>
#include <string>

#include "app/MenuCommands.h"
#include "console/Keys.h"
#include "console/Window.h"
#include "settings/Password.h"
#include "settings/Settings.h"
#include "support/TizoTest.h"

namespace {

const char kRefusal[] = "Nepostojeca sifra!                  ";

std::string Ini(const std::string& name, const std::string& onOff, const std::string& password) {
  return name + "\r\n" + onOff + "\r\n" + password + "\r\n";
}

std::string Masked(size_t count) { return std::string(count, '\xFE'); }

std::optional<ProgramEnded> Ending(const std::function<void()>& body) {
  try {
    body();
  } catch (const ProgramEnded& ended) {
    return ended;
  }
  return std::nullopt;
}

TEST(PasswordMatchesTest, SameLengthAndEqualButForTheCaseOfAToZ) {
  struct MatchCase {
    const char* typed;
    const char* stored;
    bool matches;
    int count;
  };
  const MatchCase cases[] = {
      {"Tajna", "Tajna", true, 5},   {"tAJNA", "Tajna", true, 5},  {"", "", true, 0},
      {"x", "", false, 0},           {"", "abc", false, 0},        {"Tajn", "Tajna", false, 4},
      {"Tajnaa", "Tajna", false, 5}, {"Tajne", "Tajna", false, 4}, {"ab1", "AB2", false, 2},
      {"[", "{", false, 0},        // one case bit apart, but no letters
      {"\x84", "\x8E", false, 0},  // a and A with diaeresis: only a to z fold
      {"z9@", "Z9@", true, 3},
  };
  for (const MatchCase& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + " / " + c.stored);
    int16_t matchCount = -1;
    EXPECT_EQ(PasswordMatches(c.typed, c.stored, matchCount), c.matches);
    EXPECT_EQ(matchCount, c.count);
  }
}

using StartupPasswordTest = TizoTest;

TEST_F(StartupPasswordTest, AsksInAMaskedFieldWhenTheSwitchIsOn) {
  WriteFile("tizo.ini", Ini("Ana", "on", "Tajna"));
  terminal.recordScreens = true;
  terminal.Type("tAJNA\r");
  EXPECT_EQ(Ending([this] { StartupPassword(state); }), std::nullopt);
  const ScreenBuffer& first = terminal.screensAtKeyReads.at(0);
  EXPECT_EQ(RowText(first, 12, 21, 40),
            "\xC9" + std::string(15, '\xCD') + "\x10 Sifra \x11" + std::string(14, '\xCD') + "\xBB");
  EXPECT_EQ(RowText(first, 13, 22, 6), " Sifra");
  EXPECT_EQ(RowText(13, 30, 6), Masked(5) + " ");
  EXPECT_EQ(state.TypedPassword, "tAJNA");
  EXPECT_EQ(state.UserName, "Ana");
}

TEST_F(StartupPasswordTest, RefusesAWrongPasswordAndEndsWithCodeOne) {
  struct StartCase {
    const char* name;
    const char* onOff;
    const char* stored;
    std::string keys;
    bool refused;
  };
  const StartCase cases[] = {
      {"one character short", "on", "Tajna", "Tajn\r", true},
      {"one character more", "on", "Tajna", "Tajnaa\r", true},
      {"another character", "on", "Tajna", "Tajno\r", true},
      {"empty stored, empty typed", "on", "", "\r", false},
      {"empty stored, one typed", "on", "", "a\r", true},
      {"29 characters against 20", "on", "pppppppppppppppppppp", std::string(30, 'p') + "\r", true},
      {"off with a password asks nothing", "off", "Tajna", "", true},
      {"upper-case ON asks nothing", "ON", "", "", false},
      {"upper-case ON with a password", "ON", "Tajna", "", true},
  };
  for (const StartCase& c : cases) {
    SCOPED_TRACE(c.name);
    state = ProgramState{};
    SetTextColour(7);
    SetBackground(0);
    ClearScreen();
    WriteFile("tizo.ini", Ini("", c.onOff, c.stored));
    terminal.Type(c.keys);
    std::optional<ProgramEnded> ended = Ending([this] { StartupPassword(state); });
    EXPECT_EQ(terminal.KeysLeft(), 0u);
    if (!c.refused) {
      EXPECT_EQ(ended, std::nullopt);
      continue;
    }
    ASSERT_NE(ended, std::nullopt);
    EXPECT_EQ(ended->code, 1);
    EXPECT_EQ(ended->how, ExitScreen::KeepMessage);
    EXPECT_EQ(RowText(13, 23, 36), kRefusal);
  }
}

// Without a window the message lands in the check's grey on black.
TEST_F(StartupPasswordTest, OffWithAPasswordWritesTheMessageWithoutAWindow) {
  WriteFile("tizo.ini", Ini("", "off", "x"));
  WriteText("Provjeravanje");
  EXPECT_EQ(Ending([this] { StartupPassword(state); })->code, 1);
  EXPECT_EQ(RowText(12, 1, 80), std::string(80, ' '));
  EXPECT_EQ(RowText(13, 1, 60), std::string(22, ' ') + kRefusal + std::string(2, ' '));
  EXPECT_EQ(At(23, 13).attr, 0x07);
  EXPECT_EQ(RowText(1, 1, 13), "Provjeravanje");
}

class EditPasswordTest : public TizoTest {
 protected:
  void UseSettings(const char* onOff, const char* password) {
    state.UserName = "Ana";
    state.PasswordSwitch = onOff;
    state.StoredPassword = password;
    WriteFile("tizo.ini", Ini(state.UserName, onOff, password));
    chmod("tizo.ini", 0644);
  }

  static unsigned Mode() {
    struct stat info {};
    stat("tizo.ini", &info);
    return info.st_mode & 07777;
  }

  void Edit(const std::string& keys) {
    terminal.recordScreens = true;
    terminal.Type(keys);
    EXPECT_EQ(Run([this] { EditPassword(state); }), std::nullopt);
    EXPECT_EQ(terminal.KeysLeft(), 0u);
  }

  const ScreenBuffer& ScreenAtKey(size_t n) { return terminal.screensAtKeyReads.at(n); }
};

TEST_F(EditPasswordTest, SetsAPasswordWhileTheSwitchIsOff) {
  UseSettings("off", "");
  Edit("abc\r");
  EXPECT_EQ(RowText(ScreenAtKey(0), 15, 37, 9), "\x10 Sifra \x11");
  EXPECT_EQ(RowText(ScreenAtKey(0), 16, 22, 8), " Sifra: ");
  EXPECT_EQ(RowText(16, 30, 4), Masked(3) + " ");
  EXPECT_EQ(state.PasswordSwitch, "on");
  EXPECT_EQ(state.StoredPassword, "abc");
  EXPECT_EQ(ReadFile("tizo.ini"), Ini("Ana", "on", "abc"));
  EXPECT_EQ(Mode(), 0600u);
}

TEST_F(EditPasswordTest, TheSixteenthKeyIsIgnoredAndEmptyKeepsItOff) {
  UseSettings("off", "");
  Edit(std::string(16, 'q') + "\r");
  EXPECT_EQ(state.StoredPassword, std::string(15, 'q'));

  UseSettings("off", "");
  terminal.screensAtKeyReads.clear();
  Edit("\r");
  EXPECT_EQ(ReadFile("tizo.ini"), Ini("Ana", "off", ""));
  EXPECT_EQ(Mode(), 0600u);
}

TEST_F(EditPasswordTest, ChangesAfterTheOldPasswordInAnyLetterCase) {
  UseSettings("on", "abc");
  Edit("ABC\rnova\r");
  EXPECT_EQ(RowText(ScreenAtKey(0), 16, 22, 14), " Stara sifra: ");
  EXPECT_EQ(RowText(ScreenAtKey(3), 16, 36, 4), Masked(3) + " ");
  EXPECT_EQ(RowText(ScreenAtKey(4), 16, 22, 13), " Nova sifra: ");
  EXPECT_EQ(RowText(ScreenAtKey(4), 16, 35, 24), std::string(24, ' '));
  EXPECT_EQ(ReadFile("tizo.ini"), Ini("Ana", "on", "nova"));
  EXPECT_EQ(Mode(), 0600u);
}

TEST_F(EditPasswordTest, RemovesWithTheOldPasswordAndAnEmptyNewOne) {
  UseSettings("on", "abc");
  Edit("abc\r\r");
  EXPECT_EQ(state.PasswordSwitch, "off");
  EXPECT_EQ(state.StoredPassword, "");
  EXPECT_EQ(ReadFile("tizo.ini"), Ini("Ana", "off", ""));
}

TEST_F(EditPasswordTest, AWrongOldPasswordChangesNothing) {
  UseSettings("on", "abc");
  Edit("ab\r");
  EXPECT_EQ(RowText(16, 23, 36), kRefusal);
  EXPECT_EQ(terminal.waits.back(), 1000);
  EXPECT_EQ(state.StoredPassword, "abc");
  EXPECT_EQ(ReadFile("tizo.ini"), Ini("Ana", "on", "abc"));
  EXPECT_EQ(Mode(), 0644u);
}

TEST_F(EditPasswordTest, AnyOtherSwitchValueDoesNothing) {
  UseSettings("ON", "abc");
  WriteAt(23, 16, "untouched");
  Edit("");
  EXPECT_EQ(RowText(16, 23, 9), "untouched");
  EXPECT_EQ(ReadFile("tizo.ini"), Ini("Ana", "ON", "abc"));
}

}  // namespace
