// The ticket book's file: what a change writes reads back the same, and a
// book that does not read is refused by every change and left as it is.

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "core/Store.h"
#include "core/TicketBook.h"
#include "support/DirectoryTest.h"

namespace {

using TicketBookTest = DirectoryTest;

TicketBook Sample() {
  TicketBook book;
  book.tickets.push_back({3, &Game645, {{1, 2, 3, 4, 5, 6, 7}}, {{2024, 1, 7}, 0, 2}, 1400, "EUR"});
  book.tickets.push_back({5, &Game739, {{2, 9, 14, 21, 30, 35, 39}}, {{}, 12, 1}, 100, "HRK"});
  // A system entry over both of Eurojackpot's pools; a Superzahl of 0.
  book.tickets.push_back(
      {6, FindGame("eurojackpot"), {{3, 17, 22, 41, 48, 50}, {1, 7, 12}}, {{2024, 3, 1}, 0, 1}, 3600, "EUR"});
  book.tickets.push_back({7, FindGame("6aus49"), {{1, 2, 3, 4, 5, 6}, {0}}, {{2024, 3, 2}, 0, 1}, 120, "EUR"});
  book.prizes.push_back({&Game645, {2024, 1, 7}, 0, 4, 2530, "EUR"});
  book.prizes.push_back({&Game739, {}, 12, 5, 300, "HRK"});
  book.nextId = 9;
  return book;
}

TEST_F(TicketBookTest, AChangedBookReadsBackAsItWasWritten) {
  WriteFreshInstallation();
  EXPECT_FALSE(ReadTicketBook(Store().Directory()).exists);
  Store store;
  ASSERT_FALSE(ChangeTicketBook(store, [](TicketBook& book) -> std::optional<Fault> {
    book = Sample();
    return std::nullopt;
  }));
  const TicketBookReading reading = ReadTicketBook(Store().Directory());
  ASSERT_FALSE(reading.fault) << reading.fault->detail;
  EXPECT_EQ(reading.book, Sample());
  EXPECT_EQ(ReadFile(kTicketBookFile).substr(0, 15), "tizo tickets 1\n");
  // A removed ticket's number is not given again.
  ASSERT_FALSE(ChangeTicketBook(store, [](TicketBook& book) -> std::optional<Fault> {
    book.tickets.pop_back();
    return std::nullopt;
  }));
  EXPECT_EQ(ReadTicketBook(Store().Directory()).book.nextId, 9);
}

TEST(TicketPrizesTest, APrizeGivenAgainReplacesTheOneBefore) {
  TicketBook book = Sample();
  const PrizeAmount again[] = {{&Game645, {2024, 1, 7}, 0, 4, 2600, "EUR"},
                               {&Game645, {2024, 1, 7}, 0, 5, 200, "EUR"},
                               {&Game645, {2024, 1, 7}, 0, 5, 210, "EUR"}};
  SetPrizes(book, again);
  ASSERT_EQ(book.prizes.size(), 3u);
  EXPECT_EQ(book.prizes[0].cents, 2600);
  EXPECT_EQ(book.prizes[1], Sample().prizes[1]);
  EXPECT_EQ(book.prizes[2].cents, 210);
}

TEST_F(TicketBookTest, ADamagedBookIsReportedWithItsLineAndNoChangeWritesOverIt) {
  const std::string head = "tizo tickets 1\n# a comment\nnext\t4\n";
  const std::string good = "ticket\t3\t6/45\t1 2 3 4 5 6 7\t2024-01-07\t2\t14.00\tEUR\n";
  const std::pair<std::string, int> damaged[] = {
      {"", 0},
      {"tizo tickets 2\n" + good, 1},
      {head + good.substr(0, good.size() - 1), 4},
      {head + "ticket\t3\t6/45\t1 2 3 4 5 46\t2024-01-07\t2\t14.00\tEUR\n", 4},
      {head + "ticket\t3\t6/45\t1 2 3 4 5\t2024-01-07\t2\t14.00\tEUR\n", 4},
      {head + "ticket\t3\t6/45\t2 1 3 4 5 6\t2024-01-07\t2\t14.00\tEUR\n", 4},
      {head + "ticket\t3\t6/45\t1 2 3 4 5 6\t2024-02-30\t2\t14.00\tEUR\n", 4},
      {head + "ticket\t3\t6/45\t1 2 3 4 5 6\t#0\t2\t14.00\tEUR\n", 4},
      {head + "ticket\t3\t6/45\t1 2 3 4 5 6\t07.01.2024\t2\t14.00\tEUR\n", 4},
      {head + "ticket\t3\t6/45\t1 2 3 4 5 6\t2024-01-07\t0\t14.00\tEUR\n", 4},
      {head + "ticket\t3\t6/45\t1 2 3 4 5 6\t2024-01-07\t2\t14,00\tEUR\n", 4},
      {head + "ticket\t3\t6/45\t1 2 3 4 5 6\t2024-01-07\t2\t14.00\teur\n", 4},
      {head + "ticket\t3\t645\t1 2 3 4 5 6\t2024-01-07\t2\t14.00\tEUR\n", 4},
      {head + good + good, 5},
      {head + "prize\t6/45\t2024-01-07\t6\t1.00\tEUR\n", 4},
      {head + "next\t5\n", 4},
      {head + "tikcet\t3\n", 4},
      // Two pools need their "+", and each its own range.
      {head + "ticket\t3\teurojackpot\t1 2 3 4 5 6 7\t2024-01-07\t2\t14.00\tEUR\n", 4},
      {head + "ticket\t3\teurojackpot\t1 2 3 4 5 + 6 13\t2024-01-07\t2\t14.00\tEUR\n", 4},
      {head + "ticket\t3\t6aus49\t1 2 3 4 5 6 + 1 2\t2024-01-07\t2\t14.00\tEUR\n", 4},
      {head + "ticket\t3\t6/45\t1 2 3 + 4 5 6\t2024-01-07\t2\t14.00\tEUR\n", 4},
  };
  for (const auto& [text, line] : damaged) {
    WriteFile(kTicketBookFile, text);
    const TicketBookReading reading = ReadTicketBook(Store().Directory());
    ASSERT_TRUE(reading.fault) << text;
    EXPECT_EQ(reading.fault->file, kTicketBookFile);
    EXPECT_EQ(reading.fault->line, line) << text << reading.fault->detail;
    Store store;
    bool ran = false;
    EXPECT_TRUE(ChangeTicketBook(store, [&](TicketBook&) -> std::optional<Fault> {
      ran = true;
      return std::nullopt;
    }));
    EXPECT_FALSE(ran);
    EXPECT_EQ(ReadFile(kTicketBookFile), text);
  }
}

TEST_F(TicketBookTest, ALinkInTheBooksPlaceIsNeitherReadNorFollowed) {
  WriteFile("elsewhere", "tizo tickets 1\n");
  ASSERT_EQ(symlink("elsewhere", kTicketBookFile), 0);
  const TicketBookReading reading = ReadTicketBook(Store().Directory());
  ASSERT_TRUE(reading.fault);
  EXPECT_EQ(reading.fault->detail, "is a symbolic link");
  Store store;
  EXPECT_TRUE(ChangeTicketBook(store, [](TicketBook&) -> std::optional<Fault> { return std::nullopt; }));
  EXPECT_EQ(ReadFile("elsewhere"), "tizo tickets 1\n");
}

}  // namespace
