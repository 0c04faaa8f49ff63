#include <sys/stat.h>

#include <iostream>

#include "cli/CliSupport.h"
#include "cli/Subcommands.h"
#include "core/DirectoryListing.h"
#include "core/DrawStore.h"
#include "core/FileCheck.h"
#include "core/StoreWrites.h"
#include "core/TextFile.h"

namespace {

constexpr const GameRules* kGames[] = {&Game645, &Game739};

std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  return first == std::string::npos ? "" : text.substr(first);
}

std::string SoundRunText(const GameRules& rules, int16_t run) {
  if (run == 0) return "no draw file from " + DrawFileName(rules, 1) + " on is sound";
  return DrawFileName(rules, 1) + " to " + DrawFileName(rules, run) + " are sound";
}

// Why the start-up check refuses a blank counter, and the way out.
void ExplainBlankCounters() {
  for (const GameRules* rules : kGames) {
    if (ReadCounterFile(*rules).status != CounterStatus::BlankBesideDraws) continue;
    const int16_t run = LongestSoundRun(*rules);
    PrintFault(rules->CounterFileName, "empty while draw files are stored (" + SoundRunText(*rules, run) +
                                           "); 'tizo check --repair' sets it to " + std::to_string(run));
  }
}

void RepairBlankCounters() {
  for (const GameRules* rules : kGames) {
    if (ReadCounterFile(*rules).status != CounterStatus::BlankBesideDraws) continue;
    const int16_t run = LongestSoundRun(*rules);
    std::cout << "tizo: " << rules->CounterFileName << ": empty while draw files are stored; setting it to " << run
              << " (" << SoundRunText(*rules, run) << ")" << std::endl;
    const StoreChange change = RepairBlankCounter(*rules);
    if (!change.error.empty()) PrintFault(change.error);
  }
}

// The file is left alone: the next save from the program makes it private.
void WarnReadablePassword() {
  const std::string name = ExistingFileName(SettingsFile);
  struct stat info{};
  if (name.empty() || stat(name.c_str(), &info) != 0 || (info.st_mode & 077) == 0) return;
  if (!OpenForReading(name)) return;
  ReadLine();
  ReadLine();
  const bool holdsPassword = !ReadLine().empty();
  CloseFile();
  if (holdsPassword) PrintFault(name, "warning: it holds the password and others may read it (chmod 600 " + name + ")");
}

// Beyond the start-up check: every draw file's content.
int UnsoundDrawFiles(const GameRules& rules) {
  const CounterReading counter = ReadCounterFile(rules);
  DirectoryListingScope listing;
  int unsound = 0;
  for (int n = 1; n <= counter.count; ++n) {
    const std::string fault = DrawFault(rules, ReadDraw(rules, static_cast<int16_t>(n)));
    if (fault.empty()) continue;
    PrintFault(DrawFileName(rules, static_cast<int16_t>(n)), fault);
    ++unsound;
  }
  return unsound;
}

}  // namespace

int RunCheckCommand(bool repair) {
  if (repair) RepairBlankCounters();
  WarnReadablePassword();
  const FileCheckReport report = CheckDataFiles();
  if (!report.passed) {
    PrintFault(Trimmed(report.lines.back()));
    ExplainBlankCounters();
    return kExitFailure;
  }
  const int unsound = UnsoundDrawFiles(Game645) + UnsoundDrawFiles(Game739);
  return unsound == 0 ? kExitSuccess : kExitFailure;
}
