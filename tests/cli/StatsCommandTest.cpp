#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "cli/CliTest.h"
#include "cli/StatsReport.h"
#include "core/Fairness.h"
#include "core/Statistics.h"
#include "support/DirectoryTest.h"

// `tizo stats` through the real binary: every statistic in every format,
// the latest draws, the tickets and a damaged store.
namespace {

using StatsCommandTest = DirectoryTest;

bool StartsWith(const std::string& text, const std::string& start) { return text.starts_with(start); }

const std::vector<std::vector<int>> kDraws645 = {
    {3, 12, 17, 25, 33, 41}, {1, 2, 3, 4, 5, 45}, {7, 8, 20, 21, 30, 44}, {3, 12, 17, 26, 34, 42}};

std::vector<std::string> Arguments(const std::string& statistic, const std::string& format) {
  std::vector<std::string> arguments{"stats", statistic, "--game", "6/45", "--format", format};
  if (statistic == "combination") arguments.insert(arguments.end(), {"1", "2", "3", "4", "5", "6"});
  return arguments;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<std::vector<int>> Store(bool fair) {
  FairRandom random(7);
  std::vector<std::vector<int>> draws;
  for (int n = 0; n < 60; ++n) {
    const Draw draw = RandomDraw(ShapeOf(Game645), random);
    draws.push_back(fair ? std::vector<int>(draw.Numbers().begin(), draw.Numbers().end())
                         : std::vector<int>{1, 2, 3, 4, 5, 6});
  }
  return draws;
}

// The same rows in CSV and JSON, the test in JSON and under the table; a
// store of one draw over and over is unlikely in every statistic (a fair
// one may be too, in about one table of twenty).
TEST_F(StatsCommandTest, EveryStatisticInEveryFormat) {
  for (const bool fair : {true, false}) {
    WriteFreshInstallation();
    WriteStore(Game645, Store(fair));
    for (const StatisticCounting& counting : kStatisticCountings) {
      SCOPED_TRACE(std::string(counting.name) + (fair ? " fair" : " loaded"));
      const CliResult csv = RunTizoCommand(Arguments(counting.name, "csv"));
      const CliResult json = RunTizoCommand(Arguments(counting.name, "json"));
      const CliResult table = RunTizoCommand(Arguments(counting.name, "table"));
      ASSERT_EQ(csv.code + json.code + table.code, 0) << csv.err << json.err << table.err;
      const std::vector<std::string> rows = Lines(csv.out);
      EXPECT_PRED2(StartsWith, rows.at(0), std::string(counting.classColumn) + ",count,share,expected");
      const auto parsed = nlohmann::json::parse(json.out);
      EXPECT_EQ(parsed["statistic"], counting.name);
      EXPECT_EQ(parsed["draws"], 60);
      EXPECT_EQ(parsed["rows"].size(), rows.size() - 1);
      const auto& test = parsed["test"];
      for (const char* key : {"method", "statistic", "df", "p_value", "verdict", "note"}) {
        EXPECT_TRUE(test.contains(key)) << key;
      }
      const std::string verdict = test["verdict"];
      const bool unlikely = verdict.starts_with("A difference this large is rare under a fair draw (p ");
      EXPECT_TRUE(unlikely ||
                  (fair && verdict.starts_with("A difference this large is not rare under a fair draw (p = ")))
          << verdict;
      EXPECT_NE(table.out.find("6/45: " + std::string(counting.name) + " over 60 draws\n"), std::string::npos);
      const size_t at = table.out.find("\n" + verdict + "\n");
      EXPECT_NE(at, std::string::npos) << table.out;
      EXPECT_NE(table.out.find("\nEvery combination has the same chance, 1 in 8,145,060,", at), std::string::npos)
          << table.out;
    }
  }
}

// A share is the count's exact percentage: the spans of 7 draws add up to
// 100 (in whole percent, as the screens show them, to 98).
TEST_F(StatsCommandTest, SharesAddUpWherePercentsDoNot) {
  WriteFreshInstallation();
  const std::vector<std::vector<int>> draws = Store(true);
  WriteStore(Game645, {draws.begin(), draws.begin() + 7});
  double shares = 0;
  int percents = 0;
  const std::vector<std::string> rows = Lines(
      RunTizoCommand({"stats", "span", "--game", "6/45", "--format", "csv"}).out);
  for (size_t r = 1; r < rows.size(); ++r) {
    std::istringstream fields(rows[r]);
    std::string value, count, share, expected, percent;
    std::getline(fields, value, ',');
    std::getline(fields, count, ',');
    std::getline(fields, share, ',');
    std::getline(fields, expected, ',');
    std::getline(fields, percent, ',');
    shares += std::stod(share);
    percents += std::stoi(percent);
  }
  EXPECT_NEAR(shares, 100, 0.2);
  EXPECT_LT(percents, 100);
}

TEST_F(StatsCommandTest, LastCountsTheLatestDraws) {
  WriteFreshInstallation();
  WriteStore(Game645, kDraws645);
  const CliResult frequency = RunTizoCommand(
      {"stats", "frequency", "--game", "6/45", "--last", "2", "--format", "csv"});
  // Number 3 in draws 1, 2 and 4: once in the last two, in the store's draw 4.
  EXPECT_NE(frequency.out.find("\n3,1,50.0,0.27,50,4,,0,1,1.53,1.3,98.7\n"), std::string::npos) << frequency.out;
  EXPECT_NE(frequency.out.find("\n1,0,0.0,0.27,0,,,2,2,-0.55,0.0,84.2\n"), std::string::npos) << frequency.out;
  const CliResult repeats = RunTizoCommand({"stats", "repeats", "--game", "6/45", "--last", "2"});
  EXPECT_PRED2(
      StartsWith, repeats.out,
      "6/45: repeats over the last 2 draws (draws 3 to 4)\nrepeated  count  share  expected      z  share_low  "
      "share_high\n       0      1  100.0      0.40   1.22        2.5       100.0\n");
  const CliResult all = RunTizoCommand({"stats", "span", "--game", "6/45", "--last", "9", "--format", "json"});
  EXPECT_NE(all.out.find("\"draws\":4,\"first_draw\":1,\"last_draw\":4,"), std::string::npos) << all.out;
}

TEST_F(StatsCommandTest, SortedFrequencyAndTopPairs) {
  WriteFreshInstallation();
  WriteStore(Game645, kDraws645);
  struct Case {
    std::vector<std::string> arguments;
    std::string firstRows;
    size_t rows;
  };
  const Case cases[] = {
      {{"frequency", "--sort", "count"}, "3,3,", 45},
      {{"frequency", "--sort", "since"}, "6,0,", 45},  // never drawn: all four draws since
      {{"pairs", "--top", "3"}, "3-12,2,50.0,0.06,7.94,6.8,93.2\n3-17,2,50.0,0.06,7.94,6.8,93.2\n12-17,2,", 3},
      {{"pairs", "--top", "0"}, "3-12,2,", 990},
      {{"pairs"}, "3-12,2,", 20},
  };
  for (const Case& c : cases) {
    std::vector<std::string> arguments{"stats"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    arguments.insert(arguments.end(), {"--game", "6/45", "--format", "csv"});
    const CliResult result = RunTizoCommand(arguments);
    const std::vector<std::string> lines = Lines(result.out);
    ASSERT_FALSE(lines.empty()) << c.arguments[0] << result.err;
    EXPECT_EQ(lines.size() - 1, c.rows) << c.arguments[0];
    EXPECT_EQ(result.out.substr(lines[0].size() + 1, c.firstRows.size()), c.firstRows) << c.arguments[0];
  }
}

TEST_F(StatsCommandTest, TicketsFromAFileAndTheCommandLine) {
  WriteFreshInstallation();
  WriteStore(Game645, kDraws645);
  // Written by hand: each line has its own delimiter.
  WriteFile("tickets.txt", "# the syndicate\r\n1 2 3 7 8 9\n\n  20; 21;30;44;45;1\n");
  const CliResult csv = RunTizoCommand({"stats", "combination", "--game", "6/45", "--tickets", "tickets.txt",
                                        "--format", "csv", "3", "12", "17", "25", "33", "41"});
  ASSERT_EQ(csv.code, 0) << csv.err;
  const std::vector<std::string> lines = Lines(csv.out);
  ASSERT_EQ(lines.size(), 1u + 3 * 8 + 8);  // 6, 5+bonus, 5, 4, 3, 2, 1 and 0 hits
  // Each ticket's class with its z and its share's interval; none for all
  // of them together, whose tickets share draws.
  EXPECT_EQ(lines[5], "3,1,25.0,0.09,3 12 17 25 33 41,3.07,0.6,80.6");
  EXPECT_EQ(lines[13], "3,1,25.0,0.09,1 2 3 7 8 9,3.07,0.6,80.6");        // draw 2
  EXPECT_EQ(lines[20], "4,1,25.0,0.01,1 20 21 30 44 45,13.47,0.6,80.6");  // draw 3
  EXPECT_EQ(lines[28], "4,1,8.3,0.02,all,,,");                            // of 3 x 4 ticket draws
  EXPECT_EQ(lines[29], "3,2,16.7,0.27,all,,,");
  int64_t all = 0;
  for (size_t line = 25; line <= 32; ++line) all += std::stoll(lines[line].substr(lines[line].find(',') + 1));
  EXPECT_EQ(all, 12) << "every ticket draw in one class";
  const CliResult json = RunTizoCommand(
      {"stats", "combination", "--game", "6/45", "--tickets", "tickets.txt", "--format", "json"});
  EXPECT_NE(json.out.find("\"bonus_known\":0,"), std::string::npos);
  EXPECT_NE(json.out.find("\"method\":\"monte carlo\""), std::string::npos);
  const CliResult table = RunTizoCommand({"stats", "combination", "--game", "6/45", "--tickets", "tickets.txt"});
  EXPECT_NE(table.out.find("\nDraws with a known bonus number: 0 of 4; only those can count in a +bonus class.\n"),
            std::string::npos)
      << table.out;

  std::string many;
  for (int t = 0; t < 501; ++t) many += "1 2 3 4 5 " + std::to_string(6 + t % 39) + "\n";
  WriteFile("many.txt", many);
  WriteFile("none.txt", "# nothing yet\n");
  WriteFile("bad.txt", "1 2 3 4 5 6\n1 2 3 4 5 5\n10,11,12,13,44\n1,2,,3,4,5\n");
  const std::pair<const char*, const char*> refused[] = {
      {"bad.txt",
       "tizo: bad.txt:2: 1 2 3 4 5 5 is not a ticket: a 6/45 ticket is 6 different numbers from 1 to 45; 5 is "
       "repeated (one ticket a line, its numbers apart by blanks, commas or semicolons)\n"
       "tizo: bad.txt:3: 10,11,12,13,44 is not a ticket: a 6/45 ticket is 6 different numbers from 1 to 45; 5 given "
       "(one ticket a line, its numbers apart by blanks, commas or semicolons)\n"
       "tizo: bad.txt:4: 1,2,,3,4,5 is not a ticket: \"\" is not a number (one ticket a line, its numbers apart by "
       "blanks, commas or semicolons)\n"},
      {"missing.txt", "tizo: missing.txt: No such file or directory\n"},
      {"none.txt", "tizo: none.txt: no tickets\n"},
      {"many.txt",
       "tizo: many.txt: 501 tickets, more than the 500 that the test of the combination simulates at once (about a "
       "second over 3,000 draws); split the file\n"},
  };
  for (const auto& [file, message] : refused) {
    const CliResult refusal = RunTizoCommand({"stats", "combination", "--game", "6/45", "--tickets", file});
    EXPECT_EQ(refusal.code, 1) << file;
    EXPECT_EQ(refusal.out, "") << file;
    EXPECT_PRED2(StartsWith, refusal.err, message);
  }
}

// Never a table that disagrees with its header: the first unsound draw
// file stops every statistic.
TEST_F(StatsCommandTest, ADamagedStoreIsRefusedByEveryStatistic) {
  struct Damage {
    const char* file;
    const char* content;  // nullptr: the file is removed
    const char* message;
  };
  const Damage damages[] = {
      {"6col.3", "1\r\n2\r\n3\r\n4\r\n5\r\n46\r\n", "tizo: 6col.3: line 6: 46 is not from 1 to 45"},
      {"6col.2", nullptr, "tizo: 6col.2: cannot be opened"},
      {"6col.4", "1\r\n2\r\n2\r\n4\r\n5\r\n6\r\n", "tizo: 6col.4: line 3: 2 does not follow 2 in ascending order"},
  };
  for (const Damage& damage : damages) {
    WriteFreshInstallation();
    WriteStore(Game645, kDraws645);
    if (damage.content != nullptr) {
      WriteFile(damage.file, damage.content);
    } else {
      std::filesystem::remove(damage.file);
    }
    for (const StatisticCounting& counting : kStatisticCountings) {
      const CliResult result = RunTizoCommand(Arguments(counting.name, "table"));
      EXPECT_EQ(result.code, 1) << counting.name;
      EXPECT_EQ(result.out, "") << counting.name;
      EXPECT_EQ(result.err, std::string(damage.message) + " (tizo check lists every unsound draw file)\n")
          << counting.name;
    }
  }
}

// A ticket of the draws' most or least frequent numbers (ties counted) is
// named as chosen from them; a ticket across the counts is not. Every
// combination says the test needs a ticket chosen beforehand.
TEST_F(StatsCommandTest, ATicketChosenFromTheDrawsIsNamed) {
  WriteFreshInstallation();
  WriteStore(Game645, kDraws645);  // 3 drawn three times, 12 and 17 twice
  struct Case {
    std::vector<std::string> ticket;
    std::string named;  // "" for none
  };
  const Case cases[] = {
      {{"3", "12", "17", "25", "33", "41"}, "3 12 17 25 33 41 holds the 6 numbers drawn most often"},
      {{"6", "9", "10", "11", "13", "14"}, "6 9 10 11 13 14 holds the 6 numbers drawn least often"},
      {{"1", "2", "3", "4", "5", "6"}, ""},
  };
  for (const Case& c : cases) {
    std::vector<std::string> arguments{"stats", "combination", "--game", "6/45", "--format", "json"};
    arguments.insert(arguments.end(), c.ticket.begin(), c.ticket.end());
    const auto notes = nlohmann::json::parse(RunTizoCommand(arguments).out)["test"]["notes"];
    ASSERT_EQ(notes.size(), c.named.empty() ? 1u : 2u) << notes.dump();
    EXPECT_EQ(notes[0], "The test holds only for tickets chosen before these draws.");
    if (!c.named.empty()) {
      EXPECT_PRED2(StartsWith, notes[1].get<std::string>(), c.named);
    }
  }
}

}  // namespace

namespace {

// The periods in words: a year joined to the next is said only where one
// was, and a table other than the numbers' is named as such.
ChangeResult Periods(std::vector<size_t> sizes, int firstYear, int years) {
  ChangeResult change;
  change.tested = true;
  change.sizes = std::move(sizes);
  change.firstYear = firstYear;
  change.lastYear = firstYear == 0 ? 0 : firstYear + years - 1;
  change.years = years;
  return change;
}

TEST(ChangeLineTest, SaysWhatWasCompared) {
  struct Case {
    ChangeResult change;
    TableKind kind;
    std::string start;
  };
  const Case cases[] = {
      {Periods({50, 51}, 0, 0), TableKind::NumberCounts,
       "The first 50 draws against the last 51: a change this large in the numbers' counts "},
      {Periods({104, 104, 104}, 2001, 3), TableKind::Classes,
       "The years 2001 to 2003 against one another (3 periods): a change this large in this table's counts "},
      {Periods({120, 104}, 2001, 3), TableKind::NumberCounts,
       "The years 2001 to 2003 against one another (2 periods, a year too short for a test counted with the next): "},
  };
  for (const Case& c : cases) EXPECT_EQ(ChangeLine(c.change, c.kind).substr(0, c.start.size()), c.start);
}

}  // namespace
