#include <sys/stat.h>

#include <iostream>

#include "cli/CliSupport.h"
#include "cli/Command.h"
#include "core/FileCheck.h"
#include "core/TextFile.h"

namespace {

std::string SoundRunText(const GameRules& rules, int16_t run) {
  if (run == 0) return "no draw file from " + DrawFileName(rules, 1) + " on is sound";
  return DrawFileName(rules, 1) + " to " + DrawFileName(rules, run) + " are sound";
}

// Why a blank counter is refused, and the way out.
void ExplainBlankCounters(const Store& store) {
  for (const GameRules& rules : kGames) {
    if (store.ReadCounter(rules).status != CounterStatus::BlankBesideDraws) continue;
    const int16_t run = store.LongestSoundRun(rules);
    PrintFault(rules.CounterFileName, "empty while draw files are stored (" + SoundRunText(rules, run) +
                                          "); 'tizo check --repair' sets it to " + std::to_string(run));
  }
}

void RepairBlankCounters(Store& store) {
  for (const GameRules& rules : kGames) {
    if (store.ReadCounter(rules).status != CounterStatus::BlankBesideDraws) continue;
    const int16_t run = store.LongestSoundRun(rules);
    std::cout << "tizo: " << rules.CounterFileName << ": empty while draw files are stored; setting it to " << run
              << " (" << SoundRunText(rules, run) << ")" << std::endl;
    int setTo = 0;
    if (const auto fault = store.RepairBlankCounter(rules, setTo)) PrintFault(*fault);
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
int UnsoundDrawFiles(const Store& store, const GameRules& rules) {
  int unsound = 0;
  store.ForEachReading(rules, store.ReadCounter(rules).count, [&](int n, const DrawReading& reading) {
    const std::string fault = DrawFault(rules, reading);
    if (fault.empty()) return;
    PrintFault(DrawFileName(rules, n), fault);
    ++unsound;
  });
  return unsound;
}

class CheckCommand : public Command {
 public:
  void AddOptions(CLI::App& command) override {
    command.add_flag("--repair", repair_, "set a damaged counter to the draws really stored");
  }

  int Run(const CommandContext& context) override {
    if (repair_) RepairBlankCounters(context.store);
    const LockFile reading = context.store.ReadLock();
    WarnReadablePassword();
    const FileCheckReport report = CheckDataFiles();
    if (!report.Passed()) {
      const Fault& fault = *report.steps.back().fault;
      // A blank counter gets its own explanation with the way out.
      if (fault.what != FaultKind::BlankCounter) PrintFault(fault);
      ExplainBlankCounters(context.store);
      return kExitFailure;
    }
    int unsound = 0;
    for (const GameRules& rules : kGames) unsound += UnsoundDrawFiles(context.store, rules);
    return unsound == 0 ? kExitSuccess : kExitFailure;
  }

 private:
  bool repair_ = false;
};

}  // namespace

std::unique_ptr<Command> MakeCheckCommand() { return std::make_unique<CheckCommand>(); }
