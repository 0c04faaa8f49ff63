#pragma once
// Every output format of the command line, one row each: its name as
// --format takes it, the commands that offer it and its writer of a table,
// so that a new format is one writer and one row, and every command writes
// a table in it the same way.

#include <iosfwd>
#include <span>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "cli/TableOutput.h"

// The commands that write in a format chosen by --format.
enum FormatUser : unsigned {
  kStatsOutput = 1U << 0,
  kExportOutput = 1U << 1,
  kListOutput = 1U << 2,
  kGamesOutput = 1U << 3,
  kTicketsOutput = 1U << 4,
  kWheelOutput = 1U << 5,
};

// Where a table's rows sit in its JSON: an array alone, or under key after
// the fields of head. rowPerLine puts each row on a line of its own, spaced,
// so that a long history stays readable and diffable.
struct JsonLayout {
  std::string key;
  nlohmann::ordered_json head = nlohmann::ordered_json::object();
  bool rowPerLine = false;
};

struct FormatRow {
  const char* name;
  OutputFormat format;
  unsigned offeredBy;  // FormatUser bits
  // Its writer of a table; none where each command draws its own (a chart,
  // the wheel's annotated text).
  void (*write)(std::ostream& out, const ResultTable& table, const JsonLayout& layout);
};

std::span<const FormatRow> OutputFormats();

// The format of that name; a UsageError naming it when there is none.
OutputFormat FormatFromName(const std::string& name);

// --format with the names the command offers, in the table's order, the
// first the default; format is set as the option is parsed.
CLI::Option* AddFormatOption(CLI::App& command, OutputFormat& format, unsigned user);

// The table as the format writes it: aligned columns for a person, CSV, or
// JSON laid out as asked. A format without a table writer writes nothing.
void WriteTable(std::ostream& out, OutputFormat format, const ResultTable& table, const JsonLayout& layout = {});
