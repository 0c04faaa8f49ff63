#include "cli/TableOutput.h"

#include <algorithm>
#include <cmath>
#include <ostream>

#include "cli/CliSupport.h"
#include "core/CsvFields.h"
#include "core/Printable.h"
#include "core/Translation.h"

namespace {

constexpr int64_t kBarWidth = 40;
// Eighths of a block, for bars that end part-way through a character.
constexpr const char* kBlockEighths[] = {"", "▏", "▎", "▍", "▌", "▋", "▊", "▉", "█"};

std::string Bar(int64_t value, int64_t largest) {
  if (largest <= 0 || value <= 0) return "";
  if (!LocaleIsUtf8()) return std::string(static_cast<size_t>(std::max<int64_t>(1, value * kBarWidth / largest)), '#');
  const int64_t eighths = std::max<int64_t>(1, value * kBarWidth * 8 / largest);
  std::string bar;
  for (int64_t k = 0; k < eighths / 8; ++k) bar += kBlockEighths[8];
  return bar + kBlockEighths[eighths % 8];
}

// Columns are lined up by the characters a reader sees, not by bytes: a
// translated heading may hold letters of two bytes.
size_t Width(std::string_view text) {
  return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char ch) { return (ch & 0xC0) != 0x80; }));
}

// A heading in the reader's language; the names stay as they are for CSV
// and JSON.
std::string Heading(const std::string& name) { return _(name.c_str()); }

// A decimal with the reader's decimal separator.
std::string ReadableCell(const Cell& cell) {
  return std::holds_alternative<Decimal>(cell) ? ReadableNumber(CellText(cell)) : CellText(cell);
}

std::vector<size_t> ColumnWidths(const ResultTable& table) {
  std::vector<size_t> widths;
  for (const std::string& name : table.columns) widths.push_back(Width(Heading(name)));
  for (const auto& row : table.rows) {
    for (size_t c = 0; c < row.size() && c < widths.size(); ++c) {
      widths[c] = std::max(widths[c], Width(ReadableCell(row[c])));
    }
  }
  return widths;
}

int64_t PowerOfTen(int places) {
  int64_t power = 1;
  for (int k = 0; k < places; ++k) power *= 10;
  return power;
}

nlohmann::ordered_json JsonValue(const Cell& cell) {
  if (const auto* whole = std::get_if<int64_t>(&cell)) return *whole;
  if (const auto* decimal = std::get_if<Decimal>(&cell)) {
    if (decimal->exact) return static_cast<double>(*decimal->exact);
    return static_cast<double>(decimal->units) / static_cast<double>(PowerOfTen(decimal->places));
  }
  if (const auto* list = std::get_if<NumberList>(&cell)) return list->values;
  // An empty text is a value not known: a draw's date, label or bonus.
  const std::string& text = std::get<std::string>(cell);
  return text.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(Printable(text));
}

int64_t BarValue(const std::vector<Cell>& row, int column) {
  const auto* value = std::get_if<int64_t>(&row[static_cast<size_t>(column)]);
  return value != nullptr ? *value : 0;
}

void WritePadded(std::ostream& out, const std::string& text, size_t width) {
  out << std::string(width - std::min(width, Width(text)), ' ') << text;
}

}  // namespace

Decimal Rounded(long double value, int places) {
  return {static_cast<int64_t>(std::floor(value * static_cast<long double>(PowerOfTen(places)) + 0.5L)), places};
}

double CellValue(const Cell& cell) {
  if (const auto* whole = std::get_if<int64_t>(&cell)) return static_cast<double>(*whole);
  if (const auto* decimal = std::get_if<Decimal>(&cell)) {
    return static_cast<double>(decimal->units) / std::pow(10.0, decimal->places);
  }
  return 0;
}

size_t ColumnOf(const ResultTable& table, const std::string& name) {
  return static_cast<size_t>(std::find(table.columns.begin(), table.columns.end(), name) - table.columns.begin());
}

std::string CellText(const Cell& cell) {
  if (const auto* whole = std::get_if<int64_t>(&cell)) return std::to_string(*whole);
  if (const auto* decimal = std::get_if<Decimal>(&cell)) {
    const int64_t power = PowerOfTen(decimal->places);
    const int64_t magnitude = decimal->units < 0 ? -decimal->units : decimal->units;
    std::string fraction = std::to_string(magnitude % power);
    fraction.insert(0, static_cast<size_t>(decimal->places) - fraction.size(), '0');
    return (decimal->units < 0 ? "-" : "") + std::to_string(magnitude / power) +
           (decimal->places > 0 ? "." + fraction : "");
  }
  if (const auto* list = std::get_if<NumberList>(&cell)) {
    std::string text;
    for (size_t k = 0; k < list->values.size(); ++k) {
      text += (k == 0 ? "" : k == list->secondPool ? " + " : " ") + std::to_string(list->values[k]);
    }
    return text;
  }
  // Texts come from files (an older side file's label may hold controls
  // or bytes that are no UTF-8): every output shows them escaped.
  return Printable(std::get<std::string>(cell));
}

void WriteCsv(std::ostream& out, const ResultTable& table) {
  for (size_t c = 0; c < table.columns.size(); ++c) out << (c > 0 ? "," : "") << table.columns[c];
  out << '\n';
  for (const auto& row : table.rows) {
    for (size_t c = 0; c < row.size(); ++c) out << (c > 0 ? "," : "") << CsvField(CellText(row[c]));
    out << '\n';
  }
}

nlohmann::ordered_json JsonRows(const ResultTable& table) {
  nlohmann::ordered_json rows = nlohmann::ordered_json::array();
  for (const auto& row : table.rows) {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (size_t c = 0; c < row.size() && c < table.columns.size(); ++c) object[table.columns[c]] = JsonValue(row[c]);
    rows.push_back(std::move(object));
  }
  return rows;
}

void WritePersonTable(std::ostream& out, const ResultTable& table) {
  const std::vector<size_t> widths = ColumnWidths(table);
  const bool bars = table.barColumn >= 0 && StandardOutputIsTerminal();
  int64_t largest = 0;
  if (bars) {
    for (const auto& row : table.rows) largest = std::max(largest, BarValue(row, table.barColumn));
  }
  for (size_t c = 0; c < table.columns.size(); ++c) {
    out << (c > 0 ? "  " : "");
    WritePadded(out, Heading(table.columns[c]), widths[c]);
  }
  out << '\n';
  for (const auto& row : table.rows) {
    for (size_t c = 0; c < row.size(); ++c) {
      out << (c > 0 ? "  " : "");
      WritePadded(out, ReadableCell(row[c]), widths[c]);
    }
    const std::string bar = bars ? Bar(BarValue(row, table.barColumn), largest) : "";
    if (!bar.empty()) out << "  " << bar;
    out << '\n';
  }
}
