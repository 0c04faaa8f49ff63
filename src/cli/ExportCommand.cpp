#include <iostream>
#include <sstream>

#include "cli/CliSupport.h"
#include "cli/Subcommands.h"
#include "core/StoreWrites.h"
#include "core/TextFile.h"

namespace {

void WriteCsvDraws(std::ostream& out, const GameRules& rules, const std::vector<DrawNumberList>& draws) {
  out << "draw";
  for (int p = 1; p <= rules.NumbersPerDraw; ++p) out << ",n" << p;
  out << '\n';
  for (size_t n = 0; n < draws.size(); ++n) {
    out << n + 1;
    for (int p = 1; p <= rules.NumbersPerDraw; ++p) out << ',' << draws[n][static_cast<size_t>(p)];
    out << '\n';
  }
}

// One draw to a line, so that a long history stays readable and diffable.
void WriteJsonDraws(std::ostream& out, const GameRules& rules, const std::vector<DrawNumberList>& draws) {
  out << "{\"game\": \"" << GameName(rules) << "\", \"draws\": [";
  for (size_t n = 0; n < draws.size(); ++n) {
    out << (n > 0 ? ",\n" : "\n") << "{\"draw\": " << n + 1 << ", \"numbers\": [";
    for (int p = 1; p <= rules.NumbersPerDraw; ++p) out << (p > 1 ? ", " : "") << draws[n][static_cast<size_t>(p)];
    out << "]}";
  }
  out << (draws.empty() ? "]}\n" : "\n]}\n");
}

}  // namespace

int RunExportCommand(const ExportRequest& request) {
  const GameRules& rules = *request.rules;
  const StoredDraws stored = ReadStoredDraws(rules);
  if (!stored.error.empty()) {
    PrintFault(stored.error);
    return kExitFailure;
  }
  std::ostringstream text;
  if (request.json) {
    WriteJsonDraws(text, rules, stored.draws);
  } else {
    WriteCsvDraws(text, rules, stored.draws);
  }
  if (request.output.empty()) {
    std::cout << text.str() << std::flush;
    return std::cout.good() ? kExitSuccess : kExitFailure;
  }
  if (!WriteFileAtomically(request.output, text.str(), 0644)) {
    PrintFault(request.output, LastFileError());
    return kExitFailure;
  }
  return kExitSuccess;
}
