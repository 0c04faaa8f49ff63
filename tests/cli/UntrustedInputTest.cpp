// What users, files and the environment hand the command line: shown
// without a control character, read in bounded memory, and numbers read
// as decimal.

#include <filesystem>
#include <fstream>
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
  WriteFile("in.csv",
            "1,2,3,4,5,6\n7,8,\x9b"
            "2J,10,11,12\n");
  WriteFile("not-a-directory\x1b]0;T\a", "");
  const std::string notDirectory = (directory / "not-a-directory\x1b]0;T\a").string();
  struct Case {
    std::vector<std::string> arguments;
    std::string before;
    int code;
    std::string err;  // the start of standard error
  };
  const Case cases[] = {
      {{"--data", "store", "import", "--game", "645", "x\x1b]0;PWN\a"},
       "",
       1,
       "tizo: x\\x1b]0;PWN\\x07: No such file or directory\n"},
      {{"--data", "store", "import", "--game", "645", "--columns", "1-6", "in.csv"},
       "",
       1,
       "tizo: in.csv:2: field 3 \"\\x9b2J\" is not a number\n"},
      {{"--data", "no\x1b[2Jsuch\r", "check"}, "", 1, "tizo: no\\x1b[2Jsuch\\x0d: no such directory for --data"},
      {{"check"},
       "XDG_DATA_HOME='" + notDirectory + "'",
       1,
       "tizo: " + directory.string() + "/not-a-directory\\x1b]0;T\\x07/tizo: Not a directory\n"},
      {{"--data", "store", "import", "--game", "645", "--columns", "3-\x1b[8m", "in.csv"},
       "",
       2,
       "tizo: --numbers: \"3-\\x1b[8m\" is not a list such as 3-8 or 2,4,5,6,7,8\n"},
      {{"--data", "store", "export", "--game",
        "6\xc2\x9b"
        "45"},
       "",
       2,
       "tizo: --game: 6\\u009b45 is not"},
  };
  for (const Case& c : cases) {
    const CliResult result = RunTizoCommand(c.arguments, "", c.before);
    EXPECT_EQ(result.code, c.code) << c.err;
    EXPECT_EQ(result.err.substr(0, c.err.size()), c.err);
    EXPECT_FALSE(HoldsControlCharacter(result.err)) << result.err;
  }
}

bool UnderAddressSanitizer() {
#if defined(__SANITIZE_ADDRESS__)
  return true;
#elif defined(__has_feature)
  return __has_feature(address_sanitizer);
#else
  return false;
#endif
}

void WriteRepeated(const std::string& name, const std::string& text, size_t bytes) {
  std::ofstream out(name, std::ios::binary);
  for (size_t written = 0; written + text.size() <= bytes; written += text.size()) out << text;
}

// Once a file of "1" lines took gigabytes and /dev/zero all there was;
// under a limit both died of std::bad_alloc with 134.
TEST_F(UntrustedInputTest, ImportsStayWithinBoundedMemory) {
  if (UnderAddressSanitizer()) GTEST_SKIP() << "the sanitizer's shadow memory does not fit an address space limit";
  WriteFreshInstallation();
  std::filesystem::create_directory("in");
  WriteRepeated("in/ones.txt", "1\n", size_t{100} << 20);
  WriteRepeated("in/16-mib-of-ones.txt", "1\n", size_t{16} << 20);
  std::filesystem::resize_file("in/ones.txt", size_t{100} << 20);
  WriteFile("in/edge.bin", "");
  std::filesystem::resize_file("in/edge.bin", size_t{64} << 20);
  WriteFile("in/past.bin", "");
  std::filesystem::resize_file("in/past.bin", (size_t{64} << 20) + 1);
  WriteFile("in/deep.json", "{\"game\": " + std::string(100000, '[') + std::string(100000, ']') + "}");
  // Close to the most memory a file within every limit takes: a million
  // object members with long names.
  std::ofstream members("in/members.json");
  members << "{\"game\": \"6/45\", \"draws\": [], \"x\": {";
  for (int n = 0; n < 999990; ++n) members << (n > 0 ? "," : "") << '"' << std::string(48, 'k') << n << "\":0";
  members << "}}";
  members.close();
  struct Case {
    std::string file;
    int code;
    std::string said;  // the start of what it says
  };
  const Case cases[] = {
      {"/dev/zero", 1,
       "tizo: /dev/zero: more than 64 MiB, larger than any history of draws (reading stopped there)\n"},
      {"in/ones.txt", 1, "tizo: in/ones.txt: 100.0 MiB is larger than any history of draws (64 MiB at most)\n"},
      {"in/past.bin", 1, "tizo: in/past.bin: 64.1 MiB is larger than any history of draws (64 MiB at most)\n"},
      {"in/edge.bin", 1, "tizo: in/edge.bin:1: found 0 whole numbers, expected 6\n"},
      {"in/16-mib-of-ones.txt", 1,
       "tizo: in/16-mib-of-ones.txt:1: found 1 whole number, expected 6; the same on 8388607 more lines (2, 3, 4 and "
       "8388604 more)\n"},
      {"in/deep.json", 1, "tizo: in/deep.json:1: the JSON nests more than 32 levels deep\n"},
      {"in/members.json", 0, "6/45: 0 draws read, 0 added, 0 stored\n"},
  };
  for (const Case& c : cases) {
    const CliResult result = RunTizoCommand({"import", "--game", "6/45", c.file}, "", "prlimit --as=536870912");
    EXPECT_EQ(result.code, c.code) << c.file << ": " << result.err.substr(0, 300);
    const std::string& said = c.code == 0 ? result.out : result.err;
    EXPECT_EQ(said.substr(0, c.said.size()), c.said);
  }
  const CliResult ones = RunTizoCommand({"import", "--game", "6/45", "in/16-mib-of-ones.txt"}, "",
                                        "prlimit --as=536870912");
  // Eight million lines of one fault are said once.
  EXPECT_TRUE(
      ones.err.ends_with("8388604 more)\n"
                         "tizo: in/16-mib-of-ones.txt: the file holds 8388608 draws, more than a store holds "
                         "(32767)\n"))
      << ones.err.substr(0, 300);
}

