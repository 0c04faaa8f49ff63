#pragma once
// The subcommands. Each runs in the data directory, already entered, and
// returns the program's exit code.

#include <string>
#include <vector>

#include "cli/TableOutput.h"
#include "core/GameRules.h"

enum class StatisticKind { Span, Gaps, Frequency, Combination };

struct StatsRequest {
  StatisticKind kind = StatisticKind::Span;
  const GameRules* rules = nullptr;
  OutputFormat format = OutputFormat::Table;
  std::vector<int> combination;  // already checked: K different numbers 1 to H
  bool showDraws = false;
};
int RunStatsCommand(const StatsRequest& request);

struct ImportRequest {
  const GameRules* rules = nullptr;
  std::string file;       // "-" for standard input; absolute otherwise
  std::string shownFile;  // as the user wrote it, for messages
  std::vector<int> columns;
  bool reverse = false;
  bool append = false;
  bool dryRun = false;
};
int RunImportCommand(const ImportRequest& request);

struct ExportRequest {
  const GameRules* rules = nullptr;
  bool json = false;
  std::string output;  // "" for standard output; absolute otherwise
};
int RunExportCommand(const ExportRequest& request);

int RunRemoveCommand(const GameRules& rules, int last);

int RunCheckCommand(bool repair);
