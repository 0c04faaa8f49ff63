#include <string>

#include "app/MenuCommands.h"
#include "app/ProgramState.h"
#include "console/Console.h"
#include "console/Window.h"
#include "core/DirectoryListing.h"
#include "core/Store.h"
#include "draws/DrawFiles.h"

namespace {

constexpr int kLineColumn = 11;
constexpr int kLastColumn = 69;  // the window's interior ends here
constexpr size_t kLineWidth = kLastColumn - kLineColumn + 1;
constexpr int kFirstRow = 6;
constexpr int kFullRow = 16;

void DrawListWindow() { DrawWindow(10, 5, 60, 13, 14, 1, "Lista kola"); }

void WaitAtPrompt(ProgramState& state) {
  WriteAt(12, 17, "Pritisnite bilo koju tipku za nastavak...");
  WriteLineEnd();
  state.LastKey = ReadKey();
}

// The console acts on a bell or a backspace instead of showing it; a
// damaged file must not move the cursor out of the line.
std::string Printable(std::string text) {
  for (char& ch : text) {
    if (ch == '\a' || ch == '\b') ch = '?';
  }
  return text;
}

// The draw's lines as they stand, each right-aligned in three columns.
// Reading stops once the screen line is full, so no file, however long,
// makes the line run past the window or the listing wait on it.
std::string DrawLine(const Store& store, const GameRules& rules, int16_t n) {
  std::string line = "  " + DrawFileName(rules, n) + ": ";
  store.ReadDrawLines(rules, n, [&](const std::string& text) {
    line.append(text.size() < 3 ? 3 - text.size() : 1, ' ');
    line += Printable(text);
    return line.size() < kLineWidth;
  });
  if (line.size() > kLineWidth) line.resize(kLineWidth);
  return line;
}

}  // namespace

void ListDraws(ProgramState& state, const GameRules& rules) {
  // A counter that is not a valid count reads as 0: an empty store.
  const int16_t count = ReadDrawCount(state, rules).count;
  const DirectoryListingScope listing = state.DataStore.ListingScope();
  DrawListWindow();
  WriteAt(12, 6, "Dosada uneseno: ");
  WriteNumber(count);
  WriteText(" kola");
  WriteLineEnd();
  int row = kFirstRow + 1;
  for (int n = 1; n <= count; ++n) {
    WriteAt(kLineColumn, static_cast<uint8_t>(row), DrawLine(state.DataStore, rules, static_cast<int16_t>(n)));
    WriteLineEnd();
    if (++row == kFullRow) {
      WaitAtPrompt(state);
      DrawListWindow();
      row = kFirstRow;
    }
  }
  WaitAtPrompt(state);
}
