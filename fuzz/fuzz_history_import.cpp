// The history import over any bytes: every draw it returns is one the store
// could hold, and a file without faults gives one draw per data line. The
// first byte picks the game and the options.

#include "FuzzSupport.h"
#include "core/HistoryImport.h"

namespace {

void CheckDraws(const ParsedHistory& history, const GameRules& rules) {
  for (const ParsedDraw& draw : history.draws) {
    FuzzCheck(draw.line >= 1, "a draw has its line");
    FuzzCheck(draw.draw.size == rules.NumbersPerDraw, "a draw holds the game's count of numbers");
    int previous = 0;
    for (int p = 0; p < kMostNumbersPerDraw; ++p) {
      const int value = draw.draw.numbers[static_cast<size_t>(p)];
      if (p >= rules.NumbersPerDraw) {
        FuzzCheck(value == 0, "positions past the game's count stay unused");
        continue;
      }
      FuzzCheck(value > previous && value <= rules.HighestNumber, "numbers ascend within the game's range");
      previous = value;
    }
  }
  for (const ImportFault& fault : history.faults) {
    FuzzCheck(fault.line >= 0 && !fault.reason.empty(), "a fault has a line and a reason");
  }
  FuzzCheck(static_cast<int>(history.draws.size()) <= history.dataLines, "no more draws than data lines");
  if (history.faults.empty()) {
    FuzzCheck(static_cast<int>(history.draws.size()) == history.dataLines, "one draw per data line");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  const uint8_t choice = data[0];
  const GameRules& rules = choice & 1 ? Game739 : Game645;
  ImportOptions options;
  options.reverse = (choice & 2) != 0;
  if (choice & 4) {
    for (int c = 1; c <= rules.NumbersPerDraw; ++c) options.columns.push_back(c + (choice >> 5));
  }
  CheckDraws(ParseHistory(text, rules, options), rules);

  if (const auto columns = ParseColumnList(text)) {
    FuzzCheck(!columns->empty(), "a column list names a column");
    for (int column : *columns) FuzzCheck(column >= 1 && column <= 9999, "columns lie in 1 to 9999");
  }
  return 0;
}
