// The ticket book through the command line: a wheel's tickets kept and
// judged in the draws they were played for, what no ticket can be, a
// damaged book refused and reported, and the book carried to another store.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/CliTest.h"
#include "support/DirectoryTest.h"

namespace {

using TicketsCommandTest = DirectoryTest;

const std::string kArchive =
    "date,n1,n2,n3,n4,n5,n6,zz\n"
    "2024-01-03,1,2,3,4,5,6,7\n"
    "2024-01-07,3,8,14,19,25,31,2\n"
    "2024-01-10,7,8,20,21,30,44,45\n";

void WriteArchive() {
  DirectoryTest::WriteFreshInstallation();
  ASSERT_EQ(RunTizoCommand({"import", "--game", "6/45", "-"}, kArchive).code, 0);
}

TEST_F(TicketsCommandTest, AWheelsTicketsAreKeptAndJudgedInTheDrawsTheyWerePlayedFor) {
  WriteArchive();
  const CliResult wheel = RunTizoCommand(
      {"wheel", "--game", "6/45", "--guarantee", "4if4", "3", "8", "14", "19", "25", "31", "36", "42"});
  ASSERT_EQ(wheel.code, 0);
  WriteFile("wheel.txt", wheel.out);
  const CliResult added = RunTizoCommand({"tickets", "add", "--game", "6/45", "--date", "2024-01-05", "--draws", "3",
                                          "--stake", "7", "--file", "wheel.txt"});
  ASSERT_EQ(added.code, 0) << added.err;
  EXPECT_EQ(added.out.substr(0, added.out.find('\n')),
            "ticket 1: 6/45 3 8 14 19 25 31, 3 draws from 2024-01-05, 7.00 EUR");
  // Draw 2 holds six of the eight numbers: the wheel's guarantee shows.
  const CliResult won = RunTizoCommand({"tickets", "won", "--last", "2"});
  ASSERT_EQ(won.code, 0) << won.err;
  EXPECT_EQ(won.out.substr(0, won.out.find('\n')), "6/45 draw 2, 2024-01-07: 3 8 14 19 25 31, bonus 2");
  EXPECT_NE(won.out.find("  ticket 1: 6 hits, class 1, the amount not given\n"), std::string::npos) << won.out;
  EXPECT_NE(won.out.find("14 ticket draws, 7 with a prize\n"), std::string::npos) << won.out;
  // The latest draw at once: each ticket, won or not.
  const CliResult latest = RunTizoCommand({"tickets", "won", "--format", "csv"});
  EXPECT_EQ(std::count(latest.out.begin(), latest.out.end(), '\n'), 8) << latest.out;
  EXPECT_EQ(latest.out.substr(0, latest.out.find('\n')), "game,draw,date,ticket,hits,classes,won,currency,unpriced");
  // One draw to come for each of the 7 entries.
  const CliResult ledger = RunTizoCommand({"tickets", "ledger"});
  EXPECT_NE(ledger.out.find("2024-01       EUR   49.00"), std::string::npos) << ledger.out;
  EXPECT_NE(ledger.out.find("7 ticket draws not drawn or not stored yet."), std::string::npos) << ledger.out;
  const CliResult report = RunTizoCommand({"report", "--game", "6/45"});
  EXPECT_NE(report.out.find("<section id=\"tickets\">"), std::string::npos);
  EXPECT_EQ(RunTizoCommand({"report", "--game", "7/39"}).out.find("id=\"tickets\""), std::string::npos);
}

TEST_F(TicketsCommandTest, WhatNoTicketOrPrizeCanBeIsRefusedAndChangesNothing) {
  WriteArchive();
  ASSERT_EQ(
      RunTizoCommand({"tickets", "add", "--game", "6/45", "--draw", "1", "--stake", "1", "1", "2", "3", "4", "5", "6"})
          .code,
      0);
  const std::string before = ReadFile("tickets.txt");
  const std::vector<std::pair<std::vector<std::string>, std::string>> refused = {
      {{"add", "--game", "6/45", "--stake", "1", "1", "2", "3", "4", "5", "6"}, "needs --date or --draw"},
      {{"add", "--game", "6/45", "--draw", "1", "--stake", "1"}, "needs the numbers or --file"},
      {{"add", "--game", "6/45", "--draw", "1", "--stake", "1.234", "1", "2", "3", "4", "5", "6"}, "--stake"},
      {{"add", "--game", "6/45", "--draw", "1", "--stake", "1", "--currency", "eur", "1", "2", "3", "4", "5", "6"},
       "--currency"},
      {{"add", "--game", "6/45", "--draw", "1", "--stake", "1", "1", "2", "3", "4", "5"}, "5 given"},
      {{"add", "--game", "6/45", "--draw", "1", "--stake", "1", "1", "2", "3", "4", "5", "46"}, "46 is out of range"},
      {{"add", "--game", "7/39", "--draw", "1", "--stake", "1", "1", "2", "3", "4", "5", "6", "6"}, "6 is repeated"},
      {{"add", "--game", "6/45", "--date", "2024-01-01", "--draw", "1", "--stake", "1", "1", "2", "3", "4", "5", "6"},
       "does not go with"},
      {{"prize", "--game", "6/45", "--draw", "1", "--class", "6", "--amount", "1"}, "prize classes 1 to 5"},
      {{"prize", "--game", "6/45", "--class", "1", "--amount", "1"}, "needs --date or --draw"},
      {{"add", "--game", "eurojackpot", "--draw", "1", "--stake", "1", "1", "2", "3", "4", "5", "+", "6", "13"},
       "13 is out of range"},
      {{"add", "--game", "eurojackpot", "--draw", "1", "--stake", "1", "1", "2", "3", "4", "5", "6", "+", "7"},
       "2 to 12 different euro numbers from 1 to 12; 1 given"},
      // Loto 7 draws 7 of 35 since 2019.
      {{"add", "--game", "loto7", "--date", "2024-01-01", "--stake", "1", "1", "2", "3", "4", "5", "6", "38"},
       "number 38 is out of range 1-35 of the rules from 2019-03-06"},
      {{"prize", "--game", "eurojackpot", "--draw", "1", "--class", "13", "--amount", "1"}, "prize classes 1 to 12"},
  };
  for (const auto& [arguments, message] : refused) {
    std::vector<std::string> words{"tickets"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    const CliResult result = RunTizoCommand(words);
    EXPECT_EQ(result.code, 2) << message;
    EXPECT_NE(result.err.find(message), std::string::npos) << result.err;
  }
  const CliResult unknown = RunTizoCommand({"tickets", "remove", "1", "9"});
  EXPECT_EQ(unknown.code, 1);
  EXPECT_EQ(unknown.err, "tizo: no ticket 9 in the book; nothing removed\n");
  WriteFile("bad.txt", "1 2 3 4 5 6\n1 2 3 4 5 x\n");
  const CliResult file = RunTizoCommand(
      {"tickets", "add", "--game", "6/45", "--draw", "1", "--stake", "1", "--file", "bad.txt"});
  EXPECT_EQ(file.code, 1);
  EXPECT_EQ(file.err,
            "tizo: bad.txt:2: 1 2 3 4 5 x is not a ticket: \"x\" is not a number (one ticket a line, its numbers "
            "apart by blanks, commas or semicolons)\n");
  EXPECT_EQ(ReadFile("tickets.txt"), before);
}

// Eurojackpot went from 10 euro numbers to 12 on 2022-03-25: a system
// entry over both pools is judged by each draw's rules, and one whose
// numbers the older rules did not have is said so in that draw.
TEST_F(TicketsCommandTest, AGameOfTwoPoolsIsJudgedByTheRulesOfEachDraw) {
  DirectoryTest::WriteFreshInstallation();
  const std::string archive =
      "date,n1,n2,n3,n4,n5,e1,e2\n"
      "2022-03-18,1,2,3,40,41,6,10\n"
      "2022-03-25,1,2,3,4,42,7,12\n";
  ASSERT_EQ(RunTizoCommand({"import", "--game", "eurojackpot", "-"}, archive).code, 0);
  const CliResult system = RunTizoCommand({"tickets", "add", "--game", "eurojackpot", "--date", "2022-03-18",
                                           "--draws", "2", "--stake", "48", "1", "2", "3", "4", "5", "6", "+", "6",
                                           "7"});
  ASSERT_EQ(system.code, 0) << system.err;
  EXPECT_EQ(system.out,
            "ticket 1: eurojackpot 1 2 3 4 5 6 + 6 7 (6 combinations), 2 draws from 2022-03-18, 48.00 EUR\n");
  WriteFile("later.txt", "1 2 3 4 5 + 11 12\n");
  ASSERT_EQ(
      RunTizoCommand({"tickets", "add", "--game", "ej", "--draw", "1", "--stake", "2", "--file", "later.txt"}).code,
      0);
  const CliResult won = RunTizoCommand({"tickets", "won", "--last", "2"});
  ASSERT_EQ(won.code, 0) << won.err;
  // Draw 1 holds 3 of the 6 numbers and 1 of the 2 euro numbers: the 3
  // combinations without one of 1, 2, 3 are 2+1, the other 3 are 3+1.
  EXPECT_NE(
      won.out.find(
          "eurojackpot draw 1, 2022-03-18: 1 2 3 40 41 + 6 10\n  ticket 1 (6 combinations): 3+1 hits, 3 in class 9, 3 in class 12"),
      std::string::npos)
      << won.out;
  EXPECT_NE(won.out.find("  ticket 2: not judged, its numbers do not fit this draw's rules: euro number 11 is out of "
                         "range 1-10 of the rules from 2014-10-10\n"),
            std::string::npos)
      << won.out;
  EXPECT_NE(won.out.find("eurojackpot draw 2, 2022-03-25: 1 2 3 4 42 + 7 12\n  ticket 1 (6 combinations): 4+1 hits"),
            std::string::npos)
      << won.out;
  const CliResult ledger = RunTizoCommand({"tickets", "ledger", "--format", "json"});
  EXPECT_NE(ledger.out.find("\"rules\":\"from 2014-10-10\""), std::string::npos) << ledger.out;
  EXPECT_NE(ledger.out.find("\"rules\":\"from 2022-03-25\""), std::string::npos) << ledger.out;
  EXPECT_NE(ledger.out.find("1 ticket draw not judged"), std::string::npos) << ledger.out;
}

TEST_F(TicketsCommandTest, ADamagedBookIsReportedByCheckAndRefusedByEveryCommandThatReadsIt) {
  WriteArchive();
  WriteFile("tickets.txt", "tizo tickets 1\nnext\t2\nticket\t1\t6/45\t1 2 3 4 5 99\t#1\t1\t1.00\tEUR\n");
  const CliResult check = RunTizoCommand({"check"});
  EXPECT_EQ(check.code, 1);
  EXPECT_NE(check.err.find("tizo: tickets.txt:3: the numbers do not read"), std::string::npos) << check.err;
  for (const std::vector<std::string>& words :
       {std::vector<std::string>{"tickets", "add", "--game", "6/45", "--draw", "1", "--stake", "1", "1", "2", "3", "4",
                                 "5", "6"},
        {"tickets", "remove", "1"},
        {"tickets", "won"},
        {"tickets", "ledger"},
        {"tickets", "list"},
        {"tickets", "export"}}) {
    const CliResult result = RunTizoCommand(words);
    EXPECT_EQ(result.code, 1) << words[1];
    EXPECT_NE(result.err.find("tickets.txt:3:"), std::string::npos) << result.err;
  }
  EXPECT_EQ(ReadFile("tickets.txt"), "tizo tickets 1\nnext\t2\nticket\t1\t6/45\t1 2 3 4 5 99\t#1\t1\t1.00\tEUR\n");
}

TEST_F(TicketsCommandTest, AnExportedBookImportsIntoAnotherStoreOnce) {
  WriteArchive();
  ASSERT_EQ(RunTizoCommand({"tickets", "add", "--game", "7/39", "--date", "2024-01-01", "--stake", "3.50",
                            "--currency", "HRK", "1", "2", "3", "4", "5", "6", "7", "8"})
                .code,
            0);
  ASSERT_EQ(RunTizoCommand({"tickets", "prize", "--game", "7/39", "--draw", "4", "--class", "5", "--amount", "1.5",
                            "--currency", "HRK"})
                .code,
            0);
  ASSERT_EQ(RunTizoCommand({"tickets", "export", "--output", "book.txt"}).code, 0);
  EXPECT_EQ(ReadFile("book.txt"), ReadFile("tickets.txt"));
  std::filesystem::create_directory("copy");
  ASSERT_EQ(RunTizoCommand({"--data", "copy", "init"}).code, 0);
  const CliResult first = RunTizoCommand({"--data", "copy", "tickets", "import", "book.txt"});
  EXPECT_EQ(first.out, "1 ticket added, 0 already in the book, 1 prize amount kept\n") << first.err;
  EXPECT_EQ(RunTizoCommand({"--data", "copy", "tickets", "import", "book.txt"}).out,
            "0 tickets added, 1 already in the book, 1 prize amount kept\n");
  EXPECT_EQ(ReadFile("copy/tickets.txt"), ReadFile("tickets.txt"));
}

}  // namespace
