#include "app/MenuCommands.h"
#include "app/ProgramState.h"
#include "console/Console.h"
#include "console/Keys.h"
#include "console/Window.h"
#include "help/Credits.h"

namespace {

// The interior's columns 21 to 59: a longer name is cut at the frame.
constexpr size_t kInteriorWidth = 39;

}  // namespace

// Only Enter closes the box; the other keys are not kept in LastKey.
void ShowAbout(ProgramState& state, const char* version) {
  DrawWindow(20, 5, 40, 10, 14, 1, "O programu");
  WriteAt(21, 6, version);
  WriteAt(21, 7, "");
  for (uint8_t line = 0; line < 3; ++line) WriteAt(21, static_cast<uint8_t>(8 + line), kCreditLines[line]);
  if (state.UserName.empty()) state.UserName = "Neimenovan";
  WriteAt(21, 12, ("Korisnik: " + state.UserName).substr(0, kInteriorWidth));
  WriteAt(21, 14, "                <ENTER>");
  while (ReadKey() != kKeyEnter) {
  }
}
