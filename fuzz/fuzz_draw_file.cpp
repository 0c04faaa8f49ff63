// A draw file of any bytes: the draw reader and every command that reads
// draw files stay inside their tables and windows, never scroll the screen
// and ask exactly the keys they ask with a sound store.
#include "FuzzSupport.h"
#include "app/MenuCommands.h"
#include "app/ProgramState.h"
#include "console/Console.h"
#include "console/Window.h"
#include "draws/DrawFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TestTerminal& terminal = FuzzTerminal();
  // Made once the scratch directory is the current one, so that its store is there.
  static ProgramState state;
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  WriteScratchFile("max6.col", "1");
  WriteScratchFile("6col.1", bytes);
  ReadDrawFile(state, Game645, 1);
  terminal.DropKeys();
  // The list's closing key, five pages of each table, a combination and
  // the result's Enter.
  terminal.Type(
      " "
      "     "
      "     "
      "1\r2\r3\r4\r5\r6\r\r");
  for (auto command : {ListDraws, RunSpanStatistic, RunMutualGaps, RunCombinationTest}) {
    ClearScreen();
    WriteAt(1, 1, "marker");
    command(state, Game645);
    FuzzCheck(CharAt(1, 1) == 'm' && CharAt(6, 1) == 'r', "the screen did not scroll");
    FuzzCheck(CharAt(70, 18) == 188, "the window's frame stands");
  }
  FuzzCheck(terminal.KeysLeft() == 0, "the commands asked the keys of a sound store");
  return 0;
}
