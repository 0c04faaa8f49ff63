#pragma once
// The games Tizo keeps, as one table: every list of games in the program
// reads it, so a new game is one row here. The screens know only the two
// games they were made for (ScreenGames), each with its texts beside the
// screens; every other game lives on the command line alone, as do the
// games a user adds to a store (core/UserGames.h), which AllGames lists
// after these.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/GameShape.h"

constexpr int kMostNumbersPerDraw = 7;
constexpr int kMostHighestNumber = 50;
constexpr int kMostPools = 2;

// A prize class: this many numbers of the ticket drawn, and with withBonus
// the draw's bonus number among the ticket's other numbers too.
struct PrizeClass {
  int16_t hits;
  bool withBonus;
};

// Highest first, as the lotteries list them.
inline constexpr PrizeClass kPrizeClasses645[] = {{6, false}, {5, true}, {5, false}, {4, false}, {3, false}};
inline constexpr PrizeClass kPrizeClasses739[] = {{7, false}, {6, true}, {6, false}, {5, false}, {4, false}};

// One pool of a game as the table writes it (core/GameShape.h's PoolShape
// as a constant). columnNames: the headers an archive gives this pool's
// columns, as prefixes of "1", "2"... or, for a pool of one number, alone.
struct PoolRow {
  int16_t drawn;
  int16_t lowest;
  int16_t highest;
  const char* name;
  std::span<const std::string_view> columnNames;
};

// A prize class as a rule on the hits of each pool (PrizeRule as a constant).
struct PrizeRow {
  const char* name;
  std::array<int16_t, kMostPools> hits;
  BonusNeed bonus = BonusNeed::Ignored;
};

// A game's rules from the draw on firstDraw ("YYYY-MM-DD"; "" for rules as
// old as the game's first draws in any store) until the next version's.
// bonusPool: the pool a bonus number is drawn from after the main draw, -1
// for none. dateSure: whether the publisher's own pages gave the date.
struct GameVersion {
  const char* firstDraw;
  std::span<const PoolRow> pools;
  int16_t bonusPool;
  const char* bonusName;
  std::span<const PrizeRow> prizes;
  bool dateSure = true;
};

struct GameRules {
  const char* Name;       // as the command line and the exports write it: "6/45"
  const char* ShortName;  // also taken by --game: "645"
  int16_t NumbersPerDraw;
  int16_t HighestNumber;
  const char* CounterFileName;
  const char* DrawFilePrefix;
  // Each draw as published (core/PublishedFile.h); no older program reads it.
  const char* PublishedFileName;
  // The combination test counts the draws that hit this many numbers or more.
  int16_t LowestCountedHits;
  // The hit classes the combination, prize and wheel figures count; empty
  // where they cannot count the game's classes yet.
  std::span<const PrizeClass> PrizeClasses;
  // What a player calls the game: "Eurojackpot", and more names --game takes.
  const char* Title;
  std::span<const std::string_view> OtherNames;
  // What a draw file holds, pool after pool: every version's draw fits it.
  std::span<const PoolRow> Pools;
  // Oldest first.
  std::span<const GameVersion> Versions;
  // The publisher and what of the rules could not be confirmed there.
  const char* Source;
  const char* Uncertain;
};

