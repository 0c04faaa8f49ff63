#pragma once
// One table of whole numbers, decimals and texts written as CSV, as JSON or
// for a person.

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

enum class OutputFormat { Table, Csv, Json, Svg };

// A number with a fixed count of decimals, kept in units of its last
// decimal, so that every format writes the same digits.
struct Decimal {
  int64_t units;
  int places;
  // The value before rounding, which JSON gives whole: an expected count
  // of 0.0027 is no 0.00 to a script.
  std::optional<long double> exact = std::nullopt;
};

// A draw's or a ticket's numbers: "1 2 3 4 5 6" as text, an array in JSON.
// A game of two pools shows them apart as text, "3 17 22 41 50 + 4 12":
// the second pool's start, 0 for none.
struct NumberList {
  std::vector<int64_t> values;
  size_t secondPool = 0;
};
// value rounded half up to that many decimals.
Decimal Rounded(long double value, int places);

using Cell = std::variant<int64_t, Decimal, std::string, NumberList>;

struct ResultTable {
  std::vector<std::string> columns;
  std::vector<std::vector<Cell>> rows;
  int barColumn = -1;  // the column whose whole numbers the person's bars show
};

// "12", "33.3", "5+bonus".
std::string CellText(const Cell& cell);
// A number's value, 0 for a text.
double CellValue(const Cell& cell);
// The index of the column of that name; columns.size() when there is none.
size_t ColumnOf(const ResultTable& table, const std::string& name);

void WriteCsv(std::ostream& out, const ResultTable& table);
// The rows as objects keyed by the column names; a Decimal is a JSON number
// (its exact value where it keeps one), a NumberList an array, an empty
// text null.
nlohmann::ordered_json JsonRows(const ResultTable& table);
// Aligned columns; on a terminal each row with a bar proportional to its
// barColumn value.
void WritePersonTable(std::ostream& out, const ResultTable& table);
