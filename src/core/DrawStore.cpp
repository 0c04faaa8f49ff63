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
  if (word.empty()) {
    const bool drawsStored = !ExistingFileName(DrawFileName(rules, 1)).empty();
    return {drawsStored ? CounterStatus::BlankBesideDraws : CounterStatus::Valid, 0};
  }
  int32_t count = 0;
  if (!ParseCount(word, kMostDraws, count)) return {CounterStatus::Invalid, 0};
  return {CounterStatus::Valid, static_cast<int16_t>(count)};
}

std::string CounterProblem(const GameRules& rules, const CounterReading& reading) {
  switch (reading.status) {
    case CounterStatus::Missing:
      return std::string(rules.CounterFileName) + ": cannot be opened";
    case CounterStatus::Invalid:
      return std::string(rules.CounterFileName) + ": not a count from 0 to 32767";
    case CounterStatus::BlankBesideDraws:
      return std::string(rules.CounterFileName) + ": empty while draw files are stored (see tizo check --repair)";
    case CounterStatus::Valid:
      break;
  }
  return "";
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

bool IsSoundDraw(const GameRules& rules, const DrawRecord& draw) { return DrawFault(rules, draw).empty(); }

std::string DrawFault(const GameRules& rules, const DrawRecord& draw) {
  if (!draw.opened) return "cannot be opened";
  const std::string range = " from 1 to " + std::to_string(rules.HighestNumber);
  int previous = 0;
  for (int p = 1; p <= rules.NumbersPerDraw; ++p) {
    const int value = draw.numbers[static_cast<size_t>(p)];
    const std::string line = "line " + std::to_string(p) + ": ";
    if (value == 0) return line + "not a number" + range;
    if (value > rules.HighestNumber) return line + std::to_string(value) + " is not" + range;
    if (value <= previous) return line + std::to_string(value) + " does not follow " + std::to_string(previous) + " in ascending order";
    previous = value;
  }
  return "";
}

std::string DrawFileContent(const GameRules& rules, const int16_t* numbers) {
  std::string content;
  for (int p = 1; p <= rules.NumbersPerDraw; ++p) content += std::to_string(numbers[p]) + "\r\n";
  return content;
}

std::string CounterContent(int n) { return std::to_string(n); }