namespace games {

using Names = std::string_view;

inline constexpr Names kNumberColumns[] = {"n", "b", "br", "broj"};
inline constexpr Names kEuroColumns[] = {"e", "euro", "en"};
inline constexpr Names kStarColumns[] = {"s", "star", "stern", "e", "euro"};
inline constexpr Names kSuperzahlColumns[] = {"superzahl", "sz"};

inline constexpr PoolRow kPool645[] = {{6, 1, 45, "numbers", kNumberColumns}};
inline constexpr PoolRow kPool739[] = {{7, 1, 39, "numbers", kNumberColumns}};
inline constexpr PoolRow kPool735[] = {{7, 1, 35, "numbers", kNumberColumns}};
inline constexpr PoolRow kPool644[] = {{6, 1, 44, "numbers", kNumberColumns}};
inline constexpr PoolRow kPool649[] = {{6, 1, 49, "numbers", kNumberColumns},
                                       {1, 0, 9, "Superzahl", kSuperzahlColumns}};
inline constexpr PoolRow kPoolEuro8[] = {{5, 1, 50, "numbers", kNumberColumns},
                                         {2, 1, 8, "euro numbers", kEuroColumns}};
inline constexpr PoolRow kPoolEuro10[] = {{5, 1, 50, "numbers", kNumberColumns},
                                          {2, 1, 10, "euro numbers", kEuroColumns}};
inline constexpr PoolRow kPoolEuro12[] = {{5, 1, 50, "numbers", kNumberColumns},
                                          {2, 1, 12, "euro numbers", kEuroColumns}};
inline constexpr PoolRow kPoolStars9[] = {{5, 1, 50, "numbers", kNumberColumns},
                                          {2, 1, 9, "lucky stars", kStarColumns}};
inline constexpr PoolRow kPoolStars11[] = {{5, 1, 50, "numbers", kNumberColumns},
                                           {2, 1, 11, "lucky stars", kStarColumns}};
inline constexpr PoolRow kPoolStars12[] = {{5, 1, 50, "numbers", kNumberColumns},
                                           {2, 1, 12, "lucky stars", kStarColumns}};

constexpr BonusNeed kHit = BonusNeed::Hit;
constexpr BonusNeed kMissed = BonusNeed::Missed;

inline constexpr PrizeRow kPrizes645[] = {
    {"6", {6}}, {"5+bonus", {5}, kHit}, {"5", {5}, kMissed}, {"4", {4}}, {"3", {3}}};
inline constexpr PrizeRow kPrizes739[] = {
    {"7", {7}}, {"6+bonus", {6}, kHit}, {"6", {6}, kMissed}, {"5", {5}}, {"4", {4}}};
inline constexpr PrizeRow kPrizes739Plain[] = {{"7", {7}}, {"6", {6}}, {"5", {5}}, {"4", {4}}};
// Slovenia's and Austria's: the bonus number alone still wins.
inline constexpr PrizeRow kPrizes644[] = {{"6", {6}},          {"5+1", {5}, kHit},  {"5", {5}, kMissed},
                                          {"4+1", {4}, kHit},  {"4", {4}, kMissed}, {"3+1", {3}, kHit},
                                          {"3", {3}, kMissed}, {"0+1", {0}, kHit}};
inline constexpr PrizeRow kPrizesAt645[] = {{"6", {6}},          {"5+ZZ", {5}, kHit}, {"5", {5}, kMissed},
                                            {"4+ZZ", {4}, kHit}, {"4", {4}, kMissed}, {"3+ZZ", {3}, kHit},
                                            {"3", {3}, kMissed}, {"0+ZZ", {0}, kHit}};
inline constexpr PrizeRow kPrizes649[] = {{"6+SZ", {6, 1}}, {"6", {6, 0}},    {"5+SZ", {5, 1}},
                                          {"5", {5, 0}},    {"4+SZ", {4, 1}}, {"4", {4, 0}},
                                          {"3+SZ", {3, 1}}, {"3", {3, 0}},    {"2+SZ", {2, 1}}};
inline constexpr PrizeRow kPrizesEuro[] = {{"5+2", {5, 2}}, {"5+1", {5, 1}}, {"5+0", {5, 0}}, {"4+2", {4, 2}},
                                           {"4+1", {4, 1}}, {"4+0", {4, 0}}, {"3+2", {3, 2}}, {"2+2", {2, 2}},
                                           {"3+1", {3, 1}}, {"3+0", {3, 0}}, {"1+2", {1, 2}}, {"2+1", {2, 1}}};
// With twelve euro numbers 4+0 became likelier than 3+2, and the classes
// swapped their places.
inline constexpr PrizeRow kPrizesEuro12[] = {{"5+2", {5, 2}}, {"5+1", {5, 1}}, {"5+0", {5, 0}}, {"4+2", {4, 2}},
                                             {"4+1", {4, 1}}, {"3+2", {3, 2}}, {"4+0", {4, 0}}, {"2+2", {2, 2}},
                                             {"3+1", {3, 1}}, {"3+0", {3, 0}}, {"1+2", {1, 2}}, {"2+1", {2, 1}}};
inline constexpr PrizeRow kPrizesStars12[] = {{"5+2", {5, 2}}, {"5+1", {5, 1}}, {"5+0", {5, 0}}, {"4+2", {4, 2}},
                                              {"4+1", {4, 1}}, {"4+0", {4, 0}}, {"3+2", {3, 2}}, {"2+2", {2, 2}},
                                              {"3+1", {3, 1}}, {"3+0", {3, 0}}, {"1+2", {1, 2}}, {"2+1", {2, 1}}};
inline constexpr PrizeRow kPrizesStars13[] = {{"5+2", {5, 2}}, {"5+1", {5, 1}}, {"5+0", {5, 0}}, {"4+2", {4, 2}},
                                              {"4+1", {4, 1}}, {"3+2", {3, 2}}, {"4+0", {4, 0}}, {"2+2", {2, 2}},
                                              {"3+1", {3, 1}}, {"3+0", {3, 0}}, {"1+2", {1, 2}}, {"2+1", {2, 1}},
                                              {"2+0", {2, 0}}};

inline constexpr GameVersion kVersions645[] = {{"", kPool645, 0, "bonus", kPrizes645}};
inline constexpr GameVersion kVersions739[] = {{"", kPool739, 0, "bonus", kPrizes739}};
inline constexpr GameVersion kVersionsLoto7[] = {{"", kPool739, 0, "bonus", kPrizes739},
                                                 {"2019-03-06", kPool735, 0, "bonus", kPrizes739, false}};
inline constexpr GameVersion kVersionsRs739[] = {{"", kPool739, -1, "", kPrizes739Plain}};
inline constexpr GameVersion kVersionsSi644[] = {{"2023-03-01", kPool644, 0, "bonus", kPrizes644, false}};
inline constexpr GameVersion kVersionsAt645[] = {{"1986-09-07", kPool645, 0, "Zusatzzahl", kPrizesAt645}};
inline constexpr GameVersion kVersions649[] = {{"2013-05-04", kPool649, -1, "", kPrizes649, false}};
inline constexpr GameVersion kVersionsEuro[] = {{"2012-03-23", kPoolEuro8, -1, "", kPrizesEuro},
                                                {"2014-10-10", kPoolEuro10, -1, "", kPrizesEuro, false},
                                                {"2022-03-25", kPoolEuro12, -1, "", kPrizesEuro12}};
inline constexpr GameVersion kVersionsMillions[] = {{"2004-02-13", kPoolStars9, -1, "", kPrizesStars12},
                                                    {"2011-05-10", kPoolStars11, -1, "", kPrizesStars13, false},
                                                    {"2016-09-27", kPoolStars12, -1, "", kPrizesStars13}};

inline constexpr Names kNames645[] = {"loto6", "loto645", "hr645"};
inline constexpr Names kNames739[] = {"loto739"};
inline constexpr Names kNamesLoto7[] = {"loto7", "hr735", "loto735"};
inline constexpr Names kNamesRs739[] = {"rs739", "srbija", "serbia"};
inline constexpr Names kNamesSi644[] = {"si644", "slovenija", "slovenia"};
inline constexpr Names kNamesAt645[] = {"at645", "6aus45", "austria", "oesterreich"};
inline constexpr Names kNames649[] = {"de649", "lotto6aus49", "lotto", "germany", "deutschland"};
inline constexpr Names kNamesEuro[] = {"euro-jackpot"};
inline constexpr Names kNamesMillions[] = {"euro-millions"};

}  // namespace games

