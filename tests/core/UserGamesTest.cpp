// What a game of the user's is to the rest of the program: a GameRules
// like a built-in one, found by its names, its files its own in any letter
// case, its prize classes as the lotteries mean them.

#include "core/UserGames.h"

#include <gtest/gtest.h>

#include <cctype>

#include "core/GamesFile.h"
#include "core/Layout.h"

namespace {

std::string Upper(std::string text) {
  for (char& ch : text) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return text;
}

class UserGamesTest : public ::testing::Test {
 protected:
  void TearDown() override { SetUserGames({}); }
};

PoolShape Pool(int drawn, int lowest, int highest) {
  PoolShape pool;
  pool.drawn = static_cast<int16_t>(drawn);
  pool.lowest = static_cast<int16_t>(lowest);
  pool.highest = static_cast<int16_t>(highest);
  return pool;
}

UserGameSpec Game(const std::string& name) {
  return {name, "", "", {Pool(6, 1, 45)}, true, {"6", "5+bonus", "5", "4", "0+bonus"}};
}

// Names chosen to look like the built-in games' files and the store's
// own: none of them takes another's file, nor a built-in game one of its.
TEST_F(UserGamesTest, EveryFileBelongsToItsOwnGameInAnyLetterCase) {
  const std::vector<UserGameSpec> games = {Game("max6"), Game("6col"),  Game("published6"),
                                           Game("tizo"), Game("games"), Game("6col-1")};
  SetUserGames(games);
  ASSERT_EQ(AllGames().size(), kGames.size() + games.size());
  for (const GameRules& rules : AllGames()) {
    SCOPED_TRACE(rules.Name);
    EXPECT_EQ(&AllGames()[GameIndex(rules)].get(), &rules);
    EXPECT_EQ(FindGame(Upper(rules.Name)), &rules);
    const std::string draw = DrawFileName(rules, 7);
    for (const std::string& file : {std::string(rules.CounterFileName), std::string(rules.PublishedFileName), draw,
                                    IndexFileName(rules), DamagedName(draw, 2)}) {
      for (const std::string& spelt : {file, Upper(file)}) {
        const std::optional<StoreFile> found = StoreFileOf(spelt);
        ASSERT_TRUE(found) << spelt;
        EXPECT_EQ(found->game, &rules) << spelt;
      }
    }
  }
  EXPECT_EQ(StoreFileOf("GAMES.TXT")->kind, StoreFileKind::UserGames);
  EXPECT_EQ(StoreFileOf("tizo.ini")->kind, StoreFileKind::Settings);
}

// A plain class beside one of the same hits with the bonus is without it;
// alone, the bonus does not matter.
TEST_F(UserGamesTest, PrizeClassesReadAsTheLotteriesMeanThem) {
  UserGameSpec two = {"two", "Two pools", "2022-03-25", {Pool(5, 1, 50), Pool(2, 0, 9)}, false, {"5+2", "5+0", "0+2"}};
  SetUserGames(std::vector<UserGameSpec>{Game("one"), two});
  const GameRules& one = *FindGame("one");
  EXPECT_EQ(one.NumbersPerDraw, 6);
  const std::span<const PrizeRow> prizes = one.Versions.back().prizes;
  ASSERT_EQ(prizes.size(), 5u);
  EXPECT_EQ(prizes[1].bonus, BonusNeed::Hit);
  EXPECT_EQ(prizes[2].bonus, BonusNeed::Missed);
  EXPECT_EQ(prizes[3].bonus, BonusNeed::Ignored);
  EXPECT_EQ(prizes[4].hits[0], 0);
  EXPECT_EQ(prizes[4].bonus, BonusNeed::Hit);
  const GameRules& pools = *FindGame("TWO");
  EXPECT_EQ(pools.NumbersPerDraw, 7);
  EXPECT_EQ(pools.HighestNumber, 50);
  EXPECT_EQ(pools.Pools[1].lowest, 0);
  EXPECT_EQ(pools.Versions.back().bonusPool, -1);
  EXPECT_EQ(std::string(pools.Versions.back().firstDraw), "2022-03-25");
  EXPECT_EQ(pools.Versions.back().prizes[1].hits[1], 0);
}

// Each rule of a game that could not be kept; the file's reader and the
// command both refuse it by these words.
TEST_F(UserGamesTest, AGameThatCannotBeKeptSaysWhy) {
  auto with = [](auto change) {
    UserGameSpec game = Game("x");
    change(game);
    return UserGameFault(game, {});
  };
  EXPECT_EQ(with([](UserGameSpec&) {}), "");
  EXPECT_NE(with([](UserGameSpec& g) { g.pools = {Pool(6, 1, 45), Pool(1, 1, 10), Pool(1, 1, 10)}; }), "");
  EXPECT_NE(with([](UserGameSpec& g) { g.pools = {Pool(5, 1, 50), Pool(3, 1, 12)}; }), "");  // 8 numbers a draw
  EXPECT_NE(with([](UserGameSpec& g) { g.pools = {Pool(6, 2, 45)}; }), "");
  EXPECT_NE(with([](UserGameSpec& g) { g.pools = {Pool(6, 1, 51)}; }), "");
  EXPECT_NE(with([](UserGameSpec& g) { g.pools = {Pool(6, 1, 6)}; }), "");  // every number drawn
  EXPECT_NE(with([](UserGameSpec& g) { g.pools = {Pool(6, 1, 7)}; }), "");  // no number left for the bonus
  EXPECT_NE(with([](UserGameSpec& g) { g.prizes = {}; }), "");
  EXPECT_NE(with([](UserGameSpec& g) { g.prizes = {"6", "6"}; }), "");
  EXPECT_NE(with([](UserGameSpec& g) { g.prizes = {"6+1"}; }), "");  // two pools named, one there
  EXPECT_NE(with([](UserGameSpec& g) { g.prizes = {"5+"}; }), "");
  EXPECT_NE(with([](UserGameSpec& g) { g.prizes = {"-1"}; }), "");
  EXPECT_NE(with([](UserGameSpec& g) { g.bonus = false; }), "");  // 5+bonus without a bonus
  EXPECT_NE(with([](UserGameSpec& g) { g.firstDraw = "2023-02-30"; }), "");
  EXPECT_NE(with([](UserGameSpec& g) { g.firstDraw = "1.2.2023"; }), "");
  EXPECT_NE(with([](UserGameSpec& g) { g.title = "a\tb"; }), "");
  PoolShape pool;
  for (const char* text : {"6/1-45x", "6-1/45", "6/1", "/1-45", "6/1--45", "six/1-45"}) {
    EXPECT_NE(ReadPoolText(text, pool), "") << text;
  }
}

// What the file holds reads back as the same games.
TEST_F(UserGamesTest, TheGamesFileReadsBackWhatItWrote) {
  const std::vector<UserGameSpec> games = {
      Game("one"), {"two", "Two pools", "2022-03-25", {Pool(5, 1, 50), Pool(2, 0, 9)}, false, {"5+2", "5+0", "0+2"}}};
  const GamesFileReading reading = ReadGamesText("games.txt", GamesFileContent(games));
  ASSERT_FALSE(reading.fault) << reading.fault->detail;
  EXPECT_EQ(reading.games, games);
}

}  // namespace
