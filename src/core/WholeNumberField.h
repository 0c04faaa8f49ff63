#pragma once
// A field of a history that holds a whole number.

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "core/AsciiText.h"

constexpr int64_t kHugeNumber = 1'000'000'000'000'000;  // times 10 plus 9 still fits
constexpr int64_t kNoNumber = -1;

// Digits, or digits and a spreadsheet's ".0"/".00" (",0" in semicolon
// files): the whole number, saturated far beyond any lottery number;
// kNoNumber for anything else. (No optional: GCC returns that through
// memory, which costs a third of the whole read; inline for the same
// reason, since every field of every line comes here.)
inline int64_t ReadWholeNumber(std::string_view field) {
  size_t digits = 0;
  int64_t value = 0;
  for (; digits < field.size() && IsDigit(field[digits]); ++digits) {
    value = std::min(value * 10 + (field[digits] - '0'), kHugeNumber);
  }
  if (digits == 0) return kNoNumber;
  std::string_view fraction = field.substr(digits);
  if (!fraction.empty()) {
    if (fraction.size() < 2 || (fraction[0] != '.' && fraction[0] != ',')) return kNoNumber;
    if (fraction.find_first_not_of('0', 1) != std::string_view::npos) return kNoNumber;
  }
  return value;
}
