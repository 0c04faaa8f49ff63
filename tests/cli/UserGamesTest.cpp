// Games of the user's own through the command line: added to a store,
// filled, counted and written out as a built-in game is, several of one
// shape side by side, their names and their file checked.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "cli/CliTest.h"
#include "support/DirectoryTest.h"

namespace {

class UserGamesTest : public DirectoryTest {
 protected:
  void SetUp() override {
    DirectoryTest::SetUp();
    WriteFreshInstallation();
  }
};

const std::vector<std::string> kAustrianLike = {"--pool",  "6/1-45",  "--bonus", "--prize", "6",
                                                "--prize", "5+bonus", "--prize", "5",       "--prize",
                                                "4",       "--prize", "3"};

CliResult AddGame(const std::string& name, std::vector<std::string> options, const std::string& data = ".") {
  std::vector<std::string> arguments = {"--data", data, "games", "add", name};
  arguments.insert(arguments.end(), options.begin(), options.end());
  return RunTizoCommand(arguments);
}

// The CSV line of a table that starts with `key`, "" for none.
std::string LineStarting(const std::string& text, const std::string& key) {
  for (size_t at = 0; at < text.size();) {
    const size_t end = text.find('\n', at);
    const std::string line = text.substr(at, end - at);
    if (line.starts_with(key)) return line;
    at = end == std::string::npos ? text.size() : end + 1;
  }
  return "";
}

// One pool with a bonus and two pools: each in through import, counted, out
// as CSV and JSON and into another store that knows the game, unchanged.
TEST_F(UserGamesTest, AGameOfTheUsersGoesInCountedAndOutAsABuiltInOne) {
  struct Case {
    std::string name;
    std::vector<std::string> options;
    std::string archive;
    std::string exported;
    std::string listed;  // the games command's CSV row, from its pools on
  };
  const Case cases[] = {
      {"mine645", kAustrianLike,
       "date,n1,n2,n3,n4,n5,n6,bonus\n2024-01-03,45,2,3,4,5,6,7\n2024-01-07,3,13,23,33,43,44,1\n",
       "draw,label,date,n1,n2,n3,n4,n5,n6,bonus\n1,,2024-01-03,2,3,4,5,6,45,7\n2,,2024-01-07,3,13,23,33,43,44,1\n",
       "6 of 1-45 + bonus,\"6, 5+bonus, 5, 4, 3\",\"1 in 8,145,060\",no,,,yes"},
      {"Euro2",
       {"--pool", "5/1-50", "--pool", "2/0-9", "--prize", "5+2", "--prize", "5+1", "--title", "Two pools"},
       "date,n1,n2,n3,n4,n5,e1,e2\n2024-01-05,50,3,17,22,41,0,9\n2024-01-12,1,2,3,4,5,3,4\n",
       "draw,label,date,n1,n2,n3,n4,n5,e1,e2\n1,,2024-01-05,3,17,22,41,50,0,9\n2,,2024-01-12,1,2,3,4,5,3,4\n",
       "5 of 1-50 + 2 of 0-9 (extra numbers),\"5+2, 5+1\",\"1 in 95,344,200\",no,,,yes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CliResult added = AddGame(c.name, c.options);
    ASSERT_EQ(added.code, 0) << added.err;
    EXPECT_NE(LineStarting(RunTizoCommand({"games", "--format", "csv"}).out, c.name + ",").find(c.listed),
              std::string::npos);
    // Empty until its first write, as every game without files.
    ASSERT_EQ(RunTizoCommand({"list", "--game", c.name}).code, 0);
    const CliResult imported = RunTizoCommand({"import", "--game", c.name, "-"}, c.archive);
    ASSERT_EQ(imported.code, 0) << imported.err;
    EXPECT_EQ(RunTizoCommand({"export", "--game", c.name}).out, c.exported);
    // The number 3 is in both draws, in the main pool.
    EXPECT_TRUE(LineStarting(RunTizoCommand({"stats", "frequency", "--game", c.name, "--format", "csv"}).out, "3,")
                    .starts_with("3,2,"));
    for (const std::string format : {"csv", "json"}) {
      const std::string copy = c.name + "-" + format;
      ASSERT_EQ(RunTizoCommand({"--data", copy, "init"}).code, 0);
      ASSERT_EQ(AddGame(c.name, c.options, copy).code, 0);
      const CliResult again = RunTizoCommand({"--data", copy, "import", "--game", c.name, "-"},
                                             RunTizoCommand({"export", "--game", c.name, "--format", format}).out);
      ASSERT_EQ(again.code, 0) << again.err;
      EXPECT_EQ(RunTizoCommand({"--data", copy, "export", "--game", c.name}).out, c.exported) << format;
    }
  }
  EXPECT_EQ(RunTizoCommand({"check"}).code, 0);
  EXPECT_EQ(RunTizoCommand({"list", "--game", "6/45"}).out, "6/45: no draws\n");
}

// Two games of one shape each keep their own draws, and taking one out
// (with its draws only when asked) leaves the other as it was.
TEST_F(UserGamesTest, TwoGamesOfOneShapeAreKeptApart) {
  ASSERT_EQ(AddGame("hr-mine", kAustrianLike).code, 0);
  ASSERT_EQ(AddGame("AT_mine", kAustrianLike).code, 0);
  ASSERT_EQ(RunTizoCommand({"add", "--game", "hr-mine", "1", "2", "3", "4", "5", "6"}).code, 0);
  ASSERT_EQ(RunTizoCommand({"add", "--game", "at_MINE", "40", "41", "42", "43", "44", "45"}).code, 0);
  ASSERT_EQ(RunTizoCommand({"add", "--game", "at_mine", "7", "8", "9", "10", "11", "12"}).code, 0);
  EXPECT_EQ(RunTizoCommand({"export", "--game", "hr-mine"}).out,
            "draw,label,date,n1,n2,n3,n4,n5,n6,bonus\n1,,,1,2,3,4,5,6,\n");
  const std::string austrian = RunTizoCommand({"export", "--game", "AT_mine"}).out;
  EXPECT_EQ(austrian, "draw,label,date,n1,n2,n3,n4,n5,n6,bonus\n1,,,40,41,42,43,44,45,\n2,,,7,8,9,10,11,12,\n");
  EXPECT_EQ(ReadFile("max6.col"), "0\r\n");

  const CliResult refused = RunTizoCommand({"games", "remove", "hr-mine"});
  EXPECT_EQ(refused.code, 1);
  EXPECT_EQ(refused.err, "tizo: hr-mine holds 1 draw; --with-draws removes it with the game\n");
  const CliResult removed = RunTizoCommand({"games", "remove", "HR-MINE", "--with-draws"});
  ASSERT_EQ(removed.code, 0) << removed.err;
  EXPECT_EQ(removed.out, "game hr-mine removed with its 1 draw\n");
  for (const char* gone : {"hr-mine.count", "hr-mine.col.1", "tizo.hr-mine.idx"}) EXPECT_FALSE(FileExists(gone));
  EXPECT_EQ(RunTizoCommand({"list", "--game", "hr-mine"}).code, 2);
  EXPECT_EQ(RunTizoCommand({"export", "--game", "AT_mine"}).out, austrian);
  EXPECT_EQ(RunTizoCommand({"check"}).code, 0);
  // A ticket of the game keeps it: a book naming no game would not read.
  ASSERT_EQ(RunTizoCommand({"tickets", "add", "--game", "at_mine", "--draw", "2", "--stake", "1", "7", "8", "9", "10",
                            "11", "40"})
                .code,
            0);
  EXPECT_EQ(RunTizoCommand({"games", "remove", "at_mine", "--with-draws"}).code, 1);
  EXPECT_NE(RunTizoCommand({"tickets", "won", "--game", "at_mine"}).out.find("5 hits"), std::string::npos);
  // The name is free again, and the game comes back empty.
  ASSERT_EQ(AddGame("hr-mine", kAustrianLike).code, 0);
  EXPECT_EQ(RunTizoCommand({"list", "--game", "hr-mine"}).out, "hr-mine: no draws\n");
}

// A name is refused before anything is written: another game's in any
// letter case, or one that could name a path or hide a control character.
TEST_F(UserGamesTest, ANameThatClashesOrCouldNameAPathIsRefused) {
  ASSERT_EQ(AddGame("mine", kAustrianLike).code, 0);
  const std::string games = ReadFile("games.txt");
  struct Case {
    std::string name;
    std::string refusal;
  };
  const std::string shape = "a game's name is 1 to 24 letters, digits, - and _, not starting with -";
  const Case cases[] = {
      {"MINE", "the store already has a game named mine"},
      {"LOTO6", "LOTO6 is a name of the built-in game 6/45"},
      {"EJ", "EJ is a name of the built-in game eurojackpot"},
      {"At645", "At645 is a name of the built-in game at6/45"},
      {"6/45", shape},
      {"../x", shape},
      {"a\x1b[2Jb", shape},
      {std::string(25, 'a'), shape},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CliResult result = AddGame(c.name, kAustrianLike);
    EXPECT_EQ(result.code, 2);
    EXPECT_NE(result.err.find(c.refusal), std::string::npos) << result.err;
    EXPECT_EQ(result.err.find('\x1b'), std::string::npos);
  }
  EXPECT_EQ(ReadFile("games.txt"), games);
  EXPECT_EQ(RunTizoCommand({"games", "remove", "6/45"}).code, 2);
}

// A games file that does not read is a fault with its line: check says
// so, no change of the games writes over it, and every game it does not
// hold goes on working.
TEST_F(UserGamesTest, AMalformedOrForgedGamesFileIsAFaultWithItsLine) {
  const std::string header = "tizo games 1\n";
  const std::string good = "good\t\t\t6/1-45\tnone\t6,5\n";
  struct Case {
    std::string content;
    unsigned mode;
    std::string fault;
  };
  const Case cases[] = {
      {"tizo games 2\n" + good, 0644, "games.txt:1: not a games file of this version"},
      {header + good + "bad\t6/1-45\tnone\t6\n", 0644, "games.txt:3: 4 fields where a game has 6"},
      {header + good + "bad\t\t\t6/1-99\tnone\t6\n", 0644, "games.txt:3: pool 6/1-99 draws 1 or more numbers"},
      {header + good + "bad\t\t\t6/1-45\tnone\t7\n", 0644, "games.txt:3: prize class 7: more hits than the pool"},
      {header + good + "bad\t\t\t6/1-45\tsome\t6\n", 0644, "games.txt:3: some is neither bonus nor none"},
      {header + good + "loto7\t\t\t6/1-45\tnone\t6\n", 0644, "games.txt:3: loto7 is a name of the built-in game"},
      {header + good + "GOOD\t\t\t6/1-45\tnone\t6\n", 0644, "games.txt:3: the store already has a game named good"},
      {header + good + "cut\t\t\t6/1-45\tnone\t6", 0644, "games.txt:3: the last line has no line end"},
      {header + good, 0664, "games.txt: may be written by its group: its games are not believed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    WriteFile("games.txt", c.content);
    ASSERT_EQ(chmod("games.txt", c.mode), 0);
    const CliResult check = RunTizoCommand({"check"});
    EXPECT_EQ(check.code, 1);
    EXPECT_NE(check.err.find("tizo: " + c.fault), std::string::npos) << check.err;
    EXPECT_EQ(AddGame("other", kAustrianLike).code, 1);
    EXPECT_EQ(RunTizoCommand({"games"}).code, 1);
    EXPECT_EQ(ReadFile("games.txt"), c.content);
    EXPECT_EQ(RunTizoCommand({"list", "--game", "6/45"}).code, 0);
    // What reads before the fault is still taken.
    EXPECT_EQ(RunTizoCommand({"list", "--game", "good"}).code, c.fault.starts_with("games.txt:3") ? 0 : 2);
  }
}

}  // namespace