// A list of tickets is read within a bound too: /dev/zero once grew to
// gigabytes, and under a limit report died of it.
TEST_F(UntrustedInputTest, TicketFilesStayWithinBoundedMemory) {
  if (UnderAddressSanitizer()) GTEST_SKIP() << "the sanitizer's shadow memory does not fit an address space limit";
  WriteFreshInstallation();
  WriteStore(Game645, std::vector<std::vector<int>>(3, {3, 12, 17, 25, 33, 41}));
  // At the bound exactly, a long comment beside one ticket is still read.
  const std::string ticket = "3 12 17 25 33 41\n";
  WriteFile("edge.txt", "#" + std::string((size_t{1} << 20) - ticket.size() - 2, ' ') + "\n" + ticket);
  WriteFile("past.txt", "");
  std::filesystem::resize_file("past.txt", (size_t{1} << 20) + 1);
  const std::string tooLarge = ": more than 1 MiB, larger than any list of 500 tickets\n";
  struct Case {
    std::vector<std::string> command;
    std::string file;
    int code;
    std::string err;
  };
  const std::vector<std::string> combination = {"stats", "combination", "--game", "6/45"};
  const std::vector<std::string> report = {"report", "--game", "6/45", "--output", "report.html"};
  const Case cases[] = {
      {combination, "/dev/zero", 1, "tizo: /dev/zero" + tooLarge},
      {report, "/dev/zero", 1, "tizo: /dev/zero" + tooLarge},
      {combination, "past.txt", 1, "tizo: past.txt" + tooLarge},
      {combination, "edge.txt", 0, ""},
      {report, "edge.txt", 0, ""},
      {combination, "missing.txt", 1, "tizo: missing.txt: No such file or directory\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> arguments = c.command;
    arguments.insert(arguments.end(), {"--tickets", c.file});
    const CliResult result = RunTizoCommand(arguments, "", "prlimit --as=1073741824");
    EXPECT_EQ(result.code, c.code) << arguments[0] << " " << c.file << ": " << result.err.substr(0, 300);
    EXPECT_EQ(result.err, c.err) << arguments[0] << " " << c.file;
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
    EXPECT_EQ(refused.err, "tizo: NUMBERS: " + std::string(number) +
                               " is not a decimal number\nTry 'tizo stats combination --help'.\n");
  }
  for (const char* last : {"0x10", "0b1", "1e1"}) {
    const CliResult refused = RunTizoCommand({"remove", "--game", "6/45", "--last", last});
    EXPECT_EQ(refused.code, 2) << last;
    EXPECT_EQ(refused.err, "tizo: --last: " + std::string(last) +
                               " is not a number of draws from 1 to 32767\nTry 'tizo remove --help'.\n");
  }
  const CliResult removed = RunTizoCommand({"remove", "--game", "6/45", "--last", "010"});
  EXPECT_EQ(removed.code, 0) << removed.err;
  EXPECT_TRUE(removed.out.ends_with("6/45: 12 draws before, 2 stored\n")) << removed.out;
}

}  // namespace
