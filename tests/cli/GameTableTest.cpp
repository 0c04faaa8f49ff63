// Every list of games reads the one table, and the screens keep to their
// own two games whatever else the table holds.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>

#include "app/GameTexts.h"
#include "cli/CliTest.h"
#include "core/FileCheck.h"
#include "core/GameVersions.h"
#include "core/Layout.h"
#include "core/ShapeOfGame.h"
#include "core/Store.h"
#include "support/DirectoryTest.h"

namespace {

using GameTableTest = DirectoryTest;

std::string Upper(std::string text) {
  for (char& ch : text) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return text;
}

TEST_F(GameTableTest, TheScreensGamesKeepTheirFilesAndChecks) {
  const std::string home = (directory / "xdg").string();
  // A fresh store gets the screens' counters and no other game's.
  ASSERT_EQ(RunTizoCommand({"check"}, "", "XDG_DATA_HOME=" + home).code, 0);
  for (const GameRules& rules : kGames) {
    SCOPED_TRACE(rules.Name);
    EXPECT_EQ(std::filesystem::exists(home + "/tizo/" + rules.CounterFileName), OnScreens(rules));
    // --game takes every name in any letter case; a game without files is empty.
    for (std::string_view name : {std::string_view(rules.Name), std::string_view(rules.ShortName)}) {
      EXPECT_EQ(FindGame(Upper(std::string(name))), &rules) << name;
      EXPECT_EQ(RunTizoCommand({"--data", home + "/tizo", "stats", "span", "--game", Upper(std::string(name))}).code,
                0)
          << name;
    }
    for (std::string_view name : rules.OtherNames) EXPECT_EQ(FindGame(name), &rules) << name;
  }
  // The screens have their words, about their own counters.
  for (const GameRules& rules : ScreenGames()) {
    EXPECT_NE(std::string(TextsOf(rules).CounterCheckLine).find(Upper(rules.CounterFileName)), std::string::npos);
  }
  // The start-up check walks the screens' counters alone.
  std::filesystem::current_path(home + "/tizo");
  for (const GameRules& rules : ScreenGames()) {
    SCOPED_TRACE(rules.Name);
    std::filesystem::rename(rules.CounterFileName, "aside");
    const FileCheckReport report = CheckDataFiles(Store());
    ASSERT_FALSE(report.Passed());
    EXPECT_EQ(report.steps.back().game, &rules);
    EXPECT_EQ(report.steps.back().fault->file, rules.CounterFileName);
    std::filesystem::current_path(directory);
    EXPECT_EQ(RunTizoCommand({"--data", home + "/tizo", "check"}).err,
              std::string("tizo: ") + rules.CounterFileName + ": cannot be opened\n");
    std::filesystem::current_path(home + "/tizo");
    std::filesystem::rename("aside", rules.CounterFileName);
  }
  EXPECT_TRUE(CheckDataFiles(Store()).Passed());
  std::filesystem::current_path(directory);
}

// No two games share a name or a file in any letter case, so that one
// store holds every game and a name always means one game.
TEST(GameTable, NamesAndFilesNeverClash) {
  std::set<std::string> names;
  for (const GameRules& rules : kGames) {
    SCOPED_TRACE(rules.Name);
    std::vector<std::string_view> own = {rules.Name, rules.ShortName};
    own.insert(own.end(), rules.OtherNames.begin(), rules.OtherNames.end());
    for (std::string_view name : own) {
      if (name == rules.ShortName && name == rules.Name) continue;
      EXPECT_TRUE(names.insert(Upper(std::string(name))).second) << name;
    }
    const std::string draw = DrawFileName(rules, 7);
    for (const std::string& file :
         {std::string(rules.CounterFileName), std::string(rules.PublishedFileName), draw, IndexFileName(rules),
          DamagedName(draw, 2), DamagedName(rules.PublishedFileName, 1)}) {
      for (const std::string& spelt : {file, Upper(file)}) {
        const std::optional<StoreFile> found = StoreFileOf(spelt);
        ASSERT_TRUE(found) << spelt;
        EXPECT_EQ(found->game, &rules) << spelt;
      }
    }
  }
}

// The table's own promises: a draw file's pools hold every version's draw,
// versions are in date order, and each prize class names every pool.
TEST(GameTable, EveryVersionFitsTheStoredPools) {
  for (const GameRules& rules : kGames) {
    SCOPED_TRACE(rules.Name);
    int total = 0, highest = 0;
    for (const PoolRow& pool : rules.Pools) {
      total += pool.drawn;
      highest = std::max<int>(highest, pool.highest);
      EXPECT_FALSE(pool.columnNames.empty());
    }
    EXPECT_EQ(total, rules.NumbersPerDraw);
    EXPECT_EQ(highest, rules.HighestNumber);
    EXPECT_LE(rules.Pools.size(), static_cast<size_t>(kMostPools));
    CalendarDate previous;
    for (const GameVersion& version : rules.Versions) {
      ASSERT_EQ(version.pools.size(), rules.Pools.size());
      for (size_t p = 0; p < version.pools.size(); ++p) {
        EXPECT_EQ(version.pools[p].drawn, rules.Pools[p].drawn);
        EXPECT_GE(version.pools[p].lowest, rules.Pools[p].lowest);
        EXPECT_LE(version.pools[p].highest, rules.Pools[p].highest);
      }
      const CalendarDate first = FirstDrawOf(version);
      EXPECT_EQ(first.Known(), version.firstDraw[0] != '\0') << version.firstDraw;
      if (&version != &rules.Versions.front()) {
        EXPECT_LT(previous, first) << version.firstDraw;
      }
      previous = first;
      EXPECT_EQ(version.bonusPool, rules.Versions.back().bonusPool);
      for (const PrizeRow& prize : version.prizes) {
        for (size_t p = 0; p < version.pools.size(); ++p) EXPECT_LE(prize.hits[p], version.pools[p].drawn);
      }
    }
  }
}

// What the counting is handed of a version: the rules of its day.
TEST(GameTable, EachVersionHandsOutItsShape) {
  const GameRules& euro = *FindGame("eurojackpot");
  EXPECT_EQ(&VersionOn(euro, {2014, 10, 9}), &euro.Versions[0]);
  EXPECT_EQ(&VersionOn(euro, {2014, 10, 10}), &euro.Versions[1]);
  EXPECT_EQ(&VersionOn(euro, {}), &LatestVersion(euro));
  const GameShape shape = ShapeOfVersion(euro.Versions[1]);
  ASSERT_EQ(shape.pools.size(), 2u);
  EXPECT_EQ(shape.pools[1], (PoolShape{2, 1, 10, true, "euro numbers"}));
  EXPECT_FALSE(shape.bonus);
  ASSERT_EQ(shape.prizes.size(), 12u);
  EXPECT_EQ(shape.prizes.back(), (PrizeRule{"2+1", {2, 1}, BonusNeed::Ignored}));
  // The screens' games hand out the shape the counting already takes of them.
  for (const GameRules& rules : ScreenGames()) EXPECT_EQ(ShapeOfVersion(LatestVersion(rules)), ShapeOfGame(rules));
  const GameShape loto6 = ShapeOfVersion(LatestVersion(Game645));
  EXPECT_EQ(loto6.bonus, (BonusShape{1, 0, "bonus"}));
  EXPECT_EQ(loto6.prizes[1], (PrizeRule{"5+bonus", {5}, BonusNeed::Hit}));
  EXPECT_EQ(loto6.prizes[2], (PrizeRule{"5", {5}, BonusNeed::Missed}));
  // The same draw is Loto 7's before its change and none of its draws after.
  const Draw old = *MakeDraw(*FindGame("loto7"), std::vector<int>{1, 2, 3, 4, 5, 6, 38});
  EXPECT_EQ(VersionFault(*FindGame("loto7"), VersionOn(*FindGame("loto7"), {2018, 1, 3}), old), "");
  EXPECT_NE(VersionFault(*FindGame("loto7"), LatestVersion(*FindGame("loto7")), old), "");
}

// The chance of each version's top class, counted from its pools.
TEST(GameTable, GamesListsEachVersionWithItsChance) {
  const CliResult run = RunTizoCommand({"games", "--format", "csv"});
  ASSERT_EQ(run.code, 0) << run.err;
  for (const char* row : {"7/35,Loto 7 (Croatia),\"735, loto7, hr735, loto735\",2019-03-06,7 of 1-35 + bonus,",
                          "2022-03-25,5 of 1-50 + 2 of 1-12 (euro numbers),\"5+2, 5+1, 5+0, 4+2, 4+1, 3+2, 4+0, 2+2, "
                          "3+1, 3+0, 1+2, 2+1\",\"1 in 139,838,160\"",
                          "2013-05-04,6 of 1-49 + 1 of 0-9 (Superzahl),", "1 in 6,724,520", "1 in 7,059,052"}) {
    EXPECT_NE(run.out.find(row), std::string::npos) << row;
  }
  EXPECT_EQ(RunTizoCommand({"games"}).out.find("6/45: Loto 6/45, also on the full screen\n"), 0u);
}

}  // namespace
