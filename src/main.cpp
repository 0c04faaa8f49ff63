#include <cstdio>
#include <utility>

#include "app/Tizo.h"
#include "cli/CommandLine.h"
#include "console/Console.h"
#include "core/DataDirectory.h"
#include "core/LockFile.h"
#include "core/StandardDescriptors.h"
#include "terminal/TtyTerminal.h"

int main(int argc, char** argv) {
  ReserveStandardDescriptors();
  CommandLineOutcome outcome = RunCommandLine(argc, argv);
  if (!outcome.runFullScreen) return outcome.exitCode;
  ProgramState state;
  state.DataStore = std::move(*outcome.store);
  StoreDirectory& directory = state.DataStore.Directory();
  // A directory without a store is refused by the start-up check; it is
  // left as it is.
  if (HoldsTizoFiles(directory) && !ClaimDataDirectory(directory)) {
    std::fprintf(
        stderr,
        "tizo: Tizo je vec otvoren nad ovim direktorijem podataka. / Tizo is already open on this data directory.\n");
    return 1;
  }
  auto terminal = MakeTtyTerminal();
  OpenConsole(*terminal);
  RunTizo(state);
}
