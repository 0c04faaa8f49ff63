#pragma once
// The command line's statistics, each one object in a file of its own
// (SpanStatistic.cpp, ...) listed once in Statistics(): the options it adds
// to `tizo stats NAME`, its table beside what a fair draw gives with its
// test, and what kind of table that is, which decides its charts. `stats`
// and `report` count through the same objects.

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

struct Statistic {
  const StatisticCounting* counting;  // its name, counting, expected counts and test
  const char* help;
  StatisticResult (*count)(const StatisticCounting& counting, const StatsInput& input);
  void (*addOptions)(CLI::App& command, StatsArguments& arguments) = nullptr;  // beyond --game, the window, --format
  void (*check)(const GameRules& rules, const StatsArguments& arguments) = nullptr;
  TableKind kind = TableKind::Classes;
  // The rows a report's table keeps, its chart showing them all, and the
  // note under the table that says so ({1} rows shown of {2}); 0: every row.
  size_t reportRows = 0;
  const char* reportRowsNote = nullptr;
  bool inReport = true;

  const char* Name() const { return counting->name; }
};

extern const Statistic kSpanStatistic;
extern const Statistic kGapsStatistic;
extern const Statistic kFrequencyStatistic;
extern const Statistic kPairsStatistic;
extern const Statistic kSumsStatistic;
extern const Statistic kOddEvenStatistic;
extern const Statistic kLowHighStatistic;
extern const Statistic kDecadesStatistic;
extern const Statistic kConsecutiveStatistic;
extern const Statistic kRepeatsStatistic;
extern const Statistic kCombinationStatistic;

// Every statistic, in the order of the help.
std::span<const std::reference_wrapper<const Statistic>> Statistics();
// Whether it counts tickets, and so needs some, over every pool.
bool CountsTickets(const Statistic& statistic);
// Its table, marked with its kind and its counting.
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
