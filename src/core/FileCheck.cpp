#include "core/FileCheck.h"

#include "core/BreakRequest.h"
#include "core/DirectoryListing.h"
#include "core/DrawStore.h"
#include "core/TextFile.h"

namespace {

constexpr char kCheckPassed[] = "   Provjera: OK";

struct GameCheck {
  const GameRules& rules;
  const char* counterLine;
  const char* counterMissing;
  const char* counterInvalid;
  const char* drawsLine;
  const char* drawMissing;
};

const GameCheck kGameChecks[] = {
    {Game645, "Provjeravanje datoteke MAX6.COL...",
     "   Greska u otvaranju datoteke MAX6.COL - greska 1 - prekid programa",
     "   Greska u datoteci MAX6.COL - greska 2 - prekid programa", "Provjeravanje datoteka s kolima tiza 6/45...",
     "   Greska u datoteci/datotekama Tiza 6/45 - prekid programa"},
    {Game739, "Provjeravanje datoteke MAX7.COL...",
     "   Greska u otvaranju datoteke MAX7.COL - greska 1 - prekid programa",
     "   Greska u datoteci MAX7.COL - greska 2 - prekid programa", "Provjeravanje datoteka s kolima tiza 7/39...",
     "   Greska u datoteci/datotekama Tiza 7/39  - prekid programa"},
};

// At least one line is read, so an empty file counts as one line.
int CountSettingsLines() {
  int lines = 0;
  do {
    ReadLine();
    ++lines;
  } while (!AtEndOfFile() && lines <= kMostSettingsLines);
  return lines;
}

// The settings file's fault, or "" when it is sound.
std::string SettingsFault() {
  // A directory opens on this system but is no settings file.
  if (!CanOpenForReading(SettingsFile) || !OpenForReading(SettingsFile)) {
    return "   Greska u otvaranju datoteke TIZO.INI - greska 1 - prekid programa";
  }
  const int lines = CountSettingsLines();
  CloseFile();
  if (lines > kMostSettingsLines) return "   Greska u datoteci TIZO.INI - greska 2 - prekid programa";
  OpenForReading(SettingsFile);
  const std::string userName = ReadLine();
  const std::string passwordSwitch = ReadLine();
  const std::string password = ReadLine();
  CloseFile();
  if (userName.size() > kLongestUserName) return "   Greska u datoteci TIZO.INI - greska 3 - prekid programa";
  if (passwordSwitch.size() > kLongestSwitch) return "   Greska u datoteci TIZO.INI - greska 4 - prekid programa";
  if (password.size() > kLongestPassword) return "   Greska u datoteci TIZO.INI - greska 5 - prekid programa";
  return "";
}

// A count that is not a whole number from 0 to 32767 is refused: taken as
// 0 it would hide the stored draws, and the next new draw would overwrite
// draw 1.
std::string CounterFault(const GameCheck& game, const CounterReading& reading) {
  if (reading.status == CounterStatus::Missing) return game.counterMissing;
  if (reading.status != CounterStatus::Valid) return game.counterInvalid;
  return "";
}

bool DrawFilesOpen(const GameCheck& game, int16_t count) {
  for (int n = 1; n <= count && gBreakRequested == 0; ++n) {
    if (!CanOpenForReading(DrawFileName(game.rules, static_cast<int16_t>(n)))) return false;
  }
  return true;
}

// Adds the step's result; false when it was a fault.
bool Conclude(FileCheckReport& report, const std::string& fault) {
  report.lines.push_back(fault.empty() ? kCheckPassed : fault);
  report.passed = fault.empty();
  return report.passed;
}

}  // namespace

FileCheckReport CheckDataFiles() {
  // Read at once: the check must know every file's type.
  DirectoryListingScope listing(ListingRead::AtOnce);
  FileCheckReport report;
  report.lines.emplace_back("Provjeravanje datoteke TIZO.INI...");
  if (!Conclude(report, SettingsFault())) return report;
  for (const GameCheck& game : kGameChecks) {
    report.lines.emplace_back(game.counterLine);
    const CounterReading reading = ReadCounterFile(game.rules);
    if (!Conclude(report, CounterFault(game, reading))) return report;
    report.lines.emplace_back(game.drawsLine);
    if (!Conclude(report, DrawFilesOpen(game, reading.count) ? "" : game.drawMissing)) return report;
  }
  return report;
}
