#include "draws/NumberEntry.h"

#include <algorithm>

#include "console/Console.h"
#include "console/EntryField.h"

namespace {

bool IsAcceptable(const GameRules& rules, const int16_t* numbers, int position) {
  const int16_t value = numbers[position];
  if (value < 1 || value > rules.HighestNumber) return false;
  return std::find(numbers + 1, numbers + position, value) == numbers + position;
}

}  // namespace

void AskDrawNumbers(ProgramState& state, const GameRules& rules, int16_t* numbers, int rowOffset) {
  for (int position = 1; position <= rules.NumbersPerDraw;) {
    const uint8_t row = static_cast<uint8_t>(position + rowOffset);
    PlaceCursor(11, row);
    WriteNumber(position);
    WriteText(". broj:   ");
    numbers[position] = TextToNumber(EntryField(20, row, 2, 32, false, state.LastKey));
    if (IsAcceptable(rules, numbers, position)) ++position;
  }
}
