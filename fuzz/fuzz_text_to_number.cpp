// TextToNumber against a plain reference reading of the same rules.
#include <cctype>
#include <string>

#include "FuzzSupport.h"
#include "console/EntryField.h"

namespace {

int Reference(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int base = 10;
  if (i < text.size() && text[i] == '$') {
    base = 16;
    ++i;
  }
  if (i == text.size()) return 0;
  long value = 0;
  for (; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    int digit = std::isdigit(c) ? c - '0' : (base == 16 && std::isxdigit(c) ? std::tolower(c) - 'a' + 10 : -1);
    if (digit < 0) return 0;
    value = value * base + digit;
    if (value > 40000) return 0;
  }
  value = negative ? -value : value;
  return value < -32768 || value > 32767 ? 0 : static_cast<int>(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size > 255 ? 255 : size);
  FuzzCheck(TextToNumber(text) == Reference(text), "TextToNumber agrees with the reference");
  return 0;
}
