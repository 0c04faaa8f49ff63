#include "cli/CommandLine.h"

CommandLineOutcome RunCommandLine(int /*argc*/, char** /*argv*/) { return {true, 0}; }
