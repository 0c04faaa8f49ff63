#include <sys/stat.h>

#include <filesystem>

#include <memory>
#include <string>
#include <vector>

#include "core/Store.h"
#include "core/StoreDirectory.h"
#include "support/DirectoryTest.h"

namespace {

// The files of the test's directory, reached by its path: the working
// directory plays no part.
class StoreDirectoryTest : public DirectoryTest {
 protected:
  void SetUp() override {
    DirectoryTest::SetUp();
    files_ = std::make_unique<StoreDirectory>(directory.string());
  }
  StoreDirectory& Files() { return *files_; }

  std::vector<std::string> ReadLines(const std::string& name) {
    std::vector<std::string> lines;
    if (!Files().OpenForReading(name)) return lines;
    do {
      lines.push_back(Files().ReadLine());
    } while (!Files().AtEndOfFile());
    Files().CloseFile();
    return lines;
  }

 private:
  std::unique_ptr<StoreDirectory> files_;
};

TEST_F(StoreDirectoryTest, LineEndsAndTheEndOfFile) {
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

TEST_F(StoreDirectoryTest, ALongLineIsCutTo255AndTheNextLineStillReads) {
  WriteFile("t.txt", std::string(100000, 'x') + "\r\nnext\r\n");
  std::vector<std::string> lines = ReadLines("t.txt");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], std::string(255, 'x'));
  EXPECT_EQ(lines[1], "next");
}

TEST_F(StoreDirectoryTest, WordsSkipBlanksAndLineEnds) {
  WriteFile("t.txt", " \t\r\n  12 rest\r\n7");
  ASSERT_TRUE(Files().OpenForReading("t.txt"));
  EXPECT_EQ(Files().ReadWord(), "12");
  Files().SkipToNextLine();
  EXPECT_EQ(Files().ReadWord(), "7");
  EXPECT_EQ(Files().ReadWord(), "");
  EXPECT_TRUE(Files().AtEndOfFile());
  Files().CloseFile();
}

TEST_F(StoreDirectoryTest, NamesMatchWithoutRegardToLetterCase) {
  WriteFile("TIZO.INI", "x");
  EXPECT_TRUE(Files().OpenForReading("tizo.ini"));
  Files().CloseFile();
  EXPECT_TRUE(Files().CanOpenForReading("Tizo.Ini"));
  EXPECT_EQ(Files().ExistingFileName("tizo.ini"), "TIZO.INI");
  EXPECT_EQ(Files().FileNameForWriting("tizo.ini"), "TIZO.INI");
  EXPECT_EQ(Files().FileNameForWriting("Max6.col"), "MAX6.COL");  // new files in the store's capitals
  EXPECT_FALSE(Files().OpenForReading("max6.col"));
}

// A new file is named in capitals only where the store's own files are all
// capitals; anything else, or nothing to go by, gives lower case.
TEST_F(StoreDirectoryTest, NewFilesTakeTheStoresLetterCase) {
  const struct {
    std::vector<std::string> files;
    std::string written;
  } cases[] = {
      {{}, "6col.1"},
      {{"tizo.ini", "MAX6.COL"}, "6col.1"},  // the settings file goes first
      {{"Tizo.ini"}, "6col.1"},
      {{"MAX7.COL"}, "6COL.1"},
      {{"TIZO.INI", "max6.col"}, "6COL.1"},
  };
  for (const auto& c : cases) {
    for (const auto& entry : std::filesystem::directory_iterator(".")) std::filesystem::remove_all(entry.path());
    for (const std::string& name : c.files) WriteFile(name, "0");
    StoreDirectory fresh(".");
    EXPECT_EQ(fresh.FileNameForWriting("6col.1"), c.written) << (c.files.empty() ? "" : c.files[0]);
  }
}

