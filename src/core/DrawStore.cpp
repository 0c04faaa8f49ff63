#include "core/DrawStore.h"

#include <charconv>

#include "core/TextFile.h"

namespace {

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

std::string DrawFileName(const GameRules& rules, int16_t n) { return rules.DrawFilePrefix + std::to_string(n); }

DrawRecord ReadDraw(const GameRules& rules, int16_t n) {
  DrawRecord draw;
  if (!OpenForReading(DrawFileName(rules, n))) return draw;
  draw.opened = true;
  for (int p = 1; p <= rules.NumbersPerDraw; ++p) {
    int32_t value = 0;
    draw.numbers[static_cast<size_t>(p)] = ParseCount(ReadWord(), INT16_MAX, value) ? static_cast<int16_t>(value) : 0;
    SkipToNextLine();
  }
  CloseFile();
  return draw;
}

bool IsSoundDraw(const GameRules& rules, const DrawRecord& draw) {
  if (!draw.opened) return false;
  int previous = 0;
  for (int p = 1; p <= rules.NumbersPerDraw; ++p) {
    const int value = draw.numbers[static_cast<size_t>(p)];
    if (value <= previous || value > rules.HighestNumber) return false;
    previous = value;
  }
  return true;
}

std::string DrawFileContent(const GameRules& rules, const int16_t* numbers) {
  std::string content;
  for (int p = 1; p <= rules.NumbersPerDraw; ++p) content += std::to_string(numbers[p]) + "\r\n";
  return content;
}

std::string CounterContent(int n) { return std::to_string(n); }
