// A system entry's combinations and the classes its combinations win,
// against a count of their own: every subset by a mask, each combination
// judged by its game's table of prize rows, and the two oldest games'
// published classes written out by hand.

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <vector>

#include "core/GameVersions.h"
#include "core/TicketEntry.h"
#include "core/TicketGame.h"
#include "core/TicketResults.h"

namespace {

std::vector<int16_t> OneTo(int n) {
  std::vector<int16_t> numbers;
  for (int k = 1; k <= n; ++k) numbers.push_back(static_cast<int16_t>(k));
  return numbers;
}

// Every subset of `size` of the numbers, by a bit mask.
template <class Visit>
void ForEachSubset(const std::vector<int16_t>& numbers, int size, Visit visit) {
  for (unsigned mask = 0; mask < (1u << numbers.size()); ++mask) {
    if (__builtin_popcount(mask) != size) continue;
    std::vector<int16_t> subset;
    for (size_t i = 0; i < numbers.size(); ++i) {
      if ((mask >> i) & 1u) subset.push_back(numbers[i]);
    }
    visit(subset);
  }
}

TEST(TicketEntryTest, ASystemEntryStandsForEveryCombinationOfItsPools) {
  const GameRules& euro = *FindGame("eurojackpot");
  const GameRules& lotto = *FindGame("6aus49");
  const std::tuple<const GameRules*, std::vector<int>, int64_t> sizes[] = {
      {&Game645, {6}, 1},         {&Game645, {7}, 7},      {&Game645, {10}, 210}, {&Game645, {20}, 38760},
      {&Game739, {8}, 8},         {&Game739, {20}, 77520}, {&euro, {5, 2}, 1},    {&euro, {6, 3}, 18},
      {&euro, {20, 12}, 1023264}, {&lotto, {7, 1}, 7},     {&lotto, {9, 1}, 84}};
  for (const auto& [game, counts, combinations] : sizes) {
    TicketPools pools;
    for (const int count : counts) pools.push_back(std::vector<int16_t>(static_cast<size_t>(count)));
    EXPECT_EQ(CombinationCount(*game, pools), combinations) << game->Name << " " << counts.front();
  }
}

// Numbers as typed, "+" (kPoolMark) between pools: the pools they make, or
// a fault.
TEST(TicketEntryTest, TypedNumbersMakeEachPoolOrAreRefused) {
  constexpr int P = kPoolMark;
  struct Case {
    const char* game;
    std::vector<int> typed;
    TicketPools pools;  // empty for a fault
  };
  const Case cases[] = {
      {"6/45", {7, 1, 2, 3, 4, 5, 6}, {{1, 2, 3, 4, 5, 6, 7}}},
      {"6/45", {1, 2, 3, 4, 5}, {}},
      {"6/45", {1, 2, 3, 4, 5, 46}, {}},
      {"6/45", {1, 2, 3, 4, 5, 5}, {}},
      {"6/45", {1, 2, 3, P, 4, 5, 6}, {}},
      {"6/45", {1, 2, 3, 4, 5, -1}, {}},
      {"6/45", {1, 2, 3, 4, 5, 32774}, {}},  // 6 as an int16_t
      {"7/39", {1, 2, 3, 4, 5, 6}, {}},
      // Without a "+", as many as the game draws, pool after pool.
      {"eurojackpot", {50, 3, 17, 22, 41, 12, 4}, {{3, 17, 22, 41, 50}, {4, 12}}},
      {"eurojackpot", {3, 17, 22, 41, 50, 8, P, 12, 1, 4}, {{3, 8, 17, 22, 41, 50}, {1, 4, 12}}},
      {"eurojackpot", {3, 17, 22, 41, 50, 8, 4, 12}, {}},
      {"eurojackpot", {3, 17, 22, 41, 50, 4, 65548}, {}},  // 12 as an int16_t
      {"eurojackpot", {3, 17, 22, 41, 50, P, 4, 13}, {}},
      {"eurojackpot", {3, 17, 22, 41, 50, P, 4}, {}},
      {"eurojackpot", {3, 17, 22, 41, 50, P, 4, 4}, {}},
      {"eurojackpot", {3, 17, 22, 41, P, 4, 5, 6}, {}},
      {"6aus49", {1, 2, 3, 4, 5, 6, 0}, {{1, 2, 3, 4, 5, 6}, {0}}},
      {"6aus49", {1, 2, 3, 4, 5, 6, 7, P, 9}, {{1, 2, 3, 4, 5, 6, 7}, {9}}},
      {"6aus49", {1, 2, 3, 4, 5, 6, P, 1, 2}, {}},
      {"6aus49", {1, 2, 3, 4, 5, 6, P, 10}, {}},
      {"6aus49", {1, 2, 3, 4, 5, 6, P}, {}},
  };
  for (const Case& c : cases) {
    const TypedTicket ticket = ReadTicketNumbers(*FindGame(c.game), c.typed);
    if (c.pools.empty()) {
      EXPECT_NE(ticket.fault, "") << c.game << " " << c.typed.size();
    } else {
      EXPECT_EQ(ticket.fault, "") << c.game;
      EXPECT_EQ(ticket.pools, c.pools) << c.game;
    }
  }
  EXPECT_EQ(TicketNumbersText({{3, 17, 22, 41, 50}, {4, 12}}), "3 17 22 41 50 + 4 12");
}

// A ticket is held to the rules of the draws it was played for.
TEST(TicketEntryTest, NumbersOutsideAVersionsRulesAreItsFault) {
  const GameRules& loto7 = *FindGame("loto7");
  const GameRules& euro = *FindGame("eurojackpot");
  const TicketPools loto{{1, 2, 3, 4, 5, 6, 38}};
  const TicketPools euroTen{{1, 2, 3, 4, 5}, {9, 11}};
  EXPECT_EQ(TicketVersionFault(loto7, loto7.Versions[0], loto), "");
  EXPECT_NE(TicketVersionFault(loto7, loto7.Versions[1], loto), "");
  EXPECT_EQ(TicketVersionFault(loto7, loto7.Versions[1], {{1, 2, 3, 4, 5, 6, 35}}), "");
  EXPECT_NE(TicketVersionFault(euro, euro.Versions[0], euroTen), "");
  EXPECT_NE(TicketVersionFault(euro, euro.Versions[1], euroTen), "");
  EXPECT_EQ(TicketVersionFault(euro, euro.Versions[2], euroTen), "");
}

TEST(TicketEntryTest, AmountsAndCurrenciesAreRefusedWhenTheyAreNone) {
  const std::pair<const char*, std::optional<int64_t>> amounts[] = {
      {"12.50", 1250}, {"12,5", 1250}, {"0", 0},         {"7", 700},           {"1000000000", kMostCents},
      {"", {}},        {"1.", {}},     {"1.234", {}},    {"-1", {}},           {"1000000000.01", {}},
      {"1e3", {}},     {".5", {}},     {"12.5 EUR", {}}, {"9999999999999", {}}};
  for (const auto& [text, cents] : amounts) EXPECT_EQ(ReadAmount(text), cents) << text;
  EXPECT_EQ(AmountText(1250), "12.50");
  EXPECT_EQ(AmountText(-5), "-0.05");
  EXPECT_TRUE(IsCurrency("EUR"));
  EXPECT_FALSE(IsCurrency("eur"));
  EXPECT_FALSE(IsCurrency("EURO"));
}

// The class as the lotteries publish them: all K numbers first, then K - 1
// with the bonus number, K - 1, K - 2, K - 3; 0 for no prize.
int PublishedClass(const GameRules& game, int hits, bool bonusOnTicket) {
  const int k = game.NumbersPerDraw;
  if (hits == k) return 1;
  if (hits == k - 1) return bonusOnTicket ? 2 : 3;
  if (hits == k - 2) return 4;
  if (hits == k - 3) return 5;
  return 0;
}

// An entry of 1 to 8 against every draw of the numbers 1 to 12 and every
// bonus number of 1 to 13 beside it: what a class depends on (how many of
// the entry's numbers are drawn, and whether the bonus is one of them)
// takes every value it can.
TEST(TicketEntryTest, EveryCombinationOfAnEntryWinsItsClassInEveryDraw) {
  for (const GameRules* game : {&Game645, &Game739}) {
    TicketEntry entry;
    entry.game = game;
    entry.pools = {OneTo(8)};
    const std::vector<int16_t> pool = OneTo(12);
    ForEachSubset(pool, game->NumbersPerDraw, [&](const std::vector<int16_t>& numbers) {
      Draw draw;
      draw.size = game->NumbersPerDraw;
      std::copy(numbers.begin(), numbers.end(), draw.numbers.begin());
      for (int16_t bonus = 1; bonus <= 13; ++bonus) {
        if (std::binary_search(numbers.begin(), numbers.end(), bonus)) continue;
        std::vector<int64_t> wanted(5, 0);
        int best = 0;
        std::vector<int> kinds;  // the hits of each combination
        ForEachSubset(entry.pools[0], game->NumbersPerDraw, [&](const std::vector<int16_t>& combination) {
          int hits = 0;
          for (const int16_t n : combination) hits += std::binary_search(numbers.begin(), numbers.end(), n);
          best = std::max(best, hits);
          kinds.push_back(hits);
          const bool bonusOn = std::binary_search(combination.begin(), combination.end(), bonus);
          if (const int c = PublishedClass(*game, hits, bonusOn); c > 0) ++wanted[static_cast<size_t>(c - 1)];
        });
        const Published facts{{}, "", bonus};
        const GameDraws stored{game, std::span(&draw, 1), std::span(&facts, 1)};
        const TicketResult result = JudgeTicket(entry, stored, 0, PrizeIndex({}));
        ASSERT_EQ(result.classCounts, wanted) << game->Name << " " << NumbersText(draw) << " + " << bonus;
        ASSERT_EQ(result.bestHits, std::vector<int16_t>{static_cast<int16_t>(best)});
        ASSERT_FALSE(result.bonusUnknownMatters);
        // Without the bonus number, a combination of K - 1 hits cannot be
        // told apart, and the result says so.
        const GameDraws unknown{game, std::span(&draw, 1), {}};
        ASSERT_EQ(JudgeTicket(entry, unknown, 0, PrizeIndex({})).bonusUnknownMatters,
                  std::find(kinds.begin(), kinds.end(), game->NumbersPerDraw - 1) != kinds.end());
      }
    });
  }
}

// The class of one combination as the game's table of prize rows gives it:
// the first row with its hits in every pool whose bonus need it meets.
int RowClass(const GameVersion& version, const std::vector<int16_t>& hits, bool bonusOn) {
  for (size_t r = 0; r < version.prizes.size(); ++r) {
    const PrizeRow& row = version.prizes[r];
    if (!std::equal(hits.begin(), hits.end(), row.hits.begin())) continue;
    if ((row.bonus == BonusNeed::Hit && !bonusOn) || (row.bonus == BonusNeed::Missed && bonusOn)) continue;
    return static_cast<int>(r);
  }
  return -1;
}

// Every combination of an entry, pool by pool.
template <class Visit>
void ForEachCombination(const GameVersion& version, const TicketPools& pools, size_t p,
                        std::vector<std::vector<int16_t>>& chosen, Visit visit) {
  if (p == pools.size()) {
    visit(static_cast<const std::vector<std::vector<int16_t>>&>(chosen));
    return;
  }
  ForEachSubset(pools[p], version.pools[p].drawn, [&](const std::vector<int16_t>& subset) {
    chosen[p] = subset;
    ForEachCombination(version, pools, p + 1, chosen, visit);
  });
}

// A day of the version's draws.
CalendarDate DayOf(const GameVersion& version) {
  return version.firstDraw[0] != '\0' ? FirstDrawOf(version) : CalendarDate{1990, 1, 1};
}

// For every version of every game: a system entry over each pool that
// takes one (two more numbers of the first, one more of a later pool of
// two or more) against draws that hit it 0 to K in each pool, with the
// bonus among its numbers, beside them, or not known. Each combination is
// judged alone by the game's rows and the counts must be the entry's.
TEST(TicketEntryTest, EveryGamesEntriesWinTheClassesOfTheirEveryCombination) {
  for (const GameRules& game : kGames) {
    for (const GameVersion& version : game.Versions) {
      SCOPED_TRACE(std::string(game.Name) + " " + version.firstDraw);
      TicketEntry entry;
      entry.game = &game;
      for (const PoolRow& pool : version.pools) {
        const int picked = pool.drawn == 1 ? 1 : pool.drawn + (entry.pools.empty() ? 2 : 1);
        std::vector<int16_t> numbers;
        for (int k = 0; k < picked; ++k) numbers.push_back(static_cast<int16_t>(pool.lowest + k));
        entry.pools.push_back(numbers);
      }
      // Each pool's draws: j of the entry's numbers and the rest from the top.
      std::vector<Draw> draws = {Draw{}};
      for (size_t p = 0; p < version.pools.size(); ++p) {
        const PoolRow& pool = version.pools[p];
        std::vector<Draw> longer;
        for (const Draw& start : draws) {
          for (int j = 0; j <= pool.drawn && j <= static_cast<int>(entry.pools[p].size()); ++j) {
            Draw draw = start;
            std::vector<int16_t> part(entry.pools[p].begin(), entry.pools[p].begin() + j);
            for (int k = 0; k < pool.drawn - j; ++k) part.push_back(static_cast<int16_t>(pool.highest - k));
            std::sort(part.begin(), part.end());
            for (const int16_t n : part) draw.numbers[static_cast<size_t>(draw.size++)] = n;
            longer.push_back(draw);
          }
        }
        draws = std::move(longer);
      }
      for (const Draw& draw : draws) {
        std::vector<std::vector<int16_t>> drawn;
        for (size_t p = 0; p < version.pools.size(); ++p) {
          const size_t start = PoolStart(version.pools, p);
          drawn.emplace_back(draw.numbers.begin() + static_cast<std::ptrdiff_t>(start),
                             draw.numbers.begin() + static_cast<std::ptrdiff_t>(start + version.pools[p].drawn));
        }
        std::vector<int16_t> bonuses = {0};  // not known
        if (version.bonusPool >= 0) {
          const auto b = static_cast<size_t>(version.bonusPool);
          for (const int16_t n : entry.pools[b]) {
            if (!std::binary_search(drawn[b].begin(), drawn[b].end(), n)) {
              bonuses.push_back(n);  // among the entry's numbers the draw missed
              break;
            }
          }
          bonuses.push_back(static_cast<int16_t>(drawn[b].front() - 1 > entry.pools[b].back()
                                                     ? drawn[b].front() - 1
                                                     : version.pools[b].highest - version.pools[b].drawn));
        }
        for (const int16_t bonus : bonuses) {
          std::vector<int64_t> wanted(version.prizes.size());
          std::vector<int16_t> best(version.pools.size());
          bool matters = false;
          std::vector<std::vector<int16_t>> chosen(entry.pools.size());
          ForEachCombination(version, entry.pools, 0, chosen, [&](const std::vector<std::vector<int16_t>>& c) {
            std::vector<int16_t> hits;
            for (size_t p = 0; p < c.size(); ++p) {
              int16_t h = 0;
              for (const int16_t n : c[p])
                if (std::binary_search(drawn[p].begin(), drawn[p].end(), n)) ++h;
              hits.push_back(h);
              best[p] = std::max(best[p], h);
            }
            bool bonusOn = false, couldHold = false;
            if (version.bonusPool >= 0) {
              const auto b = static_cast<size_t>(version.bonusPool);
              bonusOn = std::binary_search(c[b].begin(), c[b].end(), bonus);
              couldHold = hits[b] < version.pools[b].drawn;
            }
            if (const int row = RowClass(version, hits, bonusOn); row >= 0) ++wanted[static_cast<size_t>(row)];
            matters = matters ||
                      (bonus == 0 && couldHold && RowClass(version, hits, true) != RowClass(version, hits, false));
          });
          const Published facts{DayOf(version), "", bonus};
          const GameDraws stored{&game, std::span(&draw, 1), std::span(&facts, 1)};
          const TicketResult result = JudgeTicket(entry, stored, 0, PrizeIndex({}));
          ASSERT_EQ(result.version, &version);
          ASSERT_EQ(result.fault, "");
          ASSERT_EQ(result.classCounts, wanted) << NumbersText(draw) << " + " << bonus;
          ASSERT_EQ(result.bestHits, best);
          ASSERT_EQ(result.bonusUnknownMatters, matters) << NumbersText(draw);
        }
      }
    }
  }
}

// A game small enough to count out, with the shape of the real ones.
const GameShape kSmall{{{3, 1, 8, true, "numbers"}},
                       BonusShape{1, 0, "bonus"},
                       {{"3", {3}}, {"2+bonus", {2}, BonusNeed::Hit}, {"2", {2}, BonusNeed::Missed}, {"1", {1}}}};

TEST(TicketEntryTest, EachClassExpectsExactlyItsShareOfEveryDrawAndBonus) {
  const TicketPools ticket = {{2, 4, 7}};
  std::vector<long double> known(4), unknown(4);
  int draws = 0, outcomes = 0;
  const auto count = [&](std::vector<long double>& into, const Draw& draw, std::optional<int16_t> bonus) {
    const std::vector<int64_t> counts = CountEntryClasses(kSmall, ticket, draw, bonus).counts;
    for (size_t c = 0; c < 4; ++c) into[c] += static_cast<long double>(counts[c]);
  };
  ForEachSubset(OneTo(8), 3, [&](const std::vector<int16_t>& numbers) {
    const Draw draw = {{numbers[0], numbers[1], numbers[2]}, 3};
    ++draws;
    count(unknown, draw, std::nullopt);
    for (int16_t bonus = 1; bonus <= 8; ++bonus) {
      if (std::binary_search(numbers.begin(), numbers.end(), bonus)) continue;
      ++outcomes;
      count(known, draw, bonus);
    }
  });
  const std::vector<long double> expectKnown = ExpectedTicketClasses(kSmall, 1, 0);
  const std::vector<long double> expectUnknown = ExpectedTicketClasses(kSmall, 0, 1);
  for (size_t c = 0; c < 4; ++c) {
    EXPECT_NEAR(static_cast<double>(expectKnown[c]), static_cast<double>(known[c] / outcomes), 1e-15) << c;
    EXPECT_NEAR(static_cast<double>(expectUnknown[c]), static_cast<double>(unknown[c] / draws), 1e-15) << c;
  }
}

}  // namespace
