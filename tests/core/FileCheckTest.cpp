#include "core/FileCheck.h"

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "core/FileAccess.h"
#include "core/Store.h"
#include "support/DirectoryTest.h"

namespace {

using FileCheckTest = DirectoryTest;

constexpr int kDraws = 1500;  // enough for the check to go on threads

// The steps as words: what was checked, of which game, and the fault.
std::vector<std::string> StepsOf(const FileCheckReport& report) {
  std::vector<std::string> steps;
  for (const CheckStep& step : report.steps) {
    std::string text = std::to_string(static_cast<int>(step.what)) + (step.game ? step.game->DrawFilePrefix : "");
    if (step.fault)
      text += " " + std::to_string(static_cast<int>(step.fault->what)) + " " + step.fault->file + " " +
              step.fault->detail;
    steps.push_back(text);
  }
  return steps;
}

// The check on threads (the system's calls) finds what the check one file
// after another finds (the same calls through a test's seam), in the same
// order, whether it stops at the first fault or reads on.
TEST_F(FileCheckTest, ThreadsFindWhatOneLookupAtATimeFinds) {
  if (std::thread::hardware_concurrency() < 2) GTEST_SKIP() << "one CPU: the files are checked on one thread";
  WriteFreshInstallation();
  for (int n = 1; n <= kDraws; ++n) WriteFile("6col." + std::to_string(n), "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n");
  WriteFile("max6.col", std::to_string(kDraws));
  std::filesystem::rename("6col.1000", "6COL.1000");
  std::filesystem::rename("6col.1001", "6Col.1001");
  const auto check = [](CheckScope scope, bool threads) {
    const Store store;
    static const FileAccess copy = SystemFiles();
    if (!threads) store.Directory().SetFileAccess(copy);
    return StepsOf(CheckDataFiles(store, scope));
  };
  // The settings, then each game's counter and draw files.
  EXPECT_EQ(check(CheckScope::EveryDrawFile, true).size(), 5u);
  std::filesystem::remove("6col.600");
  std::filesystem::remove("6col.700");
  std::filesystem::create_directory("6col.700");
  chmod("6col.900", 0666);
  std::filesystem::remove("6col.1500");
  for (const CheckScope scope : {CheckScope::FirstFault, CheckScope::EveryDrawFile}) {
    const std::vector<std::string> threaded = check(scope, true);
    EXPECT_EQ(threaded, check(scope, false));
    // The first fault ends it; reading on, each of the four is a step, and
    // the next game's counter the last.
    EXPECT_EQ(threaded.size(), scope == CheckScope::FirstFault ? 3u : 7u);
  }
}

}  // namespace
