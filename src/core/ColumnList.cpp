#include "core/ColumnList.h"

#include <charconv>

#include "core/AsciiText.h"

namespace {

std::optional<int> ReadColumn(std::string_view text) {
  text = Trim(text);
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (value < 1 || value > kMostColumn) return std::nullopt;
  return value;
}

}  // namespace

std::optional<std::vector<int>> ParseColumnList(std::string_view text) {
  std::vector<int> columns;
  std::vector<bool> named(kMostColumn + 1, false);
  while (true) {
    const size_t comma = text.find(',');
    const std::string_view item = text.substr(0, comma);
    const size_t dash = item.find('-');
    const auto first = ReadColumn(item.substr(0, dash));
    const auto last = dash == std::string_view::npos ? first : ReadColumn(item.substr(dash + 1));
    if (!first || !last || *last < *first) return std::nullopt;
    for (int column = *first; column <= *last; ++column) {
      if (named[static_cast<size_t>(column)]) return std::nullopt;
      named[static_cast<size_t>(column)] = true;
      columns.push_back(column);
    }
    if (comma == std::string_view::npos) return columns;
    text.remove_prefix(comma + 1);
  }
}

std::string ColumnListText(std::span<const int> columns) {
  std::string text;
  for (size_t k = 0; k < columns.size();) {
    size_t end = k;
    while (end + 1 < columns.size() && columns[end + 1] == columns[end] + 1) ++end;
    text += (text.empty() ? "" : ",") + std::to_string(columns[k]);
    if (end > k) text += "-" + std::to_string(columns[end]);
    k = end + 1;
  }
  return text;
}
