#include "cli/TableOutput.h"

#include <algorithm>
#include <ostream>

#include "cli/CliSupport.h"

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

std::vector<size_t> ColumnWidths(const ResultTable& table) {
  std::vector<size_t> widths;
  for (const std::string& name : table.columns) widths.push_back(name.size());
  for (const auto& row : table.rows) {
    for (size_t c = 0; c < row.size() && c < widths.size(); ++c) {
      widths[c] = std::max(widths[c], std::to_string(row[c]).size());
    }
  }
  return widths;
}

void WritePadded(std::ostream& out, const std::string& text, size_t width) {
  out << std::string(width - std::min(width, text.size()), ' ') << text;
}

}  // namespace

OutputFormat FormatFromName(const std::string& name) {
  if (name == "csv") return OutputFormat::Csv;
  if (name == "json") return OutputFormat::Json;
  return OutputFormat::Table;
}

void WriteCsv(std::ostream& out, const ResultTable& table) {
  for (size_t c = 0; c < table.columns.size(); ++c) out << (c > 0 ? "," : "") << table.columns[c];
  out << '\n';
  for (const auto& row : table.rows) {
    for (size_t c = 0; c < row.size(); ++c) out << (c > 0 ? "," : "") << row[c];
    out << '\n';
  }
}

nlohmann::ordered_json JsonRows(const ResultTable& table) {
  nlohmann::ordered_json rows = nlohmann::ordered_json::array();
  for (const auto& row : table.rows) {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (size_t c = 0; c < row.size() && c < table.columns.size(); ++c) object[table.columns[c]] = row[c];
    rows.push_back(std::move(object));
  }
  return rows;
}

void WritePersonTable(std::ostream& out, const ResultTable& table) {
  const std::vector<size_t> widths = ColumnWidths(table);
  int64_t largest = 0;
  if (table.barColumn >= 0) {
    for (const auto& row : table.rows) largest = std::max(largest, row[static_cast<size_t>(table.barColumn)]);
  }
  for (size_t c = 0; c < table.columns.size(); ++c) {
    out << (c > 0 ? "  " : "");
    WritePadded(out, table.columns[c], widths[c]);
  }
  out << '\n';
  for (const auto& row : table.rows) {
    for (size_t c = 0; c < row.size(); ++c) {
      out << (c > 0 ? "  " : "");
      WritePadded(out, std::to_string(row[c]), widths[c]);
    }
    const std::string bar = table.barColumn >= 0 ? Bar(row[static_cast<size_t>(table.barColumn)], largest) : "";
    if (!bar.empty()) out << "  " << bar;
    out << '\n';
  }
}
