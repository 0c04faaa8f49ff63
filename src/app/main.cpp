#include "app/Tizo.h"
#include "ui/Console.h"
#include "ui/NcursesTerminal.h"

int main() {
  auto terminal = MakeNcursesTerminal();
  OpenConsole(*terminal);
  RunTizo();
}
