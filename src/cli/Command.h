#pragma once
// A subcommand of the command line. Each command's file owns its options
// and its work; the table in CommandLine.cpp lists them, so a new command
// is one file plus one row.

#include <memory>
#include <string>

#include <CLI/CLI.hpp>

#include "core/Store.h"

// A value the parser accepted but the command cannot take; printed as a
// usage error before anything is touched.
struct UsageError {
  std::string message;
};

struct CommandContext {
  Store& store;
  std::string startDirectory;  // where the user started, for relative paths
};

class Command {
 public:
  virtual ~Command() = default;
  // Declares the command's options on its own subcommand.
  virtual void AddOptions(CLI::App& command) = 0;
  // What the parser cannot see; throws UsageError.
  virtual void CheckValues() {}
  // Whether a command of a row that needs no store changes one after all
  // (tizo games add): it is then handed the store as any other.
  virtual bool ChangesStore() const { return false; }
  // The program's exit code.
  virtual int Run(const CommandContext& context) = 0;
};

std::unique_ptr<Command> MakeInitCommand();
std::unique_ptr<Command> MakeImportCommand();
std::unique_ptr<Command> MakeExportCommand();
std::unique_ptr<Command> MakeStatsCommand();
std::unique_ptr<Command> MakeReportCommand();
std::unique_ptr<Command> MakeRemoveCommand();
std::unique_ptr<Command> MakeCheckCommand();
std::unique_ptr<Command> MakeListCommand();
std::unique_ptr<Command> MakeAddCommand();
std::unique_ptr<Command> MakeWheelCommand();
std::unique_ptr<Command> MakeGamesCommand();
std::unique_ptr<Command> MakeTicketsCommand();
