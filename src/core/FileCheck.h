#pragma once
// The check of the data files that runs before the menu, after the shell
// escape and as `tizo check`: the settings file, each counter, and that
// every draw file the counter names can be opened. It stops at the first
// fault.

#include <string>
#include <vector>

constexpr char SettingsFile[] = "tizo.ini";

constexpr int kMostSettingsLines = 5;
constexpr size_t kLongestUserName = 31;
constexpr size_t kLongestSwitch = 3;
constexpr size_t kLongestPassword = 20;

struct FileCheckReport {
  // The progress lines in the order the screen shows them, ending with the
  // numbered fault when there is one.
  std::vector<std::string> lines;
  bool passed = true;
};

FileCheckReport CheckDataFiles();
