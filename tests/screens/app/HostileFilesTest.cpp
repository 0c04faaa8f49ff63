// Hostile data files: for each file of the store, one table of damaged
// contents and what the program must do with them: the start-up check's
// message, or a sound screen in every command that reads the file.

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "app/MenuCommands.h"
#include "app/ProgramState.h"
#include "console/Keys.h"
#include "console/Window.h"
#include "support/TizoTest.h"

namespace {

struct HostileCase {
  const char* name;
  std::string content;             // kDirectory: a directory in its place
  const char* fileName = nullptr;  // another name than the usual one
};

const std::string kDirectory = "<directory>";

std::string AllBytes() {
  std::string bytes;
  for (int b = 0; b < 256; ++b) bytes.push_back(static_cast<char>(b));
  return bytes;
}

void Place(const std::string& usualName, const HostileCase& c) {
  std::string name = c.fileName != nullptr ? c.fileName : usualName;
  std::filesystem::remove(usualName);
  if (c.content == kDirectory) {
    std::filesystem::create_directory(name);
  } else {
    TizoTest::WriteFile(name, c.content);
  }
}

class HostileFilesTest : public TizoTest {
 protected:
  void SetUp() override {
    TizoTest::SetUp();
    WriteFreshInstallation();
  }

  // The start-up check's last line, or "menu" when the program reached it.
  std::string StartOutcome() {
    terminal.DropKeys();
    terminal.Press(kKeyEsc);
    int code = RunProgram();
    if (code == 0) return "menu";
    // A message that ended its line stands above the cursor.
    const ScreenBuffer& screen = ConsoleScreen();
    std::string line = RowText(screen.cursorColumn == 1 ? screen.cursorRow - 1 : screen.cursorRow);
    line.erase(line.find_last_not_of(' ') + 1);
    if (line.rfind("   Greska", 0) != 0) line.erase(0, line.find_first_not_of(' '));
    return std::to_string(code) + ":" + line;
  }

