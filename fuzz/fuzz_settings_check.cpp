// A settings file of any bytes: the start-up check either passes or ends
// with one of its numbered messages, on a screen that never scrolled.
#include <string>

#include "FuzzSupport.h"
#include "app/MenuCommands.h"
#include "console/Console.h"
#include "core/Store.h"

namespace {

std::string Row(int row) {
  std::string text;
  for (int column = 1; column <= 80; ++column) text.push_back(static_cast<char>(CharAt(column, row)));
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzTerminal();
  WriteScratchFile("tizo.ini", std::string_view(reinterpret_cast<const char*>(data), size));
  WriteScratchFile("max6.col", "0\r\n");
  WriteScratchFile("max7.col", "0\r\n");
  bool passed = true;
  try {
    StartupFileCheck(Store("."));
  } catch (const ProgramEnded& ended) {
    FuzzCheck(ended.code == 1, "a fault ends with exit code 1");
    passed = false;
  }
  FuzzCheck(Row(1).rfind("Startanje programa Tizo v2.0...", 0) == 0, "the screen did not scroll");
  if (passed) {
    FuzzCheck(Row(12).rfind("   Provjera: OK", 0) == 0, "a passed check shows its twelve lines");
  } else {
    FuzzCheck(Row(4).rfind("   Greska u ", 0) == 0, "the settings file's message follows its progress line");
  }
  return 0;
}
