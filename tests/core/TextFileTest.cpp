#include <sys/stat.h>

#include <filesystem>

#include "core/TextFile.h"
#include "support/DirectoryTest.h"

namespace {

using TextFileTest = DirectoryTest;

std::vector<std::string> ReadLines(const std::string& name) {
  std::vector<std::string> lines;
  if (!OpenForReading(name)) return lines;
  do {
    lines.push_back(ReadLine());
  } while (!AtEndOfFile());
  CloseFile();
  return lines;
}

TEST_F(TextFileTest, LineEndsAndTheEndOfFile) {
  using Lines = std::vector<std::string>;
  const std::pair<std::string, Lines> cases[] = {
      {"", {""}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\r\nb", {"a", "b"}},
      {"a\rb\r", {"a", "b"}},  // a carriage return alone ends a line
      {"a\nb\n", {"a", "b"}},  // and so does a line feed alone
      {"a\r\n\r\nb", {"a", "", "b"}},
      {"a\n\rb", {"a", "", "b"}},  // LF then CR: two line ends
      {"a\r\nb\x1A"
       "c\r\nd",
       {"a", "b"}},  // Ctrl-Z ends the file
      {"\x1A", {""}},
      {"1\r\n2\r\n3\r\n4\r\n5\r\n\r\n", {"1", "2", "3", "4", "5", ""}},
  };
  for (const auto& [bytes, expected] : cases) {
    WriteFile("t.txt", bytes);
    EXPECT_EQ(ReadLines("t.txt"), expected) << testing::PrintToString(bytes);
  }
}

TEST_F(TextFileTest, ALongLineIsCutTo255AndTheNextLineStillReads) {
  WriteFile("t.txt", std::string(100000, 'x') + "\r\nnext\r\n");
  std::vector<std::string> lines = ReadLines("t.txt");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], std::string(255, 'x'));
  EXPECT_EQ(lines[1], "next");
}

TEST_F(TextFileTest, WordsSkipBlanksAndLineEnds) {
  WriteFile("t.txt", " \t\r\n  12 rest\r\n7");
  ASSERT_TRUE(OpenForReading("t.txt"));
  EXPECT_EQ(ReadWord(), "12");
  SkipToNextLine();
  EXPECT_EQ(ReadWord(), "7");
  EXPECT_EQ(ReadWord(), "");
  EXPECT_TRUE(AtEndOfFile());
  CloseFile();
}

TEST_F(TextFileTest, NamesMatchWithoutRegardToLetterCase) {
  WriteFile("TIZO.INI", "x");
  EXPECT_TRUE(OpenForReading("tizo.ini"));
  CloseFile();
  EXPECT_TRUE(CanOpenForReading("Tizo.Ini"));
  EXPECT_EQ(ExistingFileName("tizo.ini"), "TIZO.INI");
  EXPECT_EQ(FileNameForWriting("tizo.ini"), "TIZO.INI");
  EXPECT_EQ(FileNameForWriting("Max6.col"), "max6.col");  // new files get the lower-case name
  EXPECT_FALSE(OpenForReading("max6.col"));
}

TEST_F(TextFileTest, ReplacingKeepsTheExistingNameAndLeavesNoTemporary) {
  WriteFile("MAX6.COL", "3");
  ASSERT_TRUE(ReplaceFile("max6.col", "4"));
  EXPECT_EQ(ReadFile("MAX6.COL"), "4");
  EXPECT_FALSE(FileExists("max6.col"));
  ASSERT_TRUE(ReplaceFile("tizo.ini", "a\r\n", 0600));
  struct stat info {};
  ASSERT_EQ(stat("tizo.ini", &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), {}), 2);
}

TEST_F(TextFileTest, ADirectoryOrAnUnreadableFileDoesNotOpen) {
  std::filesystem::create_directory("6col.1");
  EXPECT_FALSE(CanOpenForReading("6col.1"));
  WriteFile("secret", "x");
  chmod("secret", 0);
  if (getuid() != 0) {
    EXPECT_FALSE(CanOpenForReading("secret"));
  }
}

TEST_F(TextFileTest, ErasingFindsTheFileInAnyCase) {
  WriteFile("6COL.1", "x");
  EXPECT_TRUE(EraseFile("6col.1"));
  EXPECT_FALSE(FileExists("6COL.1"));
  EXPECT_FALSE(EraseFile("6col.1"));
}

}  // namespace
