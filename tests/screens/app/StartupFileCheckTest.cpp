#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/MenuCommands.h"
#include "support/TizoTest.h"

namespace {

const char* const kProgressLines[] = {
    "Startanje programa Tizo v2.0...",
    "",
    "Provjeravanje datoteke TIZO.INI...",
    "   Provjera: OK",
    "Provjeravanje datoteke MAX6.COL...",
    "   Provjera: OK",
    "Provjeravanje datoteka s kolima tiza 6/45...",
    "   Provjera: OK",
    "Provjeravanje datoteke MAX7.COL...",
    "   Provjera: OK",
    "Provjeravanje datoteka s kolima tiza 7/39...",
    "   Provjera: OK",
};

std::string Trimmed(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::string Repeated(char ch, size_t count) { return std::string(count, ch); }

std::string Ini(const std::string& name, const std::string& onOff, const std::string& password) {
  return name + "\r\n" + onOff + "\r\n" + password + "\r\n";
}

std::string DrawLines(int count) {
  std::string text;
  for (int k = 1; k <= count; ++k) text += std::to_string(k) + "\r\n";
  return text;
}

class StartupFileCheckTest : public TizoTest {
 protected:
  void SetUp() override {
    TizoTest::SetUp();
    WriteFreshInstallation();
  }

  // The check's end, or nothing when it returned.
  std::optional<ProgramEnded> RunCheck() {
    try {
      StartupFileCheck(state.DataStore);
    } catch (const ProgramEnded& ended) {
      return ended;
    }
    return std::nullopt;
  }

  // Rows 1 to `progress` hold the first progress lines and, when given, the
  // message stands on the next row; nothing follows.
  void ExpectScreen(size_t progress, const std::string& message) {
    size_t row = 1;
    for (; row <= progress; ++row) {
      EXPECT_EQ(Trimmed(RowText(static_cast<int>(row))), kProgressLines[row - 1]) << "row " << row;
    }
    if (!message.empty()) {
      EXPECT_EQ(Trimmed(RowText(static_cast<int>(row++))), message);
    }
    for (; row <= kScreenRows; ++row) EXPECT_EQ(Trimmed(RowText(static_cast<int>(row))), "") << "row " << row;
  }
};

TEST_F(StartupFileCheckTest, AFreshInstallationPassesWithTwelveGreyLines) {
  SetTextColour(14);
  SetBackground(1);
  WriteText("left over");
  EXPECT_EQ(RunCheck(), std::nullopt);
  ExpectScreen(12, "");
  for (int row : {1, 12, 25}) EXPECT_EQ(At(1, row).attr, 0x07) << "row " << row;
  EXPECT_EQ(ConsoleScreen().cursorRow, 13);
  EXPECT_EQ(ConsoleScreen().cursorColumn, 1);
}

struct CheckCase {
  const char* name;
  std::vector<std::pair<std::string, std::string>> files;  // written over the fresh installation
  std::vector<std::string> removed;
  size_t progress;      // progress lines before the message (12 when it passes)
  const char* message;  // empty when the check passes
};

const char kIniOpen[] = "   Greska u otvaranju datoteke TIZO.INI - greska 1 - prekid programa";
const char kIniLines[] = "   Greska u datoteci TIZO.INI - greska 2 - prekid programa";
const char kIniName[] = "   Greska u datoteci TIZO.INI - greska 3 - prekid programa";
const char kIniSwitch[] = "   Greska u datoteci TIZO.INI - greska 4 - prekid programa";
const char kIniPassword[] = "   Greska u datoteci TIZO.INI - greska 5 - prekid programa";
const char kMax6Open[] = "   Greska u otvaranju datoteke MAX6.COL - greska 1 - prekid programa";
const char kMax6Count[] = "   Greska u datoteci MAX6.COL - greska 2 - prekid programa";
const char kDraws645[] = "   Greska u datoteci/datotekama Tiza 6/45 - prekid programa";
const char kMax7Open[] = "   Greska u otvaranju datoteke MAX7.COL - greska 1 - prekid programa";
const char kMax7Count[] = "   Greska u datoteci MAX7.COL - greska 2 - prekid programa";
const char kDraws739[] = "   Greska u datoteci/datotekama Tiza 7/39  - prekid programa";

TEST_F(StartupFileCheckTest, StopsAtTheFirstFaultWithItsNumberedMessage) {
  const std::string five = "a\r\nb\r\nc\r\nd\r\ne\r\n";
  const CheckCase cases[] = {
      {"settings file missing", {}, {"tizo.ini"}, 3, kIniOpen},
      {"five lines", {{"tizo.ini", five}}, {}, 12, ""},
      {"six lines, the sixth empty", {{"tizo.ini", five + "\r\n"}}, {}, 3, kIniLines},
      {"empty settings file", {{"tizo.ini", ""}}, {}, 12, ""},
      {"Ctrl-Z ends the file", {{"tizo.ini", five + "\x1A" + "f\r\ng\r\n"}}, {}, 12, ""},
      {"name of 31", {{"tizo.ini", Ini(Repeated('n', 31), "off", "")}}, {}, 12, ""},
      {"name of 32", {{"tizo.ini", Ini(Repeated('n', 32), "off", "")}}, {}, 3, kIniName},
      {"name of 300", {{"tizo.ini", Ini(Repeated('n', 300), "off", "")}}, {}, 3, kIniName},
      {"switch of 4", {{"tizo.ini", Ini("", "offf", "")}}, {}, 3, kIniSwitch},
      {"any switch of 3", {{"tizo.ini", Ini("", "xyz", "")}}, {}, 12, ""},
      {"password of 20", {{"tizo.ini", Ini("", "on", Repeated('p', 20))}}, {}, 12, ""},
      {"password of 21", {{"tizo.ini", Ini("", "on", Repeated('p', 21))}}, {}, 3, kIniPassword},
      {"name checked before password",
       {{"tizo.ini", Ini(Repeated('n', 32), "offf", Repeated('p', 21))}},
       {},
       3,
       kIniName},
      {"upper-case names", {{"TIZO.INI", Ini("", "off", "")}, {"MAX6.COL", "0"}}, {"tizo.ini", "max6.col"}, 12, ""},
      {"counter 6/45 missing", {}, {"max6.col"}, 5, kMax6Open},
      {"counter 6/45 empty", {{"max6.col", ""}}, {}, 12, ""},
      {"counter 6/45 blanks and line ends", {{"max6.col", "  \r\n\t\r\n "}}, {}, 12, ""},
      {"counter 6/45 text", {{"max6.col", "abc\r\n"}}, {}, 5, kMax6Count},
      {"counter 6/45 digits then text", {{"max6.col", "12x\r\n"}}, {}, 5, kMax6Count},
      {"counter 6/45 of -1", {{"max6.col", "-1\r\n"}}, {}, 5, kMax6Count},
      {"counter 6/45 of 40000", {{"max6.col", "40000"}}, {}, 5, kMax6Count},
      {"count of 5, draw 3 missing",
       {{"max6.col", "5"},
        {"6col.1", DrawLines(6)},
        {"6col.2", DrawLines(6)},
        {"6col.4", DrawLines(6)},
        {"6col.5", DrawLines(6)}},
       {},
       7,
       kDraws645},
      {"count of 5, all there, 6col.6 beyond",
       {{"max6.col", "5"}, {"6col.1", ""}, {"6col.2", ""}, {"6col.3", ""}, {"6col.4", ""}, {"6col.5", ""}},
       {},
       12,
       ""},
      {"counter 7/39 missing", {}, {"max7.col"}, 9, kMax7Open},
      {"counter 7/39 text", {{"max7.col", "sedam"}}, {}, 9, kMax7Count},
      {"counter 7/39 of 40000", {{"max7.col", "40000\r\n"}}, {}, 9, kMax7Count},
      {"7/39 draw 2 missing", {{"max7.col", "2\r\n"}, {"7col.1", DrawLines(7)}}, {}, 11, kDraws739},
  };
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFreshInstallation();
    for (const auto& [name, bytes] : c.files) WriteFile(name, bytes);
    for (const std::string& name : c.removed) std::filesystem::remove(name);
    std::optional<ProgramEnded> ended = RunCheck();
    if (*c.message == '\0') {
      EXPECT_EQ(ended, std::nullopt);
    } else {
      ASSERT_NE(ended, std::nullopt);
      EXPECT_EQ(ended->code, 1);
      EXPECT_EQ(ended->how, ExitScreen::KeepMessage);
    }
    ExpectScreen(c.progress, c.message);
    for (const auto& entry : std::filesystem::directory_iterator(".")) std::filesystem::remove_all(entry.path());
  }
}

// What cannot be read as a file is as good as missing.
TEST_F(StartupFileCheckTest, ADirectoryInPlaceOfAFileCannotBeOpened) {
  const CheckCase cases[] = {
      {"settings", {}, {"tizo.ini"}, 3, kIniOpen},
      {"counter", {}, {"max6.col"}, 5, kMax6Open},
      {"draw", {{"max6.col", "1"}}, {"6col.1"}, 7, kDraws645},
  };
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFreshInstallation();
    for (const auto& [name, bytes] : c.files) WriteFile(name, bytes);
    std::filesystem::remove(c.removed[0]);
    std::filesystem::create_directory(c.removed[0]);
    std::optional<ProgramEnded> ended = RunCheck();
    ASSERT_NE(ended, std::nullopt);
    EXPECT_EQ(ended->code, 1);
    ExpectScreen(c.progress, c.message);
    std::filesystem::remove_all(c.removed[0]);
  }
}

