// What another hand in the data directory, a kill or a full disk can do to
// the store through the command line: nothing is written where it must
// not go, and nothing is left behind or lost.

#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli/CliTest.h"
#include "core/Store.h"
#include "support/DirectoryTest.h"

namespace {

using StoreSafetyTest = DirectoryTest;

std::string History(int draws) {
  std::string text;
  for (int n = 0; n < draws; ++n) {
    for (int p = 0; p < 6; ++p) text += std::to_string((n + p * 7) % 45 + 1) + (p < 5 ? ";" : "\n");
  }
  return text;
}

// A link or a device where a new draw file goes is refused by its name,
// and nothing is written through it.
TEST_F(StoreSafetyTest, NoWriteFollowsALinkInTheStore) {
  std::filesystem::create_directory("store");
  std::filesystem::current_path("store");
  WriteFreshInstallation();
  WriteFile("../victim", "precious");
  const std::string history = History(2);
  for (const char* target : {"../victim", "../nowhere", "/dev/null"}) {
    std::filesystem::remove("6col.1");
    std::filesystem::create_symlink(target, "6col.1");
    const CliResult result = RunTizoCommand({"import", "--game", "645", "-"}, history);
    EXPECT_EQ(result.code, 1) << target;
    EXPECT_EQ(result.err, "tizo: 6col.1: something that is not a regular file stands in its place\n") << target;
    EXPECT_EQ(ReadFile("max6.col"), "0\r\n");
    EXPECT_TRUE(std::filesystem::is_symlink("6col.1")) << target;
  }
  EXPECT_EQ(ReadFile("../victim"), "precious");
  EXPECT_FALSE(std::filesystem::exists("../nowhere"));
}

// Draw files above the counter (a killed import) and temporary files are
// reported by the check and removed by its repair.
TEST_F(StoreSafetyTest, LeftoversAreReportedAndRepaired) {
  WriteFreshInstallation();
  WriteStore(Game645, {{1, 2, 3, 4, 5, 6}});
  WriteFile("6col.2", "1\r\n2\r\n3\r\n4\r\n5\r\n7\r\n");
  WriteFile("6COL.3", "1\r\n2\r\n3\r\n4\r\n5\r\n8\r\n");
  WriteFile(".max6.col.new", "2");
  WriteFile("6col.notes", "mine");  // not a draw file: never touched
  const CliResult found = RunTizoCommand({"check"});
  EXPECT_EQ(found.code, 1);
  EXPECT_EQ(found.err,
            "tizo: 6col.2 to 6COL.3: 2 draw files above their counter found; 'tizo check --repair' removes them\n"
            "tizo: .max6.col.new: 1 temporary file found; 'tizo check --repair' removes them\n");
  const CliResult repaired = RunTizoCommand({"check", "--repair"});
  EXPECT_EQ(repaired.code, 0) << repaired.err;
  EXPECT_EQ(repaired.out,
            "tizo: 6col.2 to 6COL.3: 2 draw files above their counter removed\n"
            "tizo: .max6.col.new: 1 temporary file removed\n");
  EXPECT_FALSE(FileExists("6col.2") || FileExists("6COL.3") || FileExists(".max6.col.new"));
  EXPECT_EQ(ReadFile("6col.notes"), "mine");
  EXPECT_EQ(RunTizoCommand({"check"}).code, 0);
}

// An import that fills the disk takes back what it wrote, so the disk is
// not left full and the next, smaller import goes in.
TEST_F(StoreSafetyTest, AFailedImportLeavesNothingBehind) {
  std::filesystem::create_directory("disk");
  if (mount("tmpfs", "disk", "tmpfs", 0, "size=64k,nr_inodes=200") != 0) GTEST_SKIP() << "no tmpfs can be mounted";
  std::filesystem::current_path("disk");
  WriteFreshInstallation();
  const CliResult full = RunTizoCommand({"import", "--game", "645", "-"}, History(400));
  const CliResult check = RunTizoCommand({"check"});
  const CliResult small = RunTizoCommand({"import", "--game", "645", "-"}, History(3));
  const std::string counter = ReadFile("max6.col");
  std::filesystem::current_path(directory);
  umount("disk");
  EXPECT_EQ(full.code, 1);
  EXPECT_NE(full.err.find("No space left on device"), std::string::npos) << full.err;
  EXPECT_EQ(check.code, 0) << check.err;
  EXPECT_EQ(small.code, 0) << small.err;
  EXPECT_EQ(counter, "3");
}

// --output: "-" is standard output, a device is written into and stays a
// device, and the store's own files are refused in any letter case.
TEST_F(StoreSafetyTest, ExportWritesWhereTheUserMeant) {
  WriteFreshInstallation();
  WriteStore(Game645, {{1, 2, 3, 4, 5, 6}});
  const std::string csv = "draw,label,date,n1,n2,n3,n4,n5,n6,bonus\n1,,,1,2,3,4,5,6,\n";
  const CliResult dash = RunTizoCommand({"export", "--game", "645", "--output", "-"});
  EXPECT_EQ(dash.out, csv);
  EXPECT_FALSE(FileExists("-"));
  const std::string before = DirectorySnapshot();
  const std::string sideways = "../" + directory.filename().string() + "/max7.col";
  // The index, as the export above left it, the locks, temporaries and
  // files kept aside are the store's too.
  for (const std::string& name :
       {std::string("max6.col"), std::string("MAX6.COL"), std::string("6col.1"), std::string("6COL.7"),
        std::string("tizo.ini"), sideways, std::string("tizo.645.idx"), std::string("TIZO.LCK"),
        std::string("tizo.run"), std::string(".max6.col.new"), std::string("6col.1.damaged"),
        std::string("published7.txt")}) {
    const CliResult refused = RunTizoCommand({"export", "--game", "645", "--output", name});
    EXPECT_EQ(refused.code, 1) << name;
    EXPECT_EQ(refused.err, "tizo: " + name + ": one of the store's own files; choose another\n");
  }
  const CliResult stats = RunTizoCommand({"stats", "span", "--game", "645", "--output", "tizo.645.idx"});
  EXPECT_EQ(stats.code, 1);
  EXPECT_EQ(stats.err, "tizo: tizo.645.idx: one of the store's own files; choose another\n");
  EXPECT_EQ(DirectorySnapshot(), before);
  if (geteuid() == 0 && mknod("null", S_IFCHR | 0666, makedev(1, 3)) == 0) {
    EXPECT_EQ(RunTizoCommand({"export", "--game", "645", "--output", "null"}).code, 0);
    struct stat info {};
    ASSERT_EQ(lstat("null", &info), 0);
    EXPECT_TRUE(S_ISCHR(info.st_mode)) << "the device was replaced by a file";
    std::filesystem::remove("null");
  }
  const CliResult full = RunTizoCommand({"export", "--game", "645", "--output", "/dev/full"});
  EXPECT_EQ(full.code, 1);
  EXPECT_EQ(full.err, "tizo: /dev/full: No space left on device\n");
}

// Output that cannot be written is a failure; the removal's list goes out
// before the store changes, so a lost list removes nothing.
TEST_F(StoreSafetyTest, LostStandardOutputIsAFailure) {
  WriteFreshInstallation();
  WriteStore(Game645, {{1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 7}});
  const std::string toFull = "sh -c 'exec \"$0\" \"$@\" >/dev/full'";
  for (const std::vector<std::string>& command :
       std::vector<std::vector<std::string>>{{"export", "--game", "645"},
                                             {"stats", "span", "--game", "645"},
                                             {"remove", "--game", "645", "--last", "1"}}) {
    const CliResult lost = RunTizoCommand(command, "", toFull);
    EXPECT_EQ(lost.code, 1) << command[0];
    EXPECT_EQ(lost.err, "tizo: standard output: No space left on device\n") << command[0];
  }
  EXPECT_EQ(ReadFile("max6.col"), "2");
  EXPECT_TRUE(FileExists("6col.2"));
}

// A relative path means the directory the user is in, even where its name
// is longer than the system can give out.
TEST_F(StoreSafetyTest, PathsFromADirectoryTooDeepToName) {
  WriteFreshInstallation();
  const std::string level(240, 'd');
  std::string cd;
  for (int k = 0; k < 20; ++k) {
    std::filesystem::create_directory(level);
    std::filesystem::current_path(level);
    cd += "cd -P " + level + " && ";
  }
  WriteFile("h.csv", "1;2;3;4;5;6\n");
  std::filesystem::current_path(directory);
  const std::string data = directory.string();
  const CliResult imported = RunTizoCommand({"--data", data, "import", "--game", "645", "h.csv"}, "", cd);
  const CliResult exported = RunTizoCommand({"--data", data, "export", "--game", "645", "--output", "out.csv"}, "",
                                            cd);
  const bool written = std::system((cd + "test -f out.csv").c_str()) == 0;
  EXPECT_EQ(imported.code, 0) << imported.err;
  EXPECT_EQ(exported.code, 0) << exported.err;
  EXPECT_TRUE(written);
  EXPECT_FALSE(FileExists("out.csv"));
  EXPECT_EQ(std::system(("rm -rf " + level).c_str()), 0);
}

// A writer that waits for another says so after a moment, then goes on.
TEST_F(StoreSafetyTest, AWriterThatWaitsSaysSo) {
  WriteFreshInstallation();
  const CliResult waited = RunTizoCommand({"--data", ".", "import", "--game", "645", "-"}, History(1),
                                          "flock tizo.lck sh -c ': >held; sleep 1.5' &"
                                          " while [ ! -e held ]; do sleep 0.05; done;");
  EXPECT_EQ(waited.code, 0) << waited.err;
  EXPECT_EQ(waited.err, "tizo: waiting for another Tizo writing to .\n");
  EXPECT_EQ(ReadFile("max6.col"), "1");
}

// Readers during a large removal see the store before or after it, never
// part-way; two first runs at once lay one fresh store between them.
TEST_F(StoreSafetyTest, ConcurrentCommandsSeeWholeStates) {
  WriteFreshInstallation();
  ASSERT_EQ(RunTizoCommand({"import", "--game", "645", "-"}, History(3000)).code, 0);
  WriteFile("readers.sh",
            "\"$1\" remove --game 645 --last 1500 >/dev/null &\n"
            "for k in 1 2 3 4 5 6; do \"$1\" stats span --game 645 --format json | head -c 60; echo \" $?\"; done\n"
            "wait\n");
  const CliResult readers = RunTizoCommand({}, "", "sh readers.sh");
  for (size_t at = 0, next; (next = readers.out.find('\n', at)) != std::string::npos; at = next + 1) {
    const std::string line = readers.out.substr(at, next - at);
    EXPECT_TRUE(line.find("\"draws\":3000") != std::string::npos || line.find("\"draws\":1500") != std::string::npos)
        << line;
  }
  EXPECT_EQ(ReadFile("max6.col"), "1500");
  WriteFile("first.sh",
            "mkdir empty && cd empty || exit 9\n"
            "XDG_DATA_HOME=\"$PWD/xdg\" \"$1\" import --game 645 - </dev/null >/dev/null & first=$!\n"
            "XDG_DATA_HOME=\"$PWD/xdg\" \"$1\" import --game 739 - </dev/null >/dev/null; second=$?\n"
            "wait $first && [ $second = 0 ] && cat xdg/tizo/max6.col xdg/tizo/max7.col; cd .. && rm -rf empty\n");
  for (int run = 0; run < 10; ++run) {
    const CliResult first = RunTizoCommand({}, "", "sh first.sh");
    EXPECT_EQ(first.code, 0) << first.err;
    EXPECT_EQ(first.out, "0\r\n0\r\n") << first.err;
  }
}

}  // namespace
