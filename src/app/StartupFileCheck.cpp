#include "app/Commands.h"
#include "draws/DrawFiles.h"
#include "settings/Settings.h"
#include "ui/Console.h"
#include "core/TextFile.h"

// Runs before the menu and again after the shell escape. The commands make
// no file test of their own and rely on this one; the first fault ends the
// program with its numbered message left on the screen.

namespace {

constexpr int kMostSettingsLines = 5;
constexpr size_t kLongestUserName = 31;
constexpr size_t kLongestSwitch = 3;
constexpr size_t kLongestPassword = 20;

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

void WriteConsoleLine(std::string_view text) {
  WriteText(text);
  WriteLineEnd();
}

[[noreturn]] void StopWith(std::string_view message) {
  CloseFile();
  WriteConsoleLine(message);
  EndProgram(1, ExitScreen::KeepMessage);
}

// At least one line is read, so an empty file counts as one line.
int CountSettingsLines() {
  int lines = 0;
  do {
    ReadLine();
    ++lines;
  } while (!AtEndOfFile() && lines <= kMostSettingsLines);
  return lines;
}

void CheckSettingsFile() {
  WriteConsoleLine("Provjeravanje datoteke TIZO.INI...");
  // A directory opens on this system but is no settings file.
  if (!CanOpenForReading(SettingsFile) || !OpenForReading(SettingsFile)) {
    StopWith("   Greska u otvaranju datoteke TIZO.INI - greska 1 - prekid programa");
  }
  if (CountSettingsLines() > kMostSettingsLines) StopWith("   Greska u datoteci TIZO.INI - greska 2 - prekid programa");
  CloseFile();
  OpenForReading(SettingsFile);
  const std::string userName = ReadLine();
  const std::string passwordSwitch = ReadLine();
  const std::string password = ReadLine();
  if (userName.size() > kLongestUserName) StopWith("   Greska u datoteci TIZO.INI - greska 3 - prekid programa");
  if (passwordSwitch.size() > kLongestSwitch) StopWith("   Greska u datoteci TIZO.INI - greska 4 - prekid programa");
  if (password.size() > kLongestPassword) StopWith("   Greska u datoteci TIZO.INI - greska 5 - prekid programa");
  CloseFile();
  WriteConsoleLine("   Provjera: OK");
}

// A count that is not a whole number from 0 to 32767 is refused: taken as
// 0 it would hide the stored draws, and the next new draw would overwrite
// draw 1.
int16_t CheckCounterFile(const GameCheck& game) {
  WriteConsoleLine(game.counterLine);
  const CounterReading reading = ReadCounterFile(game.rules);
  if (reading.status == CounterStatus::Missing) StopWith(game.counterMissing);
  if (reading.status == CounterStatus::Invalid) StopWith(game.counterInvalid);
  WriteConsoleLine("   Provjera: OK");
  return reading.count;
}

void CheckDrawFiles(const GameCheck& game, int16_t count) {
  WriteConsoleLine(game.drawsLine);
  for (int n = 1; n <= count; ++n) {
    if (!CanOpenForReading(DrawFileName(game.rules, static_cast<int16_t>(n)))) StopWith(game.drawMissing);
  }
  WriteConsoleLine("   Provjera: OK");
}

}  // namespace

void StartupFileCheck() {
  SetTextColour(7);
  SetBackground(0);
  ClearScreen();
  WriteConsoleLine("Startanje programa Tizo v2.0...");
  WriteLineEnd();
  CheckSettingsFile();
  for (const GameCheck& game : kGameChecks) CheckDrawFiles(game, CheckCounterFile(game));
}
