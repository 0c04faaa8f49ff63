#include "draws/DrawFiles.h"

#include <charconv>

#include "ui/TextFile.h"
#include "ui/Window.h"

namespace {

int16_t drawNumbers645[Game645.NumbersPerDraw + 1];
int16_t drawNumbers739[Game739.NumbersPerDraw + 1];

// A decimal integer without sign; false for anything else or past limit.
bool ParseCount(const std::string& word, int32_t limit, int32_t& value) {
  if (word.empty()) return false;
  auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  return error == std::errc() && end == word.data() + word.size() && value >= 0 && value <= limit;
}

}  // namespace

CounterReading ReadCounterFile(const GameRules& rules) {
  // A directory or an unreadable file opens but reads as empty: not a count.
  if (!CanOpenForReading(rules.CounterFileName) || !OpenForReading(rules.CounterFileName)) {
    return {CounterStatus::Missing, 0};
  }
  std::string word = ReadWord();
  CloseFile();
  if (word.empty()) return {CounterStatus::Valid, 0};
  int32_t count = 0;
  if (!ParseCount(word, kMostDraws, count)) return {CounterStatus::Invalid, 0};
  return {CounterStatus::Valid, static_cast<int16_t>(count)};
}

CounterReading ReadDrawCount(const GameRules& rules) {
  DrawWindow(20, 10, 40, 2, 14, 1, "Informacije");
  WriteAt(21, 11, rules.ReadCountText);
  return ReadCounterFile(rules);
}

std::string DrawFileName(const GameRules& rules, int16_t n) { return rules.DrawFilePrefix + std::to_string(n); }

int16_t* DrawNumbers(const GameRules& rules) { return IsGame645(rules) ? drawNumbers645 : drawNumbers739; }

bool ReadDrawFile(const GameRules& rules, int16_t n) {
  int16_t* numbers = DrawNumbers(rules);
  if (!OpenForReading(DrawFileName(rules, n))) {
    for (int p = 1; p <= rules.NumbersPerDraw; ++p) numbers[p] = 0;
    return false;
  }
  for (int p = 1; p <= rules.NumbersPerDraw; ++p) {
    int32_t value = 0;
    numbers[p] = ParseCount(ReadWord(), INT16_MAX, value) ? static_cast<int16_t>(value) : 0;
    SkipToNextLine();
  }
  CloseFile();
  return true;
}
