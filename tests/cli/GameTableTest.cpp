// Every list of games reads the one table: walking it shows that a new
// game needs its row (and its screen texts) and nothing else.

#include <gtest/gtest.h>

#include <cctype>

#include "app/GameTexts.h"
#include "cli/CliTest.h"
#include "core/FileCheck.h"
#include "core/Store.h"
#include "support/DirectoryTest.h"

namespace {

using GameTableTest = DirectoryTest;

TEST_F(GameTableTest, EveryListOfGamesReadsTheTable) {
  const std::string home = (directory / "xdg").string();
  // The fresh store gets every game's counter.
  ASSERT_EQ(RunTizoCommand({"check"}, "", "XDG_DATA_HOME=" + home).code, 0);
  for (const GameRules& rules : kGames) {
    SCOPED_TRACE(rules.Name);
    EXPECT_EQ(ReadFile(home + "/tizo/" + rules.CounterFileName), "0\r\n");
    // --game takes both names.
    for (const char* name : {rules.Name, rules.ShortName}) {
      EXPECT_EQ(RunTizoCommand({"--data", home + "/tizo", "stats", "span", "--game", name}).code, 0) << name;
      EXPECT_EQ(FindGame(name), &rules);
    }
    // The screens have its words, about its own counter.
    std::string upper = rules.CounterFileName;
    for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    EXPECT_NE(std::string(TextsOf(rules).CounterCheckLine).find(upper), std::string::npos);
  }
  // The start-up check and the data-directory rule walk every counter.
  std::filesystem::current_path(home + "/tizo");
  for (const GameRules& rules : kGames) {
    SCOPED_TRACE(rules.Name);
    std::filesystem::rename(rules.CounterFileName, "aside");
    const FileCheckReport report = CheckDataFiles();
    ASSERT_FALSE(report.Passed());
    EXPECT_EQ(report.steps.back().game, &rules);
    EXPECT_EQ(report.steps.back().fault->file, rules.CounterFileName);
    // The directory is still Tizo's while any one counter is there.
    std::filesystem::current_path(directory);
    EXPECT_EQ(RunTizoCommand({"--data", home + "/tizo", "check"}).err,
              std::string("tizo: ") + rules.CounterFileName + ": cannot be opened\n");
    std::filesystem::current_path(home + "/tizo");
    std::filesystem::rename("aside", rules.CounterFileName);
  }
  EXPECT_TRUE(CheckDataFiles().Passed());
  std::filesystem::current_path(directory);
}

}  // namespace
