#include "app/Tizo.h"
#include "cli/CommandLine.h"
#include "ui/Console.h"
#include "ui/NcursesTerminal.h"

int main(int argc, char** argv) {
  const CommandLineOutcome outcome = RunCommandLine(argc, argv);
  if (!outcome.runFullScreen) return outcome.exitCode;
  auto terminal = MakeNcursesTerminal();
  OpenConsole(*terminal);
  RunTizo();
}
