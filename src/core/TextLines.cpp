#include "core/TextLines.h"

std::string_view NextLine(std::string_view text, size_t& pos) {
  size_t end = pos;
  while (end < text.size() && text[end] != '\n' && text[end] != '\r') ++end;
  std::string_view line = text.substr(pos, end - pos);
  pos = end;
  if (pos < text.size() && text[pos] == '\r') {
    if (text.substr(pos, 3) == "\r\r\n") pos += 2;
    else if (text.substr(pos, 2) == "\r\n") ++pos;
  }
  if (pos < text.size()) ++pos;
  return line;
}

int LineAt(std::string_view text, size_t offset) {
  int line = 1;
  for (size_t pos = 0; pos < text.size();) {
    NextLine(text, pos);
    if (pos > offset) break;
    ++line;
  }
  return line;
}
