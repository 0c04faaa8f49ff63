#include <cstdio>

#include "app/Tizo.h"
#include "cli/CommandLine.h"
#include "core/InstanceLock.h"
#include "terminal/TtyTerminal.h"
#include "ui/Console.h"

int main(int argc, char** argv) {
  const CommandLineOutcome outcome = RunCommandLine(argc, argv);
  if (!outcome.runFullScreen) return outcome.exitCode;
  if (!ClaimDataDirectory()) {
    std::fprintf(stderr, "tizo: Tizo je vec otvoren nad ovim direktorijem podataka.\n");
    return 1;
  }
  auto terminal = MakeTtyTerminal();
  OpenConsole(*terminal);
  ProgramState state;
  RunTizo(state);
}