// The screens' two games first: their rows are the screens' own.
inline constexpr std::array<GameRules, 9> kGames{{
    {"6/45", "645", 6, 45, "max6.col", "6col.", "published6.txt", 3, kPrizeClasses645, "Loto 6/45", games::kNames645,
     games::kPool645, games::kVersions645, "Hrvatska Lutrija (Loto 6)", ""},
    {"7/39", "739", 7, 39, "max7.col", "7col.", "published7.txt", 4, kPrizeClasses739, "Loto 7/39", games::kNames739,
     games::kPool739, games::kVersions739, "", ""},
    {"7/35",
     "735",
     7,
     39,
     "max735.col",
     "735col.",
     "published735.txt",
     4,
     {},
     "Loto 7 (Croatia)",
     games::kNamesLoto7,
     games::kPool739,
     games::kVersionsLoto7,
     "Hrvatska Lutrija (Loto 7)",
     "the date of the first 7/35 draw; the 7/35 prize classes"},
    {"rs7/39",
     "srb739",
     7,
     39,
     "maxsrb739.col",
     "srb739col.",
     "publishedsrb739.txt",
     4,
     {},
     "Loto 7/39 (Serbia)",
     games::kNamesRs739,
     games::kPool739,
     games::kVersionsRs739,
     "Drzavna Lutrija Srbije (Loto)",
     "the prize classes (whether a bonus number is drawn, whether 3 hits win)"},
    {"si6/44",
     "slo644",
     6,
     44,
     "maxslo644.col",
     "slo644col.",
     "publishedslo644.txt",
     3,
     {},
     "Loto (Slovenia)",
     games::kNamesSi644,
     games::kPool644,
     games::kVersionsSi644,
     "Loterija Slovenije (Loto)",
     "the date of the first 6/44 draw (7/39 before, a game of its own here)"},
    {"at6/45",
     "aut645",
     6,
     45,
     "maxaut645.col",
     "aut645col.",
     "publishedaut645.txt",
     3,
     {},
     "Lotto 6 aus 45 (Austria)",
     games::kNamesAt645,
     games::kPool645,
     games::kVersionsAt645,
     "Oesterreichische Lotterien (Lotto 6 aus 45)",
     "since when the Zusatzzahl alone wins (0+ZZ); the Zusatzzahl is drawn since 1988"},
    {"6aus49",
     "649",
     7,
     49,
     "max649.col",
     "649col.",
     "published649.txt",
     3,
     {},
     "Lotto 6aus49 (Germany)",
     games::kNames649,
     games::kPool649,
     games::kVersions649,
     "DLTB (LOTTO 6aus49)",
     "the date of the change to the Superzahl 0-9 (the draws before, with a Zusatzzahl, are not this version)"},
    {"eurojackpot",
     "ej",
     7,
     50,
     "maxej.col",
     "ejcol.",
     "publishedej.txt",
     3,
     {},
     "Eurojackpot",
     games::kNamesEuro,
     games::kPoolEuro12,
     games::kVersionsEuro,
     "Eurojackpot (eurojackpot.org)",
     "the date of the change to 10 euro numbers; the prize classes before 2022-03-25"},
    {"euromillions",
     "em",
     7,
     50,
     "maxem.col",
     "emcol.",
     "publishedem.txt",
     3,
     {},
     "EuroMillions",
     games::kNamesMillions,
     games::kPoolStars12,
     games::kVersionsMillions,
     "EuroMillions (the participating lotteries)",
     "the date of the change to 11 lucky stars; the 2+0 class's start"},
}};

