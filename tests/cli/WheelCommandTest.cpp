#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "cli/CliTest.h"
#include "support/DirectoryTest.h"

namespace {

using WheelCommandTest = DirectoryTest;

const std::vector<std::string> kTen = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};

std::vector<std::string> Wheel(std::vector<std::string> options, const std::vector<std::string>& numbers = kTen) {
  options.insert(options.begin(), "wheel");
  options.insert(options.end(), numbers.begin(), numbers.end());
  return options;
}

// Needs no store, writes none, and its tickets are a tickets file that the
// combination statistic reads.
TEST_F(WheelCommandTest, TicketsWithTheirProofReadBackAsATicketsFile) {
  const CliResult result = RunTizoCommand(Wheel({"--game", "6/45", "--guarantee", "4if4"}), "", "LC_ALL=C");
  ASSERT_EQ(result.code, 0) << result.err;
  EXPECT_EQ(DirectorySnapshot(), "");
  std::istringstream lines(result.out);
  std::string line;
  int tickets = 0;
  while (std::getline(lines, line)) tickets += !line.starts_with('#');
  EXPECT_EQ(tickets, 20);
  for (const char* part : {"# 20 tickets; no such wheel has fewer than 19 (Schoenheim bound)\n",
                           "# Proven: each of the 210 sets of 4 of your 10 numbers has 4 or more in some ticket.\n",
                           "#   4+    0.0164492          0.0164492         0.0278697\n",
                           "so 20 tickets expect 0.4767 tickets with 3 or more, as any 20 different tickets do."}) {
    EXPECT_NE(result.out.find(part), std::string::npos) << part << "\n" << result.out;
  }
  WriteFreshInstallation();
  WriteStore(Game645, {{1, 2, 3, 4, 40, 41}, {5, 6, 7, 8, 42, 43}});
  WriteFile("wheel.txt", result.out);
  const CliResult stats = RunTizoCommand(
      {"stats", "combination", "--game", "6/45", "--tickets", "wheel.txt", "--format", "csv"});
  EXPECT_EQ(stats.code, 0) << stats.err;
}

TEST_F(WheelCommandTest, KeysCsvAndJson) {
  const CliResult csv = RunTizoCommand(
      Wheel({"--game", "739", "--guarantee", "4 if 5", "--format", "csv", "--key", "39"}));
  ASSERT_EQ(csv.code, 0) << csv.err;
  std::istringstream lines(csv.out);
  std::string line;
  std::getline(lines, line);
  EXPECT_EQ(line, "n1,n2,n3,n4,n5,n6,n7");
  int tickets = 0;
  for (; std::getline(lines, line); ++tickets) EXPECT_TRUE(line.ends_with(",39")) << line;
  EXPECT_GT(tickets, 1) << "one key, not the numbers after it";
  const CliResult json = RunTizoCommand(Wheel({"--game", "6/45", "--guarantee", "3if3", "--format", "json"}));
  ASSERT_EQ(json.code, 0) << json.err;
  const nlohmann::json parsed = nlohmann::json::parse(json.out);
  EXPECT_EQ(parsed["tickets"].size(), 10u);
  EXPECT_EQ(parsed["sets_checked"], 120);
  EXPECT_EQ(parsed["lower_bound"], 7);
  EXPECT_EQ(parsed["figures"][3]["hits"], 3);
}

