#include <fcntl.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <filesystem>
#include <string>

#include "app/MenuCommands.h"
#include "console/Keys.h"
#include "core/FileCheck.h"
#include "settings/Settings.h"
#include "support/TizoTest.h"

// A write that fails is shown in a window and leaves the store as it was.
namespace {

using FailedWritesTest = TizoTest;

// The failure window on the screen of the last key read, as one line.
std::string FailureShown(const TestTerminal& terminal) {
  if (!terminal.screensAtKeyReads.empty()) {
    const ScreenBuffer& screen = terminal.screensAtKeyReads.back();
    const std::string line = TizoTest::RowText(screen, 11, 16, 48);
    if (line.starts_with("Greska pri upisu datoteke")) {
      std::string reason = TizoTest::RowText(screen, 12, 16, 48);
      reason.erase(reason.find_last_not_of(' ') + 1);
      return line.substr(0, line.find(':') + 1) + " " + reason;
    }
  }
  return "";
}

TEST_F(FailedWritesTest, ADirectoryWhereAFileGoes) {
  WriteFreshInstallation();
  std::filesystem::create_directory("6col.1");
  terminal.recordScreens = true;
  terminal.Type("1\r2\r3\r4\r5\r6\r ");
  Run([this] { EnterNewDraw(state, Game645); });
  EXPECT_EQ(FailureShown(terminal), "Greska pri upisu datoteke 6col.1: na mjestu datoteke je direktorij");
  EXPECT_EQ(ReadFile("max6.col"), "0\r\n");
  EXPECT_EQ(terminal.KeysLeft(), 0u);

  // The settings: neither the name nor the password is kept as if saved.
  std::filesystem::remove("tizo.ini");
  std::filesystem::create_directory("tizo.ini");
  state.UserName = "Ana";
  state.PasswordSwitch = "off";
  for (bool name : {true, false}) {
    terminal.screensAtKeyReads.clear();
    terminal.Type(name ? "Marko\r " : "tajna\r ");
    Run([this, name] { name ? EditUserName(state) : EditPassword(state); });
    EXPECT_EQ(FailureShown(terminal), "Greska pri upisu datoteke tizo.ini: na mjestu datoteke je direktorij");
  }
  EXPECT_EQ(state.UserName, "Ana");
  EXPECT_EQ(state.PasswordSwitch, "off");
  EXPECT_EQ(state.StoredPassword, "");
}

// The write lock cannot be had (here a directory stands in the lock
// file's place): the draw is reported as not stored, not dropped quietly.
TEST_F(FailedWritesTest, TheWriteLockCannotBeTaken) {
  WriteFreshInstallation();
  std::filesystem::create_directory("tizo.lck");
  terminal.recordScreens = true;
  terminal.Type("1\r2\r3\r4\r5\r6\r ");
  Run([this] { EnterNewDraw(state, Game645); });
  EXPECT_EQ(FailureShown(terminal), "Greska pri upisu datoteke tizo.lck: na mjestu datoteke je direktorij");
  EXPECT_EQ(ReadFile("max6.col"), "0\r\n");
  EXPECT_FALSE(FileExists("6col.1"));
  EXPECT_EQ(terminal.KeysLeft(), 0u);
}

// While another writer holds the lock, a window says so after a moment,
// and Esc leaves the wait without storing the draw.
TEST_F(FailedWritesTest, AnotherWriterHoldsTheLock) {
  WriteFreshInstallation();
  const int held = open("tizo.lck", O_RDWR | O_CREAT, 0600);
  ASSERT_GE(held, 0);
  const pid_t holder = fork();
  if (holder == 0) {
    flock(held, LOCK_EX);
    pause();
    _exit(0);
  }
  // Until the holder has it.
  const int probe = open("tizo.lck", O_RDONLY);
  while (flock(probe, LOCK_EX | LOCK_NB) == 0) {
    flock(probe, LOCK_UN);
    usleep(1000);
  }
  close(probe);
  terminal.recordScreens = true;
  terminal.Type("1\r2\r3\r4\r5\r6\r");
  terminal.Press(kKeyEsc);
  Run([this] { EnterNewDraw(state, Game645); });
  kill(holder, SIGKILL);
  waitpid(holder, nullptr, 0);
  close(held);
  EXPECT_EQ(RowText(terminal.screensAtKeyReads.back(), 11, 21, 37), "Drugi program Tizo upisuje podatke...");
  EXPECT_EQ(ReadFile("max6.col"), "0\r\n");
  EXPECT_FALSE(FileExists("6col.1"));
  EXPECT_EQ(terminal.KeysLeft(), 0u);
}

// On a disk that fills up, every draw the counter names is stored whole.
TEST_F(FailedWritesTest, AFullDisk) {
  std::filesystem::create_directory("disk");
  if (mount("tmpfs", "disk", "tmpfs", 0, "size=64k") != 0) GTEST_SKIP() << "no tmpfs can be mounted here";
  std::filesystem::current_path("disk");
  state.DataStore = Store(".");
  WriteFreshInstallation();
  terminal.recordScreens = true;
  int entered = 0;
  while (FailureShown(terminal).empty() && entered < 100) {
    terminal.Type("1\r2\r3\r4\r5\r" + std::to_string(6 + entered % 30) + "\r");
    terminal.beforeNextKey = [this] { terminal.Type(" "); };  // answers a failure window, if one comes
    Run([this] { EnterNewDraw(state, Game645); });
    terminal.DropKeys();
    terminal.beforeNextKey = nullptr;
    ++entered;
  }
  const std::string failure = FailureShown(terminal);
  const FileCheckReport check = CheckDataFiles(Store());
  const std::string counter = ReadFile("max6.col");
  std::filesystem::current_path(directory);
  state.DataStore = Store(directory.string());  // lets go of the disk
  umount("disk");
  EXPECT_NE(failure.find("nema mjesta na disku"), std::string::npos) << failure;
  EXPECT_TRUE(check.Passed());
  EXPECT_GT(entered, 5);
  EXPECT_EQ(counter, std::to_string(entered - 1)) << failure;
}

// A read-only disk refuses even the superuser, so this runs as root too.
TEST_F(FailedWritesTest, AReadOnlyDisk) {
  std::filesystem::create_directory("disk");
  if (mount("tmpfs", "disk", "tmpfs", 0, "size=64k") != 0) GTEST_SKIP() << "no tmpfs can be mounted here";
  std::filesystem::current_path("disk");
  state.DataStore = Store(".");
  WriteFreshInstallation();
  const bool readOnly = mount("tmpfs", ".", "tmpfs", MS_REMOUNT | MS_RDONLY, "size=64k") == 0;
  terminal.recordScreens = true;
  if (readOnly) {
    terminal.Type("1\r2\r3\r4\r5\r6\r ");
    Run([this] { EnterNewDraw(state, Game645); });
  }
  const std::string counter = ReadFile("max6.col");
  std::filesystem::current_path(directory);
  state.DataStore = Store(directory.string());  // lets go of the disk
  umount("disk");
  if (!readOnly) GTEST_SKIP() << "the disk could not be made read-only";
  EXPECT_EQ(FailureShown(terminal), "Greska pri upisu datoteke tizo.lck: disk je samo za citanje");
  EXPECT_EQ(counter, "0\r\n");
}

}  // namespace
