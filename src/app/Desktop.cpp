#include "app/Desktop.h"

#include "ui/Console.h"
#include "ui/System.h"

const char kMenuBar[] =
    " \xF0  Tizo 6/45      Tizo 7/39     Konfiguracija    Pomoc                         ";
const char kCreditLine[] = "Tizo - statistika lutrije";

namespace {

constexpr int kBlocksPerRow = 16;
// Three rows from row 22 reach column 80 of row 24; one more character
// would go to row 25, and the last cell of row 25 scrolls the screen.
constexpr size_t kLongestDiskLine = 3 * kScreenColumns;

void WriteTizoBlocks(int count) {
  for (int block = 0; block < count; ++block) {
    SetTextColour(2 + RandomBelow(14));
    WriteText("Tizo ");
  }
}

void WriteMenuBar() {
  SetTextColour(0);
  SetBackground(7);
  PlaceCursor(1, 1);
  WriteText(kMenuBar);
}

}  // namespace

std::string DiskLineText(std::string_view directory, int64_t freeBytes) {
  const std::string number = std::to_string(freeBytes);
  const std::string_view head = "Disk/direktorij: ";
  const std::string_view middle = "Slobodnost: ";
  const std::string_view tail = " bytes";
  std::string shownDirectory(directory);
  size_t fixed = head.size() + 1 + middle.size() + number.size() + tail.size();
  if (fixed + shownDirectory.size() > kLongestDiskLine) {
    size_t keep = kLongestDiskLine - fixed - 3;
    shownDirectory = "..." + shownDirectory.substr(shownDirectory.size() - keep);
  }
  int blanks = 45 - static_cast<int>(shownDirectory.size()) - static_cast<int>(number.size());
  if (blanks < 1) blanks = 1;
  std::string line(head);
  line += shownDirectory;
  line.append(static_cast<size_t>(blanks), ' ');
  line += middle;
  line += number;
  line += tail;
  return line;
}

void DrawDesktop() {
  SeedRandomFromClock();
  ClearScreen();
  SetTextMode3();
  SetBackground(1);
  PlaceCursor(1, 1);
  WriteTizoBlocks(22 * kBlocksPerRow);
  SetTextColour(0);
  SetBackground(4);
  PlaceCursor(1, 23);
  WriteText(std::string(kScreenColumns, ' '));
  PlaceCursor(27, 23);
  WriteText(kCreditLine);
  WriteMenuBar();
  SetTextColour(14);
  SetBackground(0);
  PlaceCursor(1, 22);
  WriteText(DiskLineText(CurrentDirectory(), FreeBytes()));
}

void DrawDesktopBand() {
  SeedRandomFromClock();
  SetBackground(1);
  PlaceCursor(1, 2);
  WriteTizoBlocks(20 * kBlocksPerRow);
  WriteMenuBar();
}