inline constexpr const GameRules& Game645 = kGames[0];
inline constexpr const GameRules& Game739 = kGames[1];

// Where pool p's numbers start in a draw of these pools.
inline size_t PoolStart(std::span<const PoolRow> pools, size_t p) {
  size_t start = 0;
  for (size_t k = 0; k < p; ++k) start += static_cast<size_t>(pools[k].drawn);
  return start;
}

// The full-screen program's games, in the order of its menus and checks.
constexpr size_t kScreenGameCount = 2;
inline constexpr std::span<const GameRules> ScreenGames() { return {kGames.data(), kScreenGameCount}; }
inline bool OnScreens(const GameRules& rules) { return &rules >= kGames.data() && &rules < kGames.data() + 2; }

// Every game the command line takes: kGames, then the user's games of the
// store it works on (core/UserGames.h).
using GameList = std::vector<std::reference_wrapper<const GameRules>>;
const GameList& AllGames();

inline bool IsBuiltIn(const GameRules& rules) {
  return &rules >= kGames.data() && &rules < kGames.data() + kGames.size();
}
size_t UserGameIndex(const GameRules& rules);

// The game's place in AllGames, for tables kept in the same order elsewhere.
inline size_t GameIndex(const GameRules& rules) {
  return IsBuiltIn(rules) ? static_cast<size_t>(&rules - kGames.data()) : UserGameIndex(rules);
}

inline std::string GameName(const GameRules& rules) { return rules.Name; }

// A game by any of its names, in any letter case; nullptr for anything else.
const GameRules* FindGame(std::string_view name);

// Hit classes of the combination test, lowest first.
inline int HitClassCount(const GameRules& rules) { return rules.NumbersPerDraw - rules.LowestCountedHits + 1; }

// K numbers from `lowest` to `highest`: all that the counting and the
// expected counts need of a game or of one pool of it, so that they also
// work for small games that tests can count out by hand. H, as the counting
// writes it, is how many numbers there are: Count().
struct DrawShape {
  int perDraw;  // K
  int highest;
  int lowest = 1;  // 0 for a pool such as the Superzahl 0-9
  constexpr int Count() const { return highest - lowest + 1; }
};

// A game of one pool may start at 0 (one pool of a game, as a game of its own).
inline constexpr DrawShape ShapeOf(const GameRules& rules) {
  return {rules.NumbersPerDraw, rules.HighestNumber, rules.Pools.size() == 1 ? rules.Pools[0].lowest : 1};
}
