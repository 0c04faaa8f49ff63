// The ledger on a small book worked out by hand: stakes on the month of an
// entry's first draw, winnings on their draw's, classes against their
// exact expected counts, and the return where every class is priced.

#include <gtest/gtest.h>

#include <vector>

#include "core/GameVersions.h"
#include "core/TicketGame.h"
#include "core/TicketResults.h"

namespace {

Draw D(std::vector<int> numbers) { return *MakeDraw(Game645, numbers); }

struct Fixture {
  std::vector<Draw> draws = {D({1, 2, 3, 4, 5, 6}), D({10, 11, 12, 13, 14, 15}), D({1, 2, 3, 20, 21, 22})};
  std::vector<Published> facts = {{{2024, 1, 30}, "", 7}, {{2024, 2, 2}, "", 16}, {{2025, 1, 5}, "", 0}};
  TicketBook book;

  Fixture() {
    // Class 2 in draw 1 (5 and the bonus), nothing in draw 2.
    book.tickets.push_back({1, &Game645, {{1, 2, 3, 4, 5, 7}}, {{2024, 1, 1}, 0, 2}, 200, "EUR"});
    // 7 combinations in draw 3, 4 of them with 3 hits; its second draw is to come.
    book.tickets.push_back({2, &Game645, {{1, 2, 3, 4, 5, 6, 8}}, {{}, 3, 2}, 700, "EUR"});
    // Class 5 in draw 3, unpriced: the amounts are in euros.
    book.tickets.push_back({3, &Game645, {{20, 21, 22, 23, 24, 25}}, {{2025, 1, 1}, 0, 1}, 100, "HRK"});
    book.prizes.push_back({&Game645, {2024, 1, 30}, 0, 2, 500000, "EUR"});
    const int64_t table[] = {100000000, 5000000, 200000, 5000, 200};
    for (int c = 1; c <= 5; ++c) book.prizes.push_back({&Game645, {}, 3, c, table[c - 1], "EUR"});
  }
};

std::vector<std::vector<std::string>> Sums(const std::vector<LedgerRow>& rows) {
  std::vector<std::vector<std::string>> sums;
  for (const LedgerRow& r : rows) {
    sums.push_back({r.period, r.currency, AmountText(r.stakedCents), AmountText(r.wonCents), AmountText(r.NetCents()),
                    std::to_string(r.unpricedWins)});
  }
  return sums;
}

TEST(TicketLedgerTest, StakesAndWinningsAddUpByMonthYearAndCurrency) {
  const Fixture f;
  const GameDraws games[] = {{&Game645, f.draws, f.facts}};
  const Ledger ledger = MakeLedger(f.book, games);
  using Rows = std::vector<std::vector<std::string>>;
  EXPECT_EQ(Sums(ledger.months), (Rows{{"2024-01", "EUR", "2.00", "5000.00", "4998.00", "0"},
                                       {"2024-02", "EUR", "0.00", "0.00", "0.00", "0"},
                                       {"2025-01", "EUR", "7.00", "8.00", "1.00", "0"},
                                       {"2025-01", "HRK", "1.00", "0.00", "-1.00", "1"}}));
  EXPECT_EQ(Sums(ledger.years), (Rows{{"2024", "EUR", "2.00", "5000.00", "4998.00", "0"},
                                      {"2025", "EUR", "7.00", "8.00", "1.00", "0"},
                                      {"2025", "HRK", "1.00", "0.00", "-1.00", "1"}}));
  EXPECT_EQ(Sums(ledger.totals), (Rows{{"total", "EUR", "9.00", "5008.00", "4999.00", "0"},
                                       {"total", "HRK", "1.00", "0.00", "-1.00", "1"}}));
  EXPECT_EQ(ledger.toCome, 1);
}

TEST(TicketLedgerTest, ClassesWonStandBesideTheirExactExpectedCounts) {
  const Fixture f;
  const GameDraws games[] = {{&Game645, f.draws, f.facts}};
  const Ledger ledger = MakeLedger(f.book, games);
  // 2 combinations in draws with a known bonus, 7 + 1 in draw 3 without.
  const std::vector<long double> expected = ExpectedTicketClasses(TicketShape(Game645.Versions[0]), 2, 8);
  const int64_t won[] = {0, 1, 0, 0, 5};
  ASSERT_EQ(ledger.classes.size(), 5u);
  for (size_t c = 0; c < 5; ++c) {
    EXPECT_EQ(ledger.classes[c].prizeClass, static_cast<int>(c + 1));
    EXPECT_EQ(ledger.classes[c].won, won[c]) << c;
    EXPECT_EQ(ledger.classes[c].expected, expected[c]) << c;
  }
}

TEST(TicketLedgerTest, TheReturnCoversOnlyDrawsWhoseEveryClassIsPriced) {
  const Fixture f;
  const GameDraws games[] = {{&Game645, f.draws, f.facts}};
  const Ledger ledger = MakeLedger(f.book, games);
  ASSERT_EQ(ledger.returns.size(), 2u);
  const ReturnFigures& euros = ledger.returns[0];
  EXPECT_EQ(euros.currency, "EUR");
  EXPECT_EQ(euros.drawsPlayed, 3);
  EXPECT_EQ(euros.draws, 1);  // entry 2 in draw 3
  EXPECT_EQ(euros.staked, 350);
  EXPECT_EQ(euros.won, 800);
  const std::vector<long double> chances = ExpectedTicketClasses(TicketShape(Game645.Versions[0]), 1, 0);
  const long double perCombination = chances[0] * 100000000 + chances[1] * 5000000 + chances[2] * 200000 +
                                     chances[3] * 5000 + chances[4] * 200;
  EXPECT_NEAR(static_cast<double>(euros.expected), static_cast<double>(7 * perCombination), 1e-9);
  EXPECT_EQ(ledger.returns[1].currency, "HRK");
  EXPECT_EQ(ledger.returns[1].draws, 0);
}

TEST(TicketLedgerTest, AnEntryIsPlayedInTheDrawsItNames) {
  const Fixture f;
  const GameDraws stored{&Game645, f.draws, f.facts};
  // By date: the first draws on or after it, whatever order they were stored in.
  std::vector<Published> shuffled = f.facts;
  std::swap(shuffled[0], shuffled[1]);
  const GameDraws reordered{&Game645, f.draws, shuffled};
  EXPECT_EQ(DrawsPlayed({{2024, 1, 31}, 0, 2}, stored).drawn, (std::vector<size_t>{1, 2}));
  EXPECT_EQ(DrawsPlayed({{2024, 1, 1}, 0, 2}, reordered).drawn, (std::vector<size_t>{1, 0}));
  EXPECT_EQ(DrawsPlayed({{2025, 1, 6}, 0, 3}, stored).toCome, 3);
  // By number, where the store has no dates.
  const GameDraws undated{&Game645, f.draws, {}};
  EXPECT_EQ(DrawsPlayed({{2024, 1, 1}, 0, 1}, undated).toCome, 1);
  const PlayedDraws byNumber = DrawsPlayed({{}, 2, 5}, undated);
  EXPECT_EQ(byNumber.drawn, (std::vector<size_t>{1, 2}));
  EXPECT_EQ(byNumber.toCome, 3);
}

// Eurojackpot's rules of 2014 and of 2022 have classes of the same names
// but not the same chances: each version is tallied apart, its expected
// counts those of its own pools for every combination played in it.
TEST(TicketLedgerTest, AGameThatChangedItsRulesTalliesEachVersionApart) {
  const GameRules& euro = *FindGame("eurojackpot");
  const std::vector<Draw> draws = {*MakeDraw(euro, std::vector<int>{1, 2, 3, 40, 41, 6, 10}),
                                   *MakeDraw(euro, std::vector<int>{1, 2, 3, 4, 42, 7, 12}),
                                   *MakeDraw(euro, std::vector<int>{10, 20, 30, 40, 50, 1, 2})};
  const std::vector<Published> facts = {{{2022, 3, 18}, "", 0}, {{2022, 3, 25}, "", 0}, {{2022, 3, 29}, "", 0}};
  TicketBook book;
  // 6 numbers and 3 euro numbers: 18 combinations in each of three draws.
  book.tickets.push_back({1, &euro, {{1, 2, 3, 4, 5, 6}, {6, 7, 8}}, {{2022, 3, 1}, 0, 3}, 10800, "EUR"});
  const GameDraws games[] = {{&euro, draws, facts}};
  const Ledger ledger = MakeLedger(book, games);
  ASSERT_EQ(ledger.classes.size(), 24u);
  const GameVersion* versions[] = {&euro.Versions[1], &euro.Versions[2]};
  const long double played[] = {18, 36};
  std::vector<int64_t> won[2] = {std::vector<int64_t>(12), std::vector<int64_t>(12)};
  for (size_t n = 0; n < draws.size(); ++n) {
    const TicketResult result = JudgeTicket(book.tickets[0], games[0], n, PrizeIndex({}));
    for (size_t c = 0; c < 12; ++c) won[n == 0 ? 0 : 1][c] += result.classCounts[c];
  }
  for (size_t v = 0; v < 2; ++v) {
    const std::vector<long double> chances = ExpectedTicketClasses(TicketShape(*versions[v]), 1, 0);
    for (size_t c = 0; c < 12; ++c) {
      const ClassTally& tally = ledger.classes[v * 12 + c];
      EXPECT_EQ(tally.version, versions[v]);
      EXPECT_EQ(tally.won, won[v][c]) << v << " " << c;
      EXPECT_NEAR(static_cast<double>(tally.expected), static_cast<double>(played[v] * chances[c]), 1e-15);
    }
  }
  // 2 euro numbers of 10 are likelier than of 12.
  EXPECT_GT(ledger.classes[0].expected / 18, ledger.classes[12].expected / 36);
}

}  // namespace
