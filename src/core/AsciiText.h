#pragma once
// Bytes as ASCII alone, whatever the user's locale: <cctype> follows the
// locale, and a file or a name must read the same for every user.

#include <string>
#include <string_view>
#include <vector>

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A blank within a line: a line feed ends the line and is no blank.
inline bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

inline std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

// A-Z as a-z; every other byte, UTF-8 too, as it is.
inline std::string LowerCaseName(std::string_view name) {
  std::string lower(name);
  for (char& ch : lower) {
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  }
  return lower;
}

// a-z as A-Z, the rest as it is: a store copied from DOS names every file
// in capitals.
inline std::string UpperCaseName(std::string_view name) {
  std::string upper(name);
  for (char& ch : upper) {
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  }
  return upper;
}

// The parts of text between each separator, empty ones kept: "a\t\tb" is
// three parts, "" is one.
inline std::vector<std::string_view> SplitAt(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (size_t at = 0;;) {
    const size_t end = text.find(separator, at);
    parts.push_back(text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
    if (end == std::string_view::npos) return parts;
    at = end + 1;
  }
}
