#pragma once
// The lines of a text from any program: lines end LF, CR LF, a lone CR, or
// CR CR LF as spreadsheets write it, which is one line end and no empty line.

#include <cstddef>
#include <string_view>

// The line starting at pos; moves pos past its end.
std::string_view NextLine(std::string_view text, size_t& pos);

// The 1-based line holding the byte at offset.
int LineAt(std::string_view text, size_t offset);

// Whether the byte at pos is the last of a line end. Inline: a scan over
// every byte of a text asks it.
inline bool IsLineEnd(std::string_view text, size_t pos) {
  return text[pos] == '\n' ||
         (text[pos] == '\r' && text.substr(pos + 1, 1) != "\n" && text.substr(pos + 1, 2) != "\r\n");
}
