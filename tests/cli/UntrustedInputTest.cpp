// What users, files and the environment hand the command line: shown
// without a control character, and numbers read as decimal.

#include <filesystem>
#include <string>
#include <vector>

#include "cli/CliTest.h"
#include "support/DirectoryTest.h"

namespace {

using UntrustedInputTest = DirectoryTest;

// C0 but the line feed, DEL, or a C1 control character as UTF-8.
bool HoldsControlCharacter(const std::string& text) {
  for (size_t k = 0; k < text.size(); ++k) {
    const auto byte = static_cast<unsigned char>(text[k]);
    if ((byte < 0x20 && byte != '\n') || byte == 0x7F) return true;
    if (byte == 0xC2 && k + 1 < text.size() && static_cast<unsigned char>(text[k + 1]) <= 0x9F) return true;
  }
  return false;
}

TEST_F(UntrustedInputTest, MessagesShowControlCharactersAsEscapes) {
  std::filesystem::create_directory("store");
  WriteFile("store/tizo.ini", "\r\noff\r\n\r\n");
  WriteFile("store/max6.col", "0\r\n");
  WriteFile("store/max7.col", "0\r\n");
  WriteFile("in.csv", "1,2,3,4,5,6\n7,8,\x9b" "2J,10,11,12\n");
  WriteFile("not-a-directory\x1b]0;T\a", "");
  const std::string notDirectory = (directory / "not-a-directory\x1b]0;T\a").string();
  struct Case {
    std::vector<std::string> arguments;
    std::string before;
    int code;
    std::string err;  // the start of standard error
  };
  const Case cases[] = {
      {{"--data", "store", "import", "--game", "645", "x\x1b]0;PWN\a"}, "", 1,
       "tizo: x\\x1b]0;PWN\\x07: No such file or directory\n"},
      {{"--data", "store", "import", "--game", "645", "--columns", "1-6", "in.csv"}, "", 1,
       "tizo: in.csv:2: field 3 \"\\x9b2J\" is not a number\n"},
      {{"--data", "no\x1b[2Jsuch\r", "check"}, "", 1, "tizo: no\\x1b[2Jsuch\\x0d: No such file or directory\n"},
      {{"check"}, "XDG_DATA_HOME='" + notDirectory + "'", 1,
       "tizo: " + directory.string() + "/not-a-directory\\x1b]0;T\\x07/tizo: Not a directory\n"},
      {{"--data", "store", "import", "--game", "645", "--columns", "3-\x1b[8m", "in.csv"}, "", 2,
       "tizo: --columns: \"3-\\x1b[8m\" is not a list such as 3-8 or 2,4,5,6,7,8\n"},
      {{"--data", "store", "export", "--game", "6\xc2\x9b" "45"}, "", 2, "tizo: --game: 6\\u009b45 not in"},
  };
  for (const Case& c : cases) {
    const CliResult result = RunTizoCommand(c.arguments, "", c.before);
    EXPECT_EQ(result.code, c.code) << c.err;
    EXPECT_EQ(result.err.substr(0, c.err.size()), c.err);
    EXPECT_FALSE(HoldsControlCharacter(result.err)) << result.err;
  }
}

TEST_F(UntrustedInputTest, NumbersAreDecimalWhateverTheirLeadingZeros) {
  WriteFreshInstallation();
  WriteStore(Game645, std::vector<std::vector<int>>(12, {3, 12, 17, 25, 33, 41}));
  const std::vector<std::string> combination = {"stats", "combination", "--game", "6/45", "--format", "csv"};
  auto withNumbers = [&](std::vector<std::string> numbers) {
    std::vector<std::string> arguments = combination;
    arguments.insert(arguments.end(), numbers.begin(), numbers.end());
    return arguments;
  };
  const CliResult plain = RunTizoCommand(withNumbers({"3", "12", "17", "25", "33", "41"}));
  ASSERT_EQ(plain.code, 0) << plain.err;
  EXPECT_EQ(RunTizoCommand(withNumbers({"003", "012", "+17", "25", "33", "041"})).out, plain.out);
  for (const char* number : {"0x11", "0b11", "0o11", "1e1", "017.0", ""}) {
    const CliResult refused = RunTizoCommand(withNumbers({"3", "12", number, "25", "33", "41"}));
    EXPECT_EQ(refused.code, 2) << number;
    EXPECT_EQ(refused.err, "tizo: NUMBERS: " + std::string(number) + " is not a decimal number\nTry 'tizo --help'.\n");
  }
  for (const char* last : {"0x10", "0b1", "1e1"}) {
    const CliResult refused = RunTizoCommand({"remove", "--game", "6/45", "--last", last});
    EXPECT_EQ(refused.code, 2) << last;
    EXPECT_EQ(refused.err, "tizo: --last: " + std::string(last) + " is not a decimal number\nTry 'tizo --help'.\n");
  }
  const CliResult removed = RunTizoCommand({"remove", "--game", "6/45", "--last", "010"});
  EXPECT_EQ(removed.code, 0) << removed.err;
  EXPECT_TRUE(removed.out.ends_with("6/45: 12 draws before, 2 stored\n")) << removed.out;
}

}  // namespace
