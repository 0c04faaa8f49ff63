#include "app/Desktop.h"

#include <cstdlib>

#include "console/Console.h"
#include "console/Cp437.h"
#include "console/System.h"

const char kMenuBar[] = " \xF0  Tizo 6/45      Tizo 7/39     Konfiguracija    Pomoc                         ";
const char kCreditLine[] = "Tizo - statistika lutrije";

namespace {

constexpr int kBlocksPerRow = 16;
// The directory and the free-space number share what the line's fixed texts
// and one blank leave of the row.
constexpr size_t kDirectoryAndNumberRoom = 44;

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
  std::string shownDirectory = Utf8ToCp437(directory);
  if (shownDirectory.size() + number.size() > kDirectoryAndNumberRoom) {
    const size_t keep = kDirectoryAndNumberRoom - number.size() - 3;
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

std::string WithHomeAsTilde(std::string_view directory, std::string_view home) {
  while (home.size() > 1 && home.back() == '/') home.remove_suffix(1);
  if (home.size() < 2 || home.front() != '/' || !directory.starts_with(home)) return std::string(directory);
  const std::string_view rest = directory.substr(home.size());
  if (!rest.empty() && rest.front() != '/') return std::string(directory);
  return std::string("~").append(rest);
}

std::string ShownDataDirectory(const Store& store) {
  const char* home = std::getenv("HOME");
  return WithHomeAsTilde(DirectoryPath(store.Directory().Descriptor()), home == nullptr ? "" : home);
}

void DrawDesktop(const Store& store) {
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
  WriteText(DiskLineText(ShownDataDirectory(store), FreeBytes(store.Directory().Descriptor())));
}

void DrawDesktopBand() {
  SeedRandomFromClock();
  SetBackground(1);
  PlaceCursor(1, 2);
  WriteTizoBlocks(20 * kBlocksPerRow);
  WriteMenuBar();
}
