#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>

#include "cli/CliSupport.h"
#include "cli/Command.h"
#include "core/HistoryImport.h"
#include "core/ImportDraws.h"

namespace {

constexpr size_t kFaultsShown = 20;

// The whole file, or standard input for "-"; false with errno set.
bool ReadInput(const std::string& file, std::string& text) {
  const int fd = file == "-" ? STDIN_FILENO : open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char buffer[65536];
  ssize_t got;
  while ((got = read(fd, buffer, sizeof buffer)) != 0) {
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) break;
    text.append(buffer, static_cast<size_t>(got));
  }
  const int savedErrno = errno;
  if (fd != STDIN_FILENO) close(fd);
  errno = savedErrno;
  return got == 0;
}

void PrintFaults(const std::string& name, const std::vector<ImportFault>& faults) {
  for (size_t k = 0; k < faults.size() && k < kFaultsShown; ++k) {
    const ImportFault& fault = faults[k];
    PrintFault(fault.line > 0 ? name + ":" + std::to_string(fault.line) : name, fault.reason);
  }
  if (faults.size() > kFaultsShown) PrintFault(name, std::to_string(faults.size() - kFaultsShown) + " more faults");
}

// "6/45: writing draw 1200 of 3124", kept on one line of the terminal.
void ShowProgress(const GameRules& rules, size_t written, size_t total) {
  if (written % 100 != 0 && written != total) return;
  std::cerr << '\r' << GameName(rules) << ": writing draw " << written << " of " << total << std::flush;
}

void ClearProgress() { std::cerr << "\r\033[K" << std::flush; }

class ImportCommand : public Command {
 public:
  void AddOptions(CLI::App& command) override {
    AddGameOption(command, game_);
    command.add_option("--columns", columns_, "the fields that hold the numbers, e.g. 3-8 or 2,4,5,6,7,8")
        ->type_name("LIST");
    command.add_flag("--reverse", reverse_, "the file lists the newest draw first (when it has no dates)");
    command.add_flag("--append", append_, "add every draw after the stored ones");
    command.add_flag("--dry-run", dryRun_, "check everything and write nothing");
    command.add_option("FILE", file_, "the history file, or - for standard input")->required()->type_name("FILE");
  }

  void CheckValues() override {
    if (columns_.empty()) return;
    const auto list = ParseColumnList(columns_);
    if (!list) throw UsageError{"--columns: \"" + columns_ + "\" is not a list such as 3-8 or 2,4,5,6,7,8"};
    columnList_ = *list;
  }

  int Run(const CommandContext& context) override;

 private:
  std::string game_;
  std::string columns_;
  std::vector<int> columnList_;
  std::string file_;
  bool reverse_ = false;
  bool append_ = false;
  bool dryRun_ = false;
};

int ImportCommand::Run(const CommandContext& context) {
  const GameRules& rules = GameOf(game_);
  const std::string path = Absolute(file_, context.startDirectory);
  const std::string name = file_;
  std::string text;
  if (!ReadInput(path, text)) {
    PrintFault(name, std::strerror(errno));
    return kExitFailure;
  }
  const ParsedHistory parsed = ParseHistory(text, rules, ImportOptions{columnList_, reverse_});
  if (!parsed.faults.empty()) {
    PrintFaults(name, parsed.faults);
    return kExitFailure;
  }
  const bool showProgress = StandardErrorIsTerminal() && !dryRun_;
  bool progressShown = false;
  auto progress = [&](size_t written, size_t total) {
    if (!showProgress) return;
    progressShown = true;
    ShowProgress(rules, written, total);
  };
  const ImportOutcome outcome = ImportDraws(context.store, rules, parsed.draws, append_, dryRun_, progress);
  if (progressShown) ClearProgress();
  if (outcome.fault) {
    // A stored draw that the file does not hold is the file's fault; any
    // other is the store's, and names its own file.
    if (outcome.fault->what == FaultKind::NotStored) {
      Fault fault = *outcome.fault;
      fault.file = name;
      PrintFault(fault);
    } else {
      PrintFault(*outcome.fault);
    }
    return kExitFailure;
  }
  std::cout << GameName(rules) << ": " << parsed.draws.size() << " draws read, " << outcome.added << " added, "
            << outcome.stored << " stored" << (dryRun_ ? " (dry run: nothing written)" : "") << '\n';
  return kExitSuccess;
}

}  // namespace

std::unique_ptr<Command> MakeImportCommand() { return std::make_unique<ImportCommand>(); }
