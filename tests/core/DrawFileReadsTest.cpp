#include "core/DrawFileReads.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "core/FileAccess.h"
#include "core/Store.h"
#include "support/DirectoryTest.h"

namespace {

using DrawFileReadsTest = DirectoryTest;

constexpr int kDraws = 1500;  // enough for the reads to go on threads

std::string DrawText(int n) { return "1\r\n2\r\n3\r\n4\r\n5\r\n" + std::to_string(6 + n % 40) + "\r\n"; }

// ReadAll with no index, on threads (the system's calls) and file by file
// (the same calls through a test's seam, which keeps its order).
StoredDraws ReadWithoutIndex(bool threads) {
  std::filesystem::remove(IndexFileName(Game645));
  const Store store;
  static const FileAccess copy = SystemFiles();
  if (!threads) store.Directory().SetFileAccess(copy);
  return store.ReadAll(Game645);
}

// Whatever stands among the draw files, the threads read what one file
// after another reads: the same draws, and the same first fault.
TEST_F(DrawFileReadsTest, ThreadsReadWhatOneReadingAtATimeReads) {
  if (std::thread::hardware_concurrency() < 2) GTEST_SKIP() << "one CPU: the files are read on one thread";
  const std::pair<const char*, std::function<void()>> stores[] = {
      {"sound", [] {}},
      {"a draw in capitals", [] { std::filesystem::rename("6col.600", "6COL.600"); }},
      {"a draw in mixed case", [] { std::filesystem::rename("6col.601", "6Col.601"); }},
      {"a twin in capitals", [] { DirectoryTest::WriteFile("6COL.602", DrawText(1)); }},
      {"a directory in a draw's place",
       [] {
         std::filesystem::remove("6col.700");
         std::filesystem::create_directory("6col.700");
       }},
      {"an unsound draw", [] { DirectoryTest::WriteFile("6col.1200", "1\r\n2\r\n2\r\n4\r\n5\r\n6\r\n"); }},
      {"a draw missing", [] { std::filesystem::remove("6col.1499"); }},
      {"a draw others may write", [] { chmod("6col.900", 0666); }},
      {"words after the numbers", [] { DirectoryTest::WriteFile("6col.3", "1 x\r\n2\r\n3\n4\r\n5\r\n9 10\r\n"); }},
  };
  for (const auto& [what, change] : stores) {
    for (const auto& entry : std::filesystem::directory_iterator(".")) std::filesystem::remove_all(entry.path());
    WriteFreshInstallation();
    for (int n = 1; n <= kDraws; ++n) WriteFile("6col." + std::to_string(n), DrawText(n));
    WriteFile("max6.col", std::to_string(kDraws));
    change();
    const StoredDraws threaded = ReadWithoutIndex(true), alone = ReadWithoutIndex(false);
    EXPECT_EQ(threaded.draws, alone.draws) << what;
    ASSERT_EQ(threaded.fault.has_value(), alone.fault.has_value()) << what;
    if (alone.fault) {
      EXPECT_EQ(threaded.fault->what, alone.fault->what) << what;
      EXPECT_EQ(threaded.fault->file, alone.fault->file) << what;
      EXPECT_EQ(threaded.fault->detail, alone.fault->detail) << what;
    } else {
      EXPECT_EQ(threaded.draws.size(), static_cast<size_t>(kDraws)) << what;
    }
  }
}

}  // namespace
