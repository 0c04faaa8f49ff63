// Every game's archives name their columns in their own words: each pool's
// names and the bonus number's must read for every game of the table, and
// a game without a bonus number must not fail on an archive's Zusatzzahl.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/GameVersions.h"
#include "core/HistoryImport.h"

namespace {

std::string Upper(std::string text) {
  for (char& c : text) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  return text;
}

// The header's names for the numbers, the nth name of each pool (its last
// where it has fewer), and a sound draw of the latest rules beside them:
// each pool's lowest numbers, given highest first.
struct NumberColumns {
  std::string header;
  std::string values;
  std::vector<int> drawn;  // as stored: each pool ascending
};

NumberColumns NamedNumbers(const GameRules& rules, size_t nth, bool upper) {
  NumberColumns columns;
  const GameVersion& latest = LatestVersion(rules);
  for (const PoolRow& pool : latest.pools) {
    std::string prefix(pool.columnNames[std::min(nth, pool.columnNames.size() - 1)]);
    if (upper) prefix = Upper(prefix);
    for (int k = 1; k <= pool.drawn; ++k) {
      columns.header += "," + (pool.drawn == 1 ? prefix : prefix + std::to_string(k));
      columns.values += "," + std::to_string(pool.lowest + pool.drawn - k);
      columns.drawn.push_back(pool.lowest + k - 1);
    }
  }
  return columns;
}

std::vector<int> Numbers(const Draw& draw) {
  const auto numbers = draw.Numbers();
  return {numbers.begin(), numbers.end()};
}

TEST(HeaderRoles, EveryGamesOwnColumnNamesImport) {
  const char* const kBonusNames[] = {"bonus", "Dopunski", "ZUSATZZAHL", "zz"};
  for (const GameRules& rules : kGames) {
    size_t mostNames = 0;
    for (const PoolRow& pool : rules.Pools) mostNames = std::max(mostNames, pool.columnNames.size());
    const bool drawsBonus = LatestVersion(rules).bonusPool >= 0;
    for (size_t nth = 0; nth < mostNames; ++nth) {
      for (const char* bonusName : kBonusNames) {
        const NumberColumns numbers = NamedNumbers(rules, nth, nth % 2 == 1);
        SCOPED_TRACE(std::string(rules.Name) + ": " + numbers.header + "," + bonusName);
        // A number past the main pool's drawn ones is a bonus of any game
        // that draws one from it.
        const std::string bonus = std::to_string(numbers.drawn[static_cast<size_t>(rules.Pools[0].drawn) - 1] + 1);
        const std::string text = "Datum,Kolo" + numbers.header + "," + bonusName + "\n2024-01-03,5/2024" +
                                 numbers.values + "," + bonus + "\n";
        const ParsedHistory history = ParseHistory(text, rules, {});
        ASSERT_TRUE(history.faults.empty()) << history.faults[0].reason;
        ASSERT_EQ(history.draws.size(), 1U);
        const ParsedDraw& draw = history.draws[0];
        EXPECT_EQ(Numbers(draw.draw), numbers.drawn);
        EXPECT_EQ(DateText(draw.published.date), "2024-01-03");
        EXPECT_EQ(draw.published.label, "5/2024");
        if (drawsBonus) {
          EXPECT_EQ(std::to_string(draw.published.bonus), bonus);
          EXPECT_TRUE(history.fileWarnings.empty());
        } else {
          EXPECT_EQ(draw.published.bonus, 0);
          ASSERT_EQ(history.fileWarnings.size(), 1U);
          EXPECT_EQ(history.fileWarnings[0].line, 1);
          const auto column = std::count(numbers.header.begin(), numbers.header.end(), ',') + 3;
          EXPECT_EQ(history.fileWarnings[0].reason, "field " + std::to_string(column) + " \"" + bonusName +
                                                        "\" is left out: " + rules.Name + " draws no bonus number");
        }
      }
    }
  }
}

const GameRules& Game(const char* name) { return *FindGame(name); }

// A bonus column left out is still no number: without names for the
// numbers, every other whole number is one, and the Zusatzzahl would be
// one too many.
TEST(HeaderRoles, ALeftOutBonusColumnIsNoNumber) {
  const ParsedHistory history = ParseHistory(
      "Datum;Lottozahlen;;;;;;Zusatzzahl;\n08.05.2013;3;12;17;25;33;41;7;0\n"
      "11.05.2013;4;5;6;7;8;9;;9\n",
      Game("6aus49"), {});
  ASSERT_TRUE(history.faults.empty()) << history.faults[0].reason;
  ASSERT_EQ(history.draws.size(), 2U);
  EXPECT_EQ(Numbers(history.draws[0].draw), (std::vector<int>{3, 12, 17, 25, 33, 41, 0}));
  EXPECT_EQ(Numbers(history.draws[1].draw), (std::vector<int>{4, 5, 6, 7, 8, 9, 9}));
  ASSERT_EQ(history.fileWarnings.size(), 1U);
  EXPECT_EQ(history.fileWarnings[0].reason, "field 8 \"Zusatzzahl\" is left out: 6aus49 draws no bonus number");
  // Unless --numbers takes it: a Superzahl column misnamed is still read.
  const ParsedHistory chosen = ParseHistory("Datum;Z1;Z2;Z3;Z4;Z5;Z6;ZZ\n08.05.2013;3;12;17;25;33;41;7\n",
                                            Game("6aus49"), {.columns = *ParseColumnList("2-8")});
  ASSERT_TRUE(chosen.faults.empty()) << chosen.faults[0].reason;
  ASSERT_EQ(chosen.draws.size(), 1U);
  EXPECT_EQ(Numbers(chosen.draws[0].draw), (std::vector<int>{3, 12, 17, 25, 33, 41, 7}));
  EXPECT_TRUE(chosen.fileWarnings.empty());
}

// A bonus column chosen by option for a game without one is the user's
// mistake, said once before any line is read, not once a line.
TEST(HeaderRoles, ABonusOptionForAGameWithoutOneIsOneFault) {
  std::string text;
  for (int k = 0; k < 30; ++k) text += "1,2,3,4,5,1,2," + std::to_string(k + 10) + "\n";
  const ImportOptions bonus{.columns = {1, 2, 3, 4, 5, 6, 7}, .bonusColumn = 8};
  const ParsedHistory history = ParseHistory(text, Game("eurojackpot"), bonus);
  ASSERT_EQ(history.faults.size(), 1U);
  EXPECT_EQ(history.faults[0].line, 0);
  EXPECT_EQ(history.faults[0].reason, "--bonus 8: eurojackpot draws no bonus number");
  EXPECT_EQ(history.faults[0].repeats, 0U);
  EXPECT_TRUE(history.draws.empty());
  // The same option for a game that draws one reads every line.
  const ImportOptions columns{.columns = {1, 2, 3, 4, 5, 6}, .bonusColumn = 7};
  EXPECT_EQ(ParseHistory("1,2,3,4,5,6,9\n", Game645, columns).draws.size(), 1U);
}

}  // namespace
