#pragma once
// One table of whole numbers written as CSV, as JSON or for a person.

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

enum class OutputFormat { Table, Csv, Json };

struct ResultTable {
  std::vector<std::string> columns;
  std::vector<std::vector<int64_t>> rows;
  int barColumn = -1;  // the column whose values the person's bars show
};

// "table", "csv" or "json".
OutputFormat FormatFromName(const std::string& name);

void WriteCsv(std::ostream& out, const ResultTable& table);
// The rows as objects keyed by the column names.
nlohmann::ordered_json JsonRows(const ResultTable& table);
// Aligned columns, each row with a bar proportional to its barColumn value.
void WritePersonTable(std::ostream& out, const ResultTable& table);
