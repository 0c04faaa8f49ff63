#include "app/MenuCommands.h"
#include "core/FileCheck.h"
#include "ui/Console.h"

// Runs before the menu and again after the shell escape. The commands make
// no file test of their own and rely on this one; the first fault ends the
// program with its numbered message left on the screen.
void StartupFileCheck() {
  SetTextColour(7);
  SetBackground(0);
  ClearScreen();
  WriteText("Startanje programa Tizo v2.0...");
  WriteLineEnd();
  WriteLineEnd();
  const FileCheckReport report = CheckDataFiles();
  for (const std::string& line : report.lines) {
    WriteText(line);
    WriteLineEnd();
  }
  if (!report.passed) EndProgram(1, ExitScreen::KeepMessage);
}
