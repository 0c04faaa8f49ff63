#include <iostream>

#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "core/DirectoryListing.h"
#include "core/DrawStore.h"
#include "core/FileCheck.h"

namespace {

std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  return first == std::string::npos ? "" : text.substr(first);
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

int RunCheckCommand(bool /*repair*/) {
  const FileCheckReport report = CheckDataFiles();
  if (!report.passed) {
    PrintFault(Trimmed(report.lines.back()));
    return kExitFailure;
  }
  const int unsound = UnsoundDrawFiles(Game645) + UnsoundDrawFiles(Game739);
  return unsound == 0 ? kExitSuccess : kExitFailure;
}
