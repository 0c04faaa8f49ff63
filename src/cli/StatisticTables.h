#pragma once
// The command line's statistics, one row each: the options a statistic adds
// to `tizo stats NAME`, and its table beside what a fair draw gives with its
// test. `stats` and `report` count through the same rows.

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <CLI/CLI.hpp>

#include "cli/DrawWindow.h"
#include "cli/StatsReport.h"
#include "core/Draw.h"
#include "core/Fault.h"
#include "core/GameRules.h"
#include "core/Statistics.h"

struct StatsArguments {
  WindowOptions window;
  std::vector<int> numbers;
  std::string ticketsFile;
  bool showDraws = false;
  std::string sort = "number";
  int top = 20;
  // The frequency's charts beside the numbers' counts.
  bool bonus = false;
  std::optional<int> overTime;
};

// What a statistic counts: the draws chosen, with what was published of
// each and its number in the store, and the combination's tickets.
struct StatsInput {
  const GameRules& rules;
  std::span<const Draw> draws;
  std::span<const Published> published;
  std::span<const int> drawNumbers;
  const StatsArguments& arguments;
  std::span<const Draw> tickets;
};

// Its counting, expected counts and test are the core's row of the same name.
struct Statistic {
  const char* name;
  const char* help;
  void (*addOptions)(CLI::App& command, StatsArguments& arguments);  // beyond --game, the window and --format
  void (*check)(const GameRules& rules, const StatsArguments& arguments);
  StatisticResult (*count)(const StatisticCounting& counting, const StatsInput& input);
};

std::span<const Statistic> Statistics();
// Whether it counts the combination's tickets, and so needs some.
bool CountsTickets(const Statistic& statistic);
StatisticResult CountStatistic(const Statistic& statistic, const StatsInput& input);

// The combination's tickets: the numbers given, then the file's (path: made
// absolute against startDirectory); nullopt after printing why not.
std::optional<std::vector<Draw>> GatherTickets(const GameRules& rules, const std::vector<int>& numbers,
                                               const std::string& ticketsFile, const std::string& startDirectory);

// A ticket line's fields: apart by its own delimiter, a semicolon, else a
// comma, else blanks, so that a file typed by hand may mix them from line
// to line.
std::vector<std::string_view> TicketFields(std::string_view line);

// Why a line's numbers are no ticket, "" when they are one.
using TicketCheck = std::function<std::string(const std::vector<int>&)>;
// Each line's numbers of a file of tickets, one a line, blank lines, #
// comments and a header skipped, each as the check takes it; nullopt after
// printing the faults of the file and of its lines. A file past mostBytes
// is refused as larger than any list of mostTickets tickets. poolsApart: a
// "+" between a game's pools is taken, as `list` shows a draw, and with
// plusKept it stays among the numbers as kPoolMark, for a system entry whose
// pools the count alone does not tell apart.
std::optional<std::vector<std::vector<int>>> ReadTicketLines(const std::string& name, const std::string& path,
                                                             size_t mostBytes, size_t mostTickets,
                                                             const TicketCheck& check, bool poolsApart = false,
                                                             bool plusKept = false);
