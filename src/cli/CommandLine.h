#pragma once
// The command line: `tizo` alone is the full-screen program; every
// subcommand works on the same store through the core.

#include <string>

struct CommandLineOutcome {
  bool runFullScreen = false;  // chdir'ed into the data directory already
  int exitCode = 0;            // when not running the full-screen program
};

CommandLineOutcome RunCommandLine(int argc, char** argv);
