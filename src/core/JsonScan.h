#pragma once
// The limits a JSON history is held to before a parser builds anything,
// so that memory stays bounded whatever the text: nested no more than
// kMostJsonDepth deep, no more than kMostJsonValues values, no string or
// number longer than kMostJsonToken bytes.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Our export nests 4 deep; a limit keeps every walk over a value shallow.
constexpr int kMostJsonDepth = 32;
// An export of 32767 draws of 7/39 holds about 330 000 values (counted as
// its commas and brackets); three times that leaves room for more fields.
constexpr size_t kMostJsonValues = 1'000'000;
// No history holds a longer string or number; nlohmann would copy a long
// one into its message several times over.
constexpr size_t kMostJsonToken = 4096;

// A pass over the text before nlohmann builds anything: the line of
// "game" and of each entry of "draws" (nlohmann keeps no positions), and
// a fault when the text nests too deep, holds too many values or too long
// a string or number for any history. The scan sees strings where
// nlohmann does, so for a text that reads it finds the same nesting.
struct JsonScan {
  int game = 1;
  std::vector<int> draws;
  int faultLine = 0;
  std::string fault;  // empty when within the limits
};

JsonScan ScanJson(std::string_view text);