TEST_F(StoreDirectoryTest, ReplacingKeepsTheExistingNameAndLeavesNoTemporary) {
  WriteFile("MAX6.COL", "3");
  ASSERT_TRUE(Files().ReplaceFile("max6.col", "4"));
  EXPECT_EQ(ReadFile("MAX6.COL"), "4");
  EXPECT_FALSE(FileExists("max6.col"));
  ASSERT_TRUE(Files().ReplaceFile("tizo.ini", "a\r\n", 0600));
  struct stat info {};
  ASSERT_EQ(stat("TIZO.INI", &info), 0);  // new, in the store's capitals
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), {}), 2);
}

TEST_F(StoreDirectoryTest, ADirectoryOrAnUnreadableFileDoesNotOpen) {
  std::filesystem::create_directory("6col.1");
  EXPECT_FALSE(Files().CanOpenForReading("6col.1"));
  WriteFile("secret", "x");
  chmod("secret", 0);
  if (getuid() != 0) {
    EXPECT_FALSE(Files().CanOpenForReading("secret"));
  }
}

TEST_F(StoreDirectoryTest, ErasingFindsTheFileInAnyCase) {
  WriteFile("6COL.1", "x");
  EXPECT_TRUE(Files().EraseFile("6col.1"));
  EXPECT_FALSE(FileExists("6COL.1"));
  EXPECT_FALSE(Files().EraseFile("6col.1"));
}

}  // namespace

namespace {

// Two stores in one process, neither in the working directory: one is read
// in the middle of the other's change, and a fault put on the calls of one
// touches the other not at all.
TEST_F(StoreDirectoryTest, TwoStoresInOneProcessKeepApart) {
  for (const char* name : {"a", "b"}) {
    std::filesystem::create_directory(name);
    WriteFile(std::string(name) + "/tizo.ini", "\r\noff\r\n\r\n");
    WriteFile(std::string(name) + "/max6.col", "0\r\n");
    WriteFile(std::string(name) + "/max7.col", "0\r\n");
  }
  WriteFile("b/max6.col", "1");
  WriteFile("b/6col.1", "7\r\n8\r\n9\r\n10\r\n11\r\n12\r\n");
  std::filesystem::create_directory("elsewhere");
  std::filesystem::current_path("elsewhere");
  Store a((directory / "a").string()), b((directory / "b").string());
  const std::vector<int> numbers{1, 2, 3, 4, 5, 6};
  const Draw draw = *MakeDraw(Game645, numbers);
  std::vector<int16_t> seenInB;
  ASSERT_FALSE(a.Write([&](StoreWriter& writer) {
    const auto listing = b.ListingScope(ListingRead::AtOnce);
    const StoredDraws fromB = b.ReadAll(Game645);
    if (!fromB.fault && fromB.draws.size() == 1)
      seenInB.assign(fromB.draws[0].Numbers().begin(), fromB.draws[0].Numbers().end());
    return writer.Append(Game645, 0, std::span(&draw, 1));
  }));
  EXPECT_EQ(seenInB, (std::vector<int16_t>{7, 8, 9, 10, 11, 12}));
  ASSERT_EQ(a.ReadAll(Game645).draws.size(), 1u);
  EXPECT_EQ(a.ReadAll(Game645).draws[0], draw);
  EXPECT_EQ(ReadFile((directory / "b/max6.col").string()), "1");
  EXPECT_TRUE(std::filesystem::is_empty(directory / "elsewhere"));

  static const FileAccess kNoSpace = [] {
    FileAccess access = SystemFiles();
    access.write = [](int, const void*, size_t) -> ssize_t { return errno = ENOSPC, -1; };
    return access;
  }();
  a.Directory().SetFileAccess(kNoSpace);
  EXPECT_TRUE(a.Write([&](StoreWriter& writer) { return writer.Append(Game645, 1, std::span(&draw, 1)); }));
  EXPECT_FALSE(b.Write([&](StoreWriter& writer) { return writer.Append(Game645, 1, std::span(&draw, 1)); }));
  EXPECT_EQ(a.ReadAll(Game645).draws.size(), 1u);
  EXPECT_EQ(b.ReadAll(Game645).draws.size(), 2u);
}

}  // namespace
