#include "core/FieldDelimiter.h"

Delimiter ChooseDelimiter(std::string_view line) {
  bool quoted = false, tab = false, semicolon = false, comma = false;
  for (char c : line) {
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    tab = tab || c == '\t';
    semicolon = semicolon || c == ';';
    comma = comma || c == ',';
  }
  if (tab) return Delimiter::Tab;
  if (semicolon) return Delimiter::Semicolon;
  if (comma) return Delimiter::Comma;
  return Delimiter::Blanks;
}
