#include "core/ShownText.h"

#include "core/Printable.h"

std::string Shown(std::string_view text, size_t most) {
  if (text.size() <= most) return Printable(text);
  // Not inside a character: the first byte left out is no continuation byte.
  size_t end = most;
  for (int k = 0; k < 3 && end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80; ++k) --end;
  return Printable(text.substr(0, end)) + "...";
}

std::string ShownField(std::string_view field) { return '"' + Shown(field) + '"'; }
