#include "cli/CliSupport.h"

#include <langinfo.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstring>
#include <iostream>

#include "core/Printable.h"

const GameRules* GameFromName(const std::string& name) {
  if (name == "6/45" || name == "645") return &Game645;
  if (name == "7/39" || name == "739") return &Game739;
  return nullptr;
}

std::string MakeDecimal(std::string& value) {
  const bool negative = value.starts_with('-');
  const size_t start = negative || value.starts_with('+') ? 1 : 0;
  if (start == value.size() || value.find_first_not_of("0123456789", start) != std::string::npos) {
    return value + " is not a decimal number";
  }
  const size_t first = std::min(value.find_first_not_of('0', start), value.size() - 1);
  value = (negative ? "-" : "") + value.substr(first);
  return "";
}

void PrintFault(const std::string& where, const std::string& reason) { PrintFault(where + ": " + reason); }

void PrintFault(const std::string& reason) { std::cerr << "tizo: " << Printable(reason) << '\n'; }

bool LocaleIsUtf8() {
  static const bool utf8 = [] {
    std::setlocale(LC_CTYPE, "");
    const bool isUtf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    std::setlocale(LC_CTYPE, "C");
    return isUtf8;
  }();
  return utf8;
}

bool StandardErrorIsTerminal() { return isatty(STDERR_FILENO) == 1; }
