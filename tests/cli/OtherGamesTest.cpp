// The games the screens do not know, through the command line: their
// pools in and out of the store, their versions held to their dates, and
// statistics that count one pool of one version.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli/CliTest.h"
#include "support/DirectoryTest.h"

namespace {

class OtherGamesTest : public DirectoryTest {
 protected:
  // A store as init lays it: the screens' games alone.
  void SetUp() override {
    DirectoryTest::SetUp();
    WriteFreshInstallation();
  }
};

CliResult Import(const std::string& game, const std::string& text, const std::string& data = ".") {
  return RunTizoCommand({"--data", data, "import", "--game", game, "-"}, text);
}

// A two-pool game and one whose bonus comes from the main pool: each
// archive's roles named in its own words, out and back in unchanged.
TEST_F(OtherGamesTest, ExportThenImportKeepsEveryPool) {
  struct Case {
    const char* game;
    const char* archive;
    const char* exported;
  };
  const Case cases[] = {
      {"eurojackpot",
       "Datum;Kolo;N1;N2;N3;N4;N5;Euro1;Euro2\n"
       "25.3.2022;12/2022;50;3;17;22;41;12;4\n"
       "29.3.2022;13/2022;1;2;3;4;5;1;2\n",
       "draw,label,date,n1,n2,n3,n4,n5,e1,e2\n"
       "1,12/2022,2022-03-25,3,17,22,41,50,4,12\n"
       "2,13/2022,2022-03-29,1,2,3,4,5,1,2\n"},
      {"6aus49", "date,n1,n2,n3,n4,n5,n6,superzahl\n2024-01-03,49,2,3,4,5,6,0\n",
       "draw,label,date,n1,n2,n3,n4,n5,n6,superzahl\n1,,2024-01-03,2,3,4,5,6,49,0\n"},
      {"si6/44", "date,n1,n2,n3,n4,n5,n6,dopunski\n2024-06-19,11,16,18,22,28,33,42\n",
       "draw,label,date,n1,n2,n3,n4,n5,n6,bonus\n1,,2024-06-19,11,16,18,22,28,33,42\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.game);
    // A game without files is empty until its first write.
    ASSERT_EQ(RunTizoCommand({"list", "--game", c.game}).code, 0);
    const CliResult imported = Import(c.game, c.archive);
    ASSERT_EQ(imported.code, 0) << imported.err;
    EXPECT_EQ(RunTizoCommand({"export", "--game", c.game}).out, c.exported);
    for (const std::string format : {"csv", "json"}) {
      const std::string copy = std::string(c.game == std::string("si6/44") ? "si" : c.game) + "-" + format;
      ASSERT_EQ(RunTizoCommand({"--data", copy, "init"}).code, 0);
      const CliResult again = Import(c.game, RunTizoCommand({"export", "--game", c.game, "--format", format}).out,
                                     copy);
      ASSERT_EQ(again.code, 0) << again.err;
      EXPECT_EQ(RunTizoCommand({"--data", copy, "export", "--game", c.game}).out, c.exported) << format;
    }
    EXPECT_EQ(RunTizoCommand({"check"}).code, 0);
  }
  // The pools apart for a person, the bonus column only where one is drawn.
  EXPECT_NE(RunTizoCommand({"list", "--game", "ej"}).out.find("3 17 22 41 50 + 4 12\n"), std::string::npos);
  EXPECT_EQ(RunTizoCommand({"list", "--game", "ej"}).out.find("bonus"), std::string::npos);
}

// Each pool checked on its own, each dated draw against its day's rules.
TEST_F(OtherGamesTest, DrawsOutsideTheirPoolOrVersionAreFaultsNamingTheLine) {
  struct Case {
    const char* game;
    const char* line;
    const char* fault;
  };
  const Case cases[] = {
      // The euro numbers ran to 10 until 2022-03-25, to 12 since.
      {"eurojackpot", "2022-03-18,1,2,3,4,5,3,11",
       "-:2: euro number 11 is out of range 1-10 of the rules from 2014-10-10, drawn 2022-03-18"},
      {"eurojackpot", "2022-03-25,1,2,3,4,5,3,13", "-:2: euro number 13 is out of range 1-12"},
      {"eurojackpot", "2022-03-25,1,2,3,4,5,3,3", "-:2: euro number 3 appears twice"},
      // Loto 7 turned 7/35: a 7/39 draw after it is none of its draws.
      {"loto7", "2024-05-01,1,2,3,4,5,6,38",
       "-:2: number 38 is out of range 1-35 of the rules from 2019-03-06, drawn 2024-05-01"},
      {"6aus49", "2024-01-03,1,2,3,4,5,6,10", "-:2: Superzahl 10 is out of range 0-9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const std::string header = std::string(c.game) == "6aus49"  ? "date,n1,n2,n3,n4,n5,n6,sz\n"
                               : std::string(c.game) == "loto7" ? "date,n1,n2,n3,n4,n5,n6,n7\n"
                                                                : "date,n1,n2,n3,n4,n5,e1,e2\n";
    const CliResult result = Import(c.game, header + c.line + "\n");
    EXPECT_EQ(result.code, 1);
    EXPECT_NE(result.err.find(std::string("tizo: ") + c.fault + "\n"), std::string::npos) << result.err;
  }
  // The same 7/39 draw before the change is a Loto 7 draw.
  EXPECT_EQ(Import("loto7", "date,n1,n2,n3,n4,n5,n6,n7\n2018-05-02,1,2,3,4,5,6,38\n").code, 0);
  const CliResult added = RunTizoCommand({"add", "--game", "eurojackpot", "1", "2", "3", "4", "5", "1", "13"});
  EXPECT_EQ(added.code, 2);
  EXPECT_NE(added.err.find("2 different euro numbers from 1 to 12; 13 is out of range"), std::string::npos)
      << added.err;
  EXPECT_NE(RunTizoCommand({"add", "--game", "ej", "--bonus", "7", "1", "2", "3", "4", "5", "1", "2"})
                .err.find("eurojackpot draws no bonus number"),
            std::string::npos);
}

// A German archive keeps the Zusatzzahl drawn until 2013 beside the
// Superzahl: the draws import, the column is left out and said once, as a
// warning that --strict refuses like any other.
TEST_F(OtherGamesTest, AnArchivesBonusColumnForAGameWithoutOneIsLeftOutOnce) {
  const std::string archive =
      "Datum;Kolo;n1;n2;n3;n4;n5;n6;Zusatzzahl;Superzahl\n"
      "04.05.2013;1;3;12;17;25;33;41;7;0\n08.05.2013;2;4;5;6;7;8;9;10;9\n";
  const std::string warning = "tizo: -:1: warning: field 9 \"Zusatzzahl\" is left out: 6aus49 draws no bonus number\n";
  const CliResult strict = RunTizoCommand({"import", "--game", "6aus49", "--strict", "-"}, archive);
  EXPECT_EQ(strict.code, 1);
  EXPECT_EQ(strict.err, "tizo: -:1: field 9 \"Zusatzzahl\" is left out: 6aus49 draws no bonus number\n");
  const CliResult imported = Import("6aus49", archive);
  ASSERT_EQ(imported.code, 0) << imported.err;
  EXPECT_EQ(imported.err, warning);
  EXPECT_EQ(imported.out, "6aus49: 2 draws read, 2 added, 2 stored\n");
  const CliResult listed = RunTizoCommand({"export", "--game", "6aus49"});
  EXPECT_EQ(listed.out,
            "draw,label,date,n1,n2,n3,n4,n5,n6,superzahl\n1,1,2013-05-04,3,12,17,25,33,41,0\n"
            "2,2,2013-05-08,4,5,6,7,8,9,9\n");
  // The same file again adds nothing and still says what it leaves out.
  EXPECT_EQ(Import("6aus49", archive).err, warning);
  const CliResult option = RunTizoCommand({"import", "--game", "6aus49", "--bonus", "9", "-"}, archive);
  EXPECT_EQ(option.code, 1);
  EXPECT_EQ(option.err, "tizo: -: --bonus 9: 6aus49 draws no bonus number\n");
}

// A statistic counts the latest rules' draws of one pool unless a window
// or --pool chooses others, and says what it left out.
TEST_F(OtherGamesTest, StatisticsCountOnePoolOfOneVersion) {
  std::string archive = "date,n1,n2,n3,n4,n5,e1,e2\n";
  archive += "2022-03-11,1,2,3,4,5,9,10\n2022-03-18,6,7,8,9,10,9,10\n";
  archive += "2022-03-25,11,12,13,14,15,11,12\n";
  ASSERT_EQ(Import("eurojackpot", archive).code, 0);
  const CliResult latest = RunTizoCommand({"stats", "frequency", "--game", "ej", "--pool", "2", "--format", "csv"});
  ASSERT_EQ(latest.code, 0) << latest.err;
  EXPECT_NE(latest.err.find("2 draws of other rules than those from 2022-03-25 left out"), std::string::npos)
      << latest.err;
  // One draw of 2 of 12: 12 rows, each expected 1/6.
  EXPECT_NE(latest.out.find("\n12,1,"), std::string::npos) << latest.out;
  EXPECT_NE(latest.out.find(",0.17,"), std::string::npos) << latest.out;
  const CliResult older = RunTizoCommand(
      {"stats", "frequency", "--game", "ej", "--pool", "euro numbers", "--until", "2022-03-20", "--format", "csv"});
  ASSERT_EQ(older.code, 0) << older.err;
  EXPECT_NE(older.out.find("\n10,2,"), std::string::npos) << older.out;
  EXPECT_EQ(older.out.find("\n11,"), std::string::npos) << older.out;
  // The chance of a combination is over every pool, whichever is shown.
  EXPECT_NE(RunTizoCommand({"stats", "span", "--game", "ej"}).out.find("1 in 139,838,160,"), std::string::npos);
  EXPECT_EQ(
      RunTizoCommand({"wheel", "--game", "ej", "--guarantee", "2if2", "1", "2", "3", "4", "5", "6", "7", "8"}).code,
      2);
  EXPECT_EQ(RunTizoCommand({"stats", "span", "--game", "ej", "--pool", "3"}).code, 1);
  ASSERT_EQ(Import("6aus49", "1,2,3,4,5,6,0\n7,8,9,10,11,12,0\n1,9,17,25,33,41,9\n").code, 0);
  // A Superzahl of 0-9: its own numbers from 0, and no span of one number.
  const CliResult superzahl = RunTizoCommand(
      {"stats", "frequency", "--game", "6aus49", "--pool", "superzahl", "--format", "csv"});
  ASSERT_EQ(superzahl.code, 0) << superzahl.err;
  EXPECT_NE(superzahl.out.find("\n0,2,66.7,0.30,"), std::string::npos) << superzahl.out;
  EXPECT_NE(superzahl.out.find("\n9,1,33.3,0.30,"), std::string::npos) << superzahl.out;
  EXPECT_NE(RunTizoCommand({"stats", "span", "--game", "6aus49", "--pool", "superzahl"}).err.find("nothing to count"),
            std::string::npos);
  EXPECT_EQ(RunTizoCommand({"stats", "span", "--game", "6aus49"}).code, 0);
  EXPECT_EQ(RunTizoCommand({"report", "--game", "6aus49", "--pool", "superzahl"}).code, 0);
}

// The combination over every pool and the game's own prize classes, each
// count against a hand count of the fixture's draws and each expected
// count a product of binomials: C(5,h) C(45,5-h) / C(50,5) times
// C(2,e) C(10,2-e) / C(12,2) for Eurojackpot.
TEST_F(OtherGamesTest, CombinationCountsTheGamesOwnClassesOverEveryPool) {
  std::string archive = "date,n1,n2,n3,n4,n5,e1,e2\n2022-03-18,1,2,3,4,5,9,10\n";
  archive += "2022-03-25,1,2,3,4,5,1,2\n2022-04-01,1,2,3,40,45,1,3\n";
  archive += "2022-04-08,6,7,8,9,10,11,12\n2022-04-15,1,2,9,10,11,2,5\n";
  ASSERT_EQ(Import("ej", archive).code, 0);
  WriteFile("tickets.txt", "# as list shows a draw\n1 2 3 4 5 + 1 2\n");
  const CliResult ej = RunTizoCommand(
      {"stats", "combination", "--game", "ej", "--tickets", "tickets.txt", "--show-draws", "--format", "csv"});
  ASSERT_EQ(ej.code, 0) << ej.err;
  // The draw of the 2/10 rules is left out; of the four left one each.
  EXPECT_NE(ej.err.find("1 draw of other rules"), std::string::npos) << ej.err;
  for (const char* row : {"\n5+2,1,25.0,0.00,1 2 3 4 5 + 1 2,", "\n3+1,1,25.0,0.01,", "\n2+1,1,25.0,0.08,",
                          "\n1+0,0,0.0,0.96,", "\n0+0,1,25.0,1.57,", "\n2,,2022-03-25,1,2,3,4,5,1,2,5+2,",
                          "\n3,,2022-04-01,1,2,3,40,45,1,3,3+1,", "\n5,,2022-04-15,1,2,9,10,11,2,5,2+1,"}) {
    EXPECT_NE(ej.out.find(row), std::string::npos) << row << ej.out;
  }
  EXPECT_EQ(ej.out.find("\n4,,2022-04-08"), std::string::npos) << ej.out;
  // No bonus number, so no column and no line about one.
  EXPECT_NE(ej.out.find("draw,label,date,n1,n2,n3,n4,n5,e1,e2,hits,ticket\n"), std::string::npos) << ej.out;
  const CliResult text = RunTizoCommand({"stats", "combination", "--game", "ej", "1", "2", "3", "4", "5", "1", "2"});
  ASSERT_EQ(text.code, 0) << text.err;
  EXPECT_NE(text.out.find("1 in 139,838,160,"), std::string::npos) << text.out;
  EXPECT_EQ(text.out.find("bonus"), std::string::npos) << text.out;
  EXPECT_EQ(
      RunTizoCommand({"stats", "combination", "--game", "ej", "--pool", "2", "1", "2", "3", "4", "5", "1", "2"}).code,
      1);
  EXPECT_EQ(RunTizoCommand({"report", "--game", "ej", "--tickets", "tickets.txt"}).code, 0);

  // Austria's Zusatzzahl is one more of the 45: it wins with the main
  // pool's hits (5+ZZ, 3+ZZ) and alone (0+ZZ), and only where it is known.
  ASSERT_EQ(Import("at6/45",
                   "n1,n2,n3,n4,n5,n6,bonus\n1,2,3,4,5,6,7\n1,2,3,4,5,10,6\n1,2,3,4,20,21,40\n"
                   "10,11,12,13,14,15,1\n1,2,3,30,31,32,5\n1,30,31,32,33,34,\n10,11,12,13,14,16,\n")
                .code,
            0);
  const CliResult at = RunTizoCommand(
      {"stats", "combination", "--game", "6aus45", "1", "2", "3", "4", "5", "6", "--format", "csv"});
  ASSERT_EQ(at.code, 0) << at.err;
  // Five draws with a known Zusatzzahl, two without: "0" is 5 * p0 * 33/39
  // + 2 * p0, "3" 5 * p3 * 36/39 + 2 * p3.
  size_t atRow = at.out.find("hits,count,share,expected,ticket");
  for (const char* row : {"6,1,14.3,0.00,", "5+ZZ,1,14.3,0.00,", "5,0,0.0,0.00,", "4+ZZ,0,0.0,0.00,", "4,1,14.3,0.01,",
                          "3+ZZ,1,14.3,0.01,", "3,0,0.0,0.15,", "0+ZZ,1,14.3,0.31,", "2,0,0.0,1.06,", "1,1,14.3,2.97,",
                          "0,1,14.3,2.50,"}) {
    // Each class in its place, the table's order.
    atRow = atRow == std::string::npos ? atRow : at.out.find(std::string("\n") + row + "1 2 3 4 5 6,", atRow);
    EXPECT_NE(atRow, std::string::npos) << row << at.out;
  }
}

}  // namespace
