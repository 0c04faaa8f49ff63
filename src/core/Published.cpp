#include "core/Published.h"

#include <array>
#include <cstdio>

#include "core/AsciiText.h"
#include "core/Printable.h"
#include "core/Translation.h"

namespace {

// Reads 1 to maxDigits digits at pos.
bool ReadDigits(std::string_view text, size_t& pos, size_t maxDigits, int& value) {
  const size_t start = pos;
  value = 0;
  while (pos < text.size() && IsDigit(text[pos]) && pos - start < maxDigits) value = value * 10 + (text[pos++] - '0');
  return pos > start && (pos == text.size() || !IsDigit(text[pos]));
}

bool SkipChar(std::string_view text, size_t& pos, char c) {
  if (pos >= text.size() || text[pos] != c) return false;
  ++pos;
  return true;
}

bool ReadIsoForm(std::string_view text, int& year, int& month, int& day) {
  size_t pos = 0;
  return ReadDigits(text, pos, 4, year) && pos == 4 && SkipChar(text, pos, '-') && ReadDigits(text, pos, 2, month) &&
         SkipChar(text, pos, '-') && ReadDigits(text, pos, 2, day) && pos == text.size();
}

bool ReadDayFirstForm(std::string_view text, int& year, int& month, int& day) {
  size_t pos = 0;
  if (!ReadDigits(text, pos, 2, day) || pos >= text.size() || (text[pos] != '.' && text[pos] != '/')) return false;
  const char separator = text[pos++];
  auto skipBlanks = [&] {
    while (separator == '.' && pos < text.size() && text[pos] == ' ') ++pos;
  };
  skipBlanks();
  if (!ReadDigits(text, pos, 2, month) || !SkipChar(text, pos, separator)) return false;
  skipBlanks();
  const size_t yearStart = pos;
  if (!ReadDigits(text, pos, 4, year) || pos - yearStart != 4) return false;
  if (separator == '.') SkipChar(text, pos, '.');
  return pos == text.size();
}

}  // namespace

bool IsCalendarDate(int year, int month, int day) {
  constexpr std::array<int, 12> kDays{31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (year < 1 || month < 1 || month > 12 || day < 1 || day > kDays[static_cast<size_t>(month - 1)]) return false;
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month != 2 || day < 29 || leap;
}

DateReading ReadDate(std::string_view text) {
  constexpr size_t kShortestDate = 8;  // 7.1.2024
  // A spreadsheet writes a day as its midnight; any other time is no date.
  for (const std::string_view midnight : {" 00:00:00", " 00:00", "T00:00:00"}) {
    if (text.size() > midnight.size() && text.ends_with(midnight)) {
      text.remove_suffix(midnight.size());
      break;
    }
  }
  int year = 0, month = 0, day = 0;
  if (text.size() < kShortestDate ||
      !(ReadIsoForm(text, year, month, day) || ReadDayFirstForm(text, year, month, day))) {
    return {};
  }
  if (!IsCalendarDate(year, month, day)) return {DateForm::Invalid, {}};
  return {DateForm::Valid, {static_cast<int16_t>(year), static_cast<int8_t>(month), static_cast<int8_t>(day)}};
}

std::string DateText(CalendarDate date) {
  if (!date.Known()) return "";
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
  return text;
}

std::string ReadableDate(CalendarDate date) {
  return date.Known() ? ReadableDate(date.year, date.month, date.day) : "";
}

std::string LabelFault(std::string_view label) {
  if (label.size() > kLongestLabel) return Fmt(_("is longer than {} bytes"), kLongestLabel);
  // A label in another encoding (Windows-1250) is refused, not guessed at.
  if (!IsUtf8(label)) return _("is not UTF-8 text");
  // Printable changes exactly what a terminal would not show as it is:
  // controls of every kind, the bidirectional ones too.
  if (Printable(label) != label) return _("holds a control character");
  return "";
}
