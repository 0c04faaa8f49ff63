#include "cli/StatisticTables.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <sstream>
#include <utility>

#include "cli/CliSupport.h"
#include "cli/Command.h"
#include "core/InputFile.h"
#include "core/TicketEntry.h"
#include "core/Translation.h"

namespace {

// With several tickets the Monte Carlo test simulates every draw and every
// ticket in it, 999 histories (ten times that where p comes out below 0.1):
// 500 tickets over 3,000 draws take about a second and a half, a wheel of
// 20 numbers for 3 if 3 a fifth of that; over 32767 draws ten times as long.
constexpr size_t kMostTickets = 500;
// Room for the tickets with comments and blank lines beside them, yet a
// bound on what a mistaken name (a log, a device) can make us read.
constexpr size_t kMostTicketBytes = size_t{1} << 20;
constexpr size_t kFaultsShown = 20;

constexpr std::reference_wrapper<const Statistic> kStatistics[] = {
    kSpanStatistic,        kGapsStatistic,    kFrequencyStatistic,   kPairsStatistic,
    kSumsStatistic,        kOddEvenStatistic, kLowHighStatistic,     kDecadesStatistic,
    kConsecutiveStatistic, kRepeatsStatistic, kCombinationStatistic,
};

// The tickets of the file, exactly K numbers each; nullopt after printing
// its faults.
std::optional<std::vector<Draw>> ReadTickets(const GameRules& rules, const std::string& name,
                                             const std::string& path) {
  const auto check = [&](const std::vector<int>& numbers) {
    try {
      CheckNumbers(rules, numbers, _("ticket"));
    } catch (const UsageError& error) {
      return error.message;
    }
    return std::string();
  };
  const auto lines = ReadTicketLines(name, path, kMostTicketBytes, kMostTickets, check, rules.Pools.size() > 1);
  if (!lines) return std::nullopt;
  std::vector<Draw> tickets;
  for (const std::vector<int>& numbers : *lines) tickets.push_back(*MakeDraw(rules, numbers));
  return tickets;
}

}  // namespace

std::vector<std::string_view> TicketFields(std::string_view line) {
  const std::string_view separators = line.find(';') != std::string_view::npos   ? ";"
                                      : line.find(',') != std::string_view::npos ? ","
                                                                                 : " \t";
  std::vector<std::string_view> fields;
  for (size_t start = 0; start <= line.size();) {
    const size_t end = std::min(line.find_first_of(separators, start), line.size());
    std::string_view field = line.substr(start, end - start);
    while (!field.empty() && (field.front() == ' ' || field.front() == '\t')) field.remove_prefix(1);
    while (!field.empty() && (field.back() == ' ' || field.back() == '\t')) field.remove_suffix(1);
    if (!field.empty() || separators != " \t") fields.push_back(field);
    start = end + 1;
  }
  return fields;
}

std::optional<std::vector<std::vector<int>>> ReadTicketLines(const std::string& name, const std::string& path,
                                                             size_t mostBytes, size_t mostTickets,
                                                             const TicketCheck& check, bool poolsApart,
                                                             bool plusKept) {
  const InputFile input = ReadInputFile(path, mostBytes);
  if (input.error != 0) {
    PrintFault(name, std::strerror(input.error));
    return std::nullopt;
  }
  if (input.tooLarge) {
    PrintFault(name, Fmt(_("more than {} MiB, larger than any list of {} tickets"), mostBytes >> 20, mostTickets));
    return std::nullopt;
  }
  constexpr size_t kLongestShown = 60;
  std::vector<std::vector<int>> tickets;
  size_t faults = 0;
  std::istringstream lines(input.text);
  int number = 0;
  bool firstLine = true;
  for (std::string line; std::getline(lines, line);) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') continue;
    // A header, such as a spreadsheet's n1,n2,...: its first line with a letter.
    const bool header = std::exchange(firstLine, false) && std::any_of(line.begin(), line.end(), [](char c) {
                          return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
                        });
    if (header) continue;
    std::vector<int> numbers;
    std::string why;
    for (const std::string_view field : TicketFields(line)) {
      // "3 17 22 41 50 + 4 12": the pools apart, as `list` shows a draw.
      if (field == "+" && poolsApart) {
        if (plusKept) numbers.push_back(kPoolMark);
        continue;
      }
      int value = 0;
      const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
      if (field.empty() || error != std::errc() || end != field.data() + field.size()) {
        why = Fmt(_("\"{}\" is not a number"), field);
        break;
      }
      numbers.push_back(value);
    }
    if (why.empty()) why = check(numbers);
    if (why.empty()) {
      tickets.push_back(std::move(numbers));
    } else if (++faults <= kFaultsShown) {
      const std::string shown = line.size() > kLongestShown ? line.substr(0, kLongestShown) + "..." : line;
      PrintFault(
          name + ":" + std::to_string(number),
          Fmt(_("{} is not a ticket: {} (one ticket a line, its numbers apart by blanks, commas or semicolons)"),
              shown, why));
    }
  }
  if (faults > kFaultsShown) PrintFault(name, Fmt(_("... and {} more"), faults - kFaultsShown));
  if (faults > 0) return std::nullopt;
  return tickets;
}

std::span<const std::reference_wrapper<const Statistic>> Statistics() { return kStatistics; }

bool CountsTickets(const Statistic& statistic) { return statistic.kind == TableKind::HitClasses; }

StatisticResult CountStatistic(const Statistic& statistic, const StatsInput& input) {
  StatisticResult result = statistic.count(*statistic.counting, input);
  result.kind = statistic.kind;
  result.counting = statistic.counting;
  return result;
}

std::optional<std::vector<Draw>> GatherTickets(const GameRules& rules, const std::vector<int>& numbers,
                                               const std::string& ticketsFile, const std::string& startDirectory) {
  std::vector<Draw> tickets;
  if (!numbers.empty()) {
    // The game's every version took them; the version counted may not.
    try {
      CheckNumbers(rules, numbers, _("combination"));
    } catch (const UsageError& error) {
      PrintFault(error.message);
      return std::nullopt;
    }
    tickets.push_back(*MakeDraw(rules, numbers));
  }
  if (ticketsFile.empty()) return tickets;
  const auto fromFile = ReadTickets(rules, ticketsFile, Absolute(ticketsFile, startDirectory));
  if (!fromFile) return std::nullopt;
  tickets.insert(tickets.end(), fromFile->begin(), fromFile->end());
  if (tickets.empty()) PrintFault(ticketsFile, _("no tickets"));
  if (tickets.size() > kMostTickets) {
    PrintFault(ticketsFile, Fmt(_("{} tickets, more than the {} that the test of the combination simulates at once "
                                  "(about a second over 3,000 draws); split the file"),
                                tickets.size(), kMostTickets));
  }
  if (tickets.empty() || tickets.size() > kMostTickets) return std::nullopt;
  return tickets;
}