// A counter or draw file that another user could have written is shown
// as one that cannot be opened.
TEST_F(StartupFileCheckTest, AFileAnotherUserCouldHaveWrittenCannotBeOpened) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give a file to another user";
  const CheckCase cases[] = {
      {"counter", {}, {"max6.col"}, 5, kMax6Open},
      {"draw", {{"max6.col", "1"}, {"6col.1", DrawLines(6)}}, {"6col.1"}, 7, kDraws645},
  };
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFreshInstallation();
    for (const auto& [name, bytes] : c.files) WriteFile(name, bytes);
    ASSERT_EQ(chown(c.removed[0].c_str(), 65534, 65534), 0);
    std::optional<ProgramEnded> ended = RunCheck();
    ASSERT_NE(ended, std::nullopt);
    EXPECT_EQ(ended->code, 1);
    ExpectScreen(c.progress, c.message);
    std::filesystem::remove(c.removed[0]);
    std::filesystem::remove("6col.1");
  }
}

TEST_F(StartupFileCheckTest, TheProgramCreatesNoDataFileAtStart) {
  for (const auto& entry : std::filesystem::directory_iterator(".")) std::filesystem::remove(entry.path());
  EXPECT_EQ(RunProgram(), 1);
  EXPECT_EQ(terminal.KeysLeft(), 0u);
  EXPECT_EQ(std::filesystem::directory_iterator("."), std::filesystem::directory_iterator());
  ExpectScreen(3, kIniOpen);
}

}  // namespace