  // Each case in place of one file of a fresh installation, then a start.
  template <size_t N>
  void ExpectStartOutcomes(const std::string& usualName, const std::pair<HostileCase, std::string> (&cases)[N]) {
    for (const auto& [c, expected] : cases) {
      WriteFreshInstallation();
      Place(usualName, c);
      EXPECT_EQ(StartOutcome(), expected) << c.name;
      std::filesystem::remove_all(c.fileName != nullptr ? c.fileName : usualName);
    }
  }
};

TEST_F(HostileFilesTest, SettingsFile) {
  const std::pair<HostileCase, std::string> cases[] = {
      {{"empty", ""}, "menu"},
      {{"blanks and line ends", "   \r\n\r\n"}, "menu"},
      {{"line feeds alone", "ime\noff\n\n"}, "menu"},
      {{"carriage returns alone", "ime\roff\r\r"}, "menu"},
      {{"Ctrl-Z in the middle", "ime\r\n\x1Ajunk\r\n"}, "menu"},
      {{"100 KB line", std::string(100000, 'x') + "\r\noff\r\n\r\n"},
       "1:   Greska u datoteci TIZO.INI - greska 3 - prekid programa"},
      {{"binary bytes with NUL", AllBytes()}, "1:Nepostojeca sifra!"},
      {{"too many lines", "a\r\noff\r\n\r\n\r\n\r\n\r\n"},
       "1:   Greska u datoteci TIZO.INI - greska 2 - prekid programa"},
      {{"too few lines", "ime\r\n"}, "menu"},
      {{"a directory", kDirectory}, "1:   Greska u otvaranju datoteke TIZO.INI - greska 1 - prekid programa"},
      {{"name in capitals", "\r\noff\r\n\r\n", "TIZO.INI"}, "menu"},
  };
  ExpectStartOutcomes("tizo.ini", cases);
}

TEST_F(HostileFilesTest, CounterFile) {
  const std::string invalid = "1:   Greska u datoteci MAX6.COL - greska 2 - prekid programa";
  const std::pair<HostileCase, std::string> cases[] = {
      {{"empty", ""}, "menu"},
      {{"blanks and line ends", " \r\n\t\r\n"}, "menu"},
      {{"line feed alone", "0\n"}, "menu"},
      {{"carriage return alone", "0\r"}, "menu"},
      {{"Ctrl-Z first",
        "\x1A"
        "5"},
       "menu"},
      {{"100 KB line", std::string(100000, '1')}, invalid},
      {{"binary bytes with NUL", std::string("\0\x01\xFF\xFE", 4)}, invalid},
      {{"out of range", "40000"}, invalid},
      {{"negative", "-1"}, invalid},
      {{"more than five digits", "1234567"}, invalid},
      {{"text", "abc"}, invalid},
      {{"a directory", kDirectory}, "1:   Greska u otvaranju datoteke MAX6.COL - greska 1 - prekid programa"},
      {{"name in capitals", "0", "MAX6.COL"}, "menu"},
  };
  ExpectStartOutcomes("max6.col", cases);
}

// Every command that reads a draw file, in the order their keys are scripted.
void RunEveryReader(ProgramState& state) {
  for (auto command : {ListDraws, RunSpanStatistic, RunMutualGaps, RunCombinationTest}) {
    ClearScreen();
    WriteAt(1, 1, "marker");
    command(state, Game645);
    EXPECT_EQ(TizoTest::RowText(1, 1, 6), "marker") << "the screen scrolled";
    EXPECT_EQ(CharAt(10, 5), 201) << "the window's frame was overwritten";
    EXPECT_EQ(CharAt(70, 18), 188);
  }
}

TEST_F(HostileFilesTest, DrawFile) {
  const HostileCase cases[] = {
      {"empty", ""},
      {"blanks and line ends", "  \r\n\r\n \r\n"},
      {"line feeds alone", "1\n2\n3\n4\n5\n6\n"},
      {"carriage returns alone", "1\r2\r3\r4\r5\r6\r"},
      {"Ctrl-Z in the middle",
       "1\r\n2\r\n\x1A"
       "3\r\n"},
      {"100 KB line", std::string(100000, '7') + "\r\n"},
      {"binary bytes with NUL", AllBytes()},
      {"out of range", "0\r\n46\r\n99\r\n100\r\n32767\r\n99999\r\n"},
      {"negative", "-5\r\n-4\r\n-3\r\n-2\r\n-1\r\n0\r\n"},
      {"more than five digits", "1234567\r\n2\r\n3\r\n4\r\n5\r\n6\r\n"},
      {"descending", "45\r\n40\r\n30\r\n20\r\n10\r\n1\r\n"},
      {"too few lines", "1\r\n2\r\n"},
      {"too many lines", std::string(2000, '9') + "\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n"},
      {"name in capitals", "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n", "6COL.1"},
  };
  for (const HostileCase& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile("max6.col", "1");
    Place("6col.1", c);
    EXPECT_EQ(StartOutcome(), "menu");
    terminal.DropKeys();
    // What each reader asks with one stored draw: the list's closing key,
    // five pages of each table, a combination and the result's Enter.
    terminal.Type(
        " "
        "     "
        "     "
        "1\r2\r3\r4\r5\r6\r\r");
    std::optional<int> code = Run([this] { RunEveryReader(state); });
    EXPECT_FALSE(code.has_value());
    EXPECT_EQ(terminal.KeysLeft(), 0u) << "a command read more or fewer keys than a sound store asks";
    std::filesystem::remove_all(c.fileName != nullptr ? c.fileName : "6col.1");
  }
}

TEST_F(HostileFilesTest, ADrawFileThatCannotBeOpenedStopsTheStart) {
  WriteFile("max6.col", "1");
  std::filesystem::create_directory("6col.1");
  EXPECT_EQ(StartOutcome(), "1:   Greska u datoteci/datotekama Tiza 6/45 - prekid programa");
}

TEST_F(HostileFilesTest, ADrawFileWithoutReadPermissionStopsTheStart) {
  if (getuid() == 0) GTEST_SKIP() << "root reads a file without read permission";
  WriteFile("max6.col", "1");
  WriteFile("6col.1", "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n");
  chmod("6col.1", 0);
  EXPECT_EQ(StartOutcome(), "1:   Greska u datoteci/datotekama Tiza 6/45 - prekid programa");
}

}  // namespace
