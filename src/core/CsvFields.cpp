#include "core/CsvFields.h"

namespace {

// Unquotes a field from just after its opening quote up to the closing
// quote; false when the line ends first.
bool ReadQuoted(std::string_view line, size_t& pos, std::string& out) {
  while (pos < line.size()) {
    const char c = line[pos++];
    if (c != '"') {
      out += c;
    } else if (pos < line.size() && line[pos] == '"') {
      out += '"';
      ++pos;
    } else {
      return true;
    }
  }
  return false;
}

}  // namespace

Split SplitFields(std::string_view line, Delimiter delimiter, Fields& fields) {
  fields.views.clear();
  fields.unquoted.clear();
  fields.unquoted.reserve(line.size());
  size_t pos = 0;
  while (true) {
    while (pos < line.size() && IsBlank(line[pos], delimiter)) ++pos;
    if (delimiter == Delimiter::Blanks && pos == line.size()) break;
    if (fields.views.size() == kMostFields) return Split::TooManyFields;
    const bool quoted = pos < line.size() && line[pos] == '"';
    const size_t unquotedStart = fields.unquoted.size();
    if (quoted) {
      ++pos;
      if (!ReadQuoted(line, pos, fields.unquoted)) return Split::OpenQuote;
    }
    const size_t start = pos;
    while (pos < line.size() && !IsSeparator(line[pos], delimiter)) ++pos;
    std::string_view rest = line.substr(start, pos - start);
    while (!rest.empty() && IsBlank(rest.back(), delimiter)) rest.remove_suffix(1);
    if (quoted) {
      fields.unquoted += rest;
      rest = std::string_view(fields.unquoted).substr(unquotedStart);
    }
    fields.views.push_back(rest);
    if (pos == line.size()) break;
    ++pos;
  }
  return Split::Done;
}

std::string CsvField(const std::string& text) {
  const bool blankEnd = !text.empty() && (text.front() == ' ' || text.back() == ' ');
  if (!blankEnd && text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char ch : text) quoted += ch == '"' ? std::string("\"\"") : std::string(1, ch);
  return quoted + "\"";
}