// A game of two pools wheels its first and puts the other pools' numbers
// on every ticket, where the ticket book and an import look for them; its
// figures are those of its own pools and classes.
TEST_F(WheelCommandTest, EveryGameWheelsItsFirstPoolAndRepeatsTheOthers) {
  const CliResult euro = RunTizoCommand(Wheel({"--game", "eurojackpot", "--guarantee", "3if3", "--with", "4,12"}), "",
                                        "LC_ALL=C");
  ASSERT_EQ(euro.code, 0) << euro.err;
  std::istringstream lines(euro.out);
  int tickets = 0;
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with('#')) continue;
    ++tickets;
    EXPECT_TRUE(line.ends_with(" + 4 12")) << line;
  }
  EXPECT_GE(tickets, 14);  // the Schoenheim bound
  for (const char* part :
       {"# On every ticket beside them: 4 12; the guarantee and the hits below are of the\n# numbers alone.\n",
        "#   3+    0.0482603          0.0482603", "the lowest class (2+1) with 0.0202949:"}) {
    EXPECT_NE(euro.out.find(part), std::string::npos) << part << "\n" << euro.out;
  }
  WriteFreshInstallation();
  WriteFile("wheel.txt", euro.out);
  const CliResult added = RunTizoCommand(
      {"tickets", "add", "--game", "eurojackpot", "--draw", "1", "--stake", "2", "--file", "wheel.txt"});
  EXPECT_EQ(added.code, 0) << added.err;
  const CliResult csv = RunTizoCommand(
      Wheel({"--game", "6aus49", "--guarantee", "3if3", "--with", "7", "--format", "csv"}));
  ASSERT_EQ(csv.code, 0) << csv.err;
  EXPECT_EQ(csv.out.substr(0, csv.out.find('\n')), "n1,n2,n3,n4,n5,n6,superzahl");
  EXPECT_NE(csv.out.find(",7\n"), std::string::npos);
  // Games of one pool take no --with; those of two need it.
  EXPECT_EQ(RunTizoCommand(Wheel({"--game", "rs7/39", "--guarantee", "4if4"})).code, 0);
  EXPECT_EQ(
      RunTizoCommand(Wheel({"--game", "7/35", "--guarantee", "4if4"}, {"30", "31", "32", "33", "34", "35", "36", "1"}))
          .err,
      "tizo: 36 is not a number from 1 to 35\nTry 'tizo wheel --help'.\n");
  EXPECT_EQ(
      RunTizoCommand(Wheel({"--game", "em", "--guarantee", "3if3"})).err,
      "tizo: --with: a euromillions ticket also has 2 different lucky stars, the same on every ticket of the wheel; 0 "
      "given\nTry 'tizo wheel --help'.\n");
  EXPECT_EQ(RunTizoCommand(Wheel({"--game", "em", "--guarantee", "3if3", "--with", "3,3"})).code, 2);
  EXPECT_EQ(RunTizoCommand(Wheel({"--game", "at6/45", "--guarantee", "3if3", "--with", "3"})).code, 2);
}

TEST_F(WheelCommandTest, RefusesWhatNoWheelCanBe) {
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {Wheel({"--game", "6/45", "--guarantee", "4of4"}), "--guarantee: 4of4 is not T if M, as in 4if4"},
      {Wheel({"--game", "6/45", "--guarantee", "5if4"}),
       "--guarantee: 5if4: T is from 1 to M, the hits promised when M are drawn"},
      {Wheel({"--game", "6/45", "--guarantee", "0if4"}),
       "--guarantee: 0if4: T is from 1 to M, the hits promised when M are drawn"},
      {Wheel({"--game", "6/45", "--guarantee", "4if7"}),
       "--guarantee: 4if7: a 6/45 draw has 6 numbers, so M is at most 6"},
      {Wheel({"--game", "6/45", "--guarantee", "4if4"}, {"1", "2", "3", "4", "5", "46"}),
       "46 is not a number from 1 to 45"},
      {Wheel({"--game", "6/45", "--guarantee", "4if4", "--key", "3"}, kTen), "3 is given twice"},
      {Wheel({"--game", "6/45", "--guarantee", "4if4"}, {"1", "2", "3", "4", "5", "6"}),
       "a 6/45 wheel takes 7 to 20 numbers, keys included; 6 given"},
      {Wheel({"--game", "6/45", "--guarantee", "4if4"}, {"1-21"}), "NUMBERS: 1-21 is not a decimal number"},
      {Wheel({"--game", "6/45", "--guarantee", "4if4", "--key", "11,12,13"}),
       "--key: at most 2 keys for 4 hits: a ticket keeps the other places for the rest of your numbers"},
  };
  for (const auto& [arguments, message] : cases) {
    const CliResult result = RunTizoCommand(arguments);
    EXPECT_EQ(result.code, 2) << message;
    EXPECT_EQ(result.err, "tizo: " + message + "\nTry 'tizo wheel --help'.\n");
    EXPECT_EQ(result.out, "");
  }
  std::vector<std::string> many;
  for (int n = 1; n <= 21; ++n) many.push_back(std::to_string(n));
  EXPECT_EQ(RunTizoCommand(Wheel({"--game", "6/45", "--guarantee", "3if3"}, many)).err,
            "tizo: a 6/45 wheel takes 7 to 20 numbers, keys included; 21 given\nTry 'tizo wheel --help'.\n");
}

}  // namespace
