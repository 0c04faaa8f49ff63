#include "console/EntryField.h"

#include <charconv>

#include "console/Console.h"
#include "console/Keys.h"

namespace {
constexpr char kMaskCharacter = static_cast<char>(254);
}

std::string EntryField(uint8_t column, uint8_t row, uint8_t maximum, uint8_t blankWidth, bool masked,
                       uint8_t& lastKey) {
  std::string typed;
  std::string echo;
  PlaceCursor(column, row);
  for (;;) {
    uint8_t c = ReadKey();
    lastKey = c;
    if (!typed.empty() && c == kKeyBackspace) {
      typed.pop_back();
      echo.pop_back();
      WriteText("\b \b");
    }
    if (typed.size() < maximum && c > 31) {
      typed.push_back(static_cast<char>(c));
      echo.push_back(masked ? kMaskCharacter : static_cast<char>(c));
    }
    if (c == kKeyEsc) {
      typed.clear();
      echo.clear();
      PlaceCursor(column, row);
      WriteText(std::string(blankWidth, ' '));
    }
    if (c == kKeyEnter) return typed;
    PlaceCursor(column, row);
    WriteText(echo);
  }
}

int16_t TextToNumber(std::string_view text) {
  size_t start = text.find_first_not_of(' ');
  if (start == std::string_view::npos) return 0;
  text.remove_prefix(start);
  bool negative = false;
  if (text.front() == '+' || text.front() == '-') {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  int base = 10;
  if (!text.empty() && text.front() == '$') {
    base = 16;
    text.remove_prefix(1);
  }
  // from_chars would take a sign of its own; only digits may follow here.
  if (text.empty() || text.front() == '-' || text.front() == '+') return 0;
  int64_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  if (error != std::errc() || end != text.data() + text.size()) return 0;
  if (negative) value = -value;
  if (value < INT16_MIN || value > INT16_MAX) return 0;
  return static_cast<int16_t>(value);
}
