#pragma once
// The one delimiter between the fields of a history's lines, taken from
// its first data line. Inline: the split asks for every byte.

#include <string_view>

#include "core/AsciiText.h"

enum class Delimiter { Tab, Semicolon, Comma, Blanks };

// A tab means a tab-separated file whatever else the line holds; a
// semicolon beats a comma because semicolon files use the comma as the
// decimal mark. Quoted text does not count. A line with none of the three
// is split at runs of blanks.
Delimiter ChooseDelimiter(std::string_view line);

// A blank around a field; a tab is none where it separates.
inline bool IsBlank(char c, Delimiter delimiter) { return IsSpace(c) && !(c == '\t' && delimiter == Delimiter::Tab); }

inline bool IsSeparator(char c, Delimiter delimiter) {
  switch (delimiter) {
    case Delimiter::Tab: return c == '\t';
    case Delimiter::Semicolon: return c == ';';
    case Delimiter::Comma: return c == ',';
    case Delimiter::Blanks: return IsSpace(c);
  }
  return false;
}
