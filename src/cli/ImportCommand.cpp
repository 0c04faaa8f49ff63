#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>

#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "core/HistoryImport.h"
#include "core/ImportDraws.h"
#include "core/Plural.h"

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

std::string ShownName(const std::string& file, const std::string& given) { return file == "-" ? "-" : given; }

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

}  // namespace

int RunImportCommand(const ImportRequest& request) {
  const GameRules& rules = *request.rules;
  const std::string name = ShownName(request.file, request.shownFile);
  std::string text;
  if (!ReadInput(request.file, text)) {
    PrintFault(name, std::strerror(errno));
    return kExitFailure;
  }
  const ParsedHistory parsed = ParseHistory(text, rules, ImportOptions{request.columns, request.reverse});
  if (!parsed.faults.empty()) {
    PrintFaults(name, parsed.faults);
    return kExitFailure;
  }
  std::vector<DrawNumberList> draws;
  std::vector<int> lines;
  for (const ParsedDraw& draw : parsed.draws) {
    draws.push_back(draw.numbers);
    lines.push_back(draw.line);
  }
  const bool showProgress = StandardErrorIsTerminal() && !request.dryRun;
  bool progressShown = false;
  auto progress = [&](size_t written, size_t total) {
    if (!showProgress) return;
    progressShown = true;
    ShowProgress(rules, written, total);
  };
  const ImportOutcome outcome = ImportDraws(rules, draws, lines, request.append, request.dryRun, progress);
  if (progressShown) ClearProgress();
  if (!outcome.ok) {
    PrintFault(outcome.faultLine > 0 ? name + ":" + std::to_string(outcome.faultLine) : name, outcome.fault);
    return kExitFailure;
  }
  std::cout << GameName(rules) << ": " << Plural(parsed.draws.size(), "draw") << " read, " << outcome.added << " added, "
            << outcome.stored << " stored" << (request.dryRun ? " (dry run: nothing written)" : "") << '\n';
  return kExitSuccess;
}
