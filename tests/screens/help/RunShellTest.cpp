#include <pwd.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/MenuCommands.h"
#include "console/Keys.h"
#include "settings/Settings.h"
#include "support/TizoTest.h"

namespace {

std::string LoginShellOfThisUser() {
  const passwd* entry = getpwuid(getuid());
  return entry != nullptr && entry->pw_shell != nullptr && *entry->pw_shell != '\0' ? entry->pw_shell : "/bin/sh";
}

std::string Trimmed(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

class RunShellTest : public TizoTest {
 protected:
  void SetUp() override {
    TizoTest::SetUp();
    WriteFreshInstallation();
  }
};

TEST_F(RunShellTest, RunsTheLoginShellWithItsMessageThenChecksTheFilesAgain) {
  SetTextColour(14);
  SetBackground(1);
  ScreenBuffer shownToTheShell;
  terminal.childProgram = [&](const std::string&) {
    shownToTheShell = terminal.presented;
    return 0;
  };
  EXPECT_EQ(Run([this] { RunShell(state); }), std::nullopt);
  ASSERT_EQ(terminal.childrenRun.size(), 1u);
  EXPECT_EQ(terminal.childrenRun[0], LoginShellOfThisUser());
  EXPECT_EQ(Trimmed(RowText(shownToTheShell, 1)), "Unesite EXIT za vracanje u program...");
  EXPECT_EQ(At(shownToTheShell, 1, 1).attr, 0x07);
  EXPECT_EQ(Trimmed(RowText(shownToTheShell, 2)), "");
  EXPECT_EQ(shownToTheShell.cursorRow, 2);
  EXPECT_EQ(shownToTheShell.cursorColumn, 1);
  EXPECT_EQ(Trimmed(RowText(1)), "Startanje programa Tizo v2.0...");
  EXPECT_EQ(Trimmed(RowText(12)), "   Provjera: OK");
}

TEST_F(RunShellTest, FilesDeletedInTheShellEndTheProgram) {
  struct ShellCase {
    const char* name;
    const char* deleted;
    int row;
    const char* message;
  };
  const ShellCase cases[] = {
      {"counter 7/39", "max7.col", 10, "   Greska u otvaranju datoteke MAX7.COL - greska 1 - prekid programa"},
      {"draw 1 of 6/45", "6col.1", 8, "   Greska u datoteci/datotekama Tiza 6/45 - prekid programa"},
      {"settings", "tizo.ini", 4, "   Greska u otvaranju datoteke TIZO.INI - greska 1 - prekid programa"},
  };
  for (const ShellCase& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFreshInstallation();
    WriteFile("max6.col", "1");
    WriteFile("6col.1", "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n");
    terminal.childProgram = [&c](const std::string&) {
      std::filesystem::remove(c.deleted);
      return 0;
    };
    EXPECT_EQ(Run([this] { RunShell(state); }), 1);
    EXPECT_EQ(Trimmed(RowText(c.row)), c.message);
  }
}

// The shell's result is not looked at, and the settings are not read again.
TEST_F(RunShellTest, FromTheMenuTheDesktopReturnsWithoutAnotherPassword) {
  WriteFile("tizo.ini", "Ana\r\non\r\nx\r\n");
  terminal.childProgram = [](const std::string&) {
    WriteFile("tizo.ini", "Drugi\r\non\r\ny\r\n");
    return -1;
  };
  terminal.recordScreens = true;
  terminal.Type("x\r");       // start-up password
  terminal.Press(kKeyEnter);  // Dos Shell
  terminal.Press(kKeyEsc);    // in the menu again
  EXPECT_EQ(RunProgram(), 0);
  EXPECT_EQ(terminal.childrenRun.size(), 1u);
  EXPECT_EQ(RowText(terminal.screensAtKeyReads.back(), 1, 1, 3), " \xF0 ");
  EXPECT_EQ(state.UserName, "Ana");
  EXPECT_EQ(state.StoredPassword, "x");
}

}  // namespace
