#include "app/Menu.h"

#include "app/Desktop.h"
#include "app/MenuCommands.h"
#include "app/ProgramState.h"
#include "ui/Console.h"
#include "ui/Keys.h"

std::string MenuTable[kMenuRows + 1][kMenuColumns + 1];

namespace {

struct MenuGeometry {
  const char* openTitle;
  int titleColumn;
  int boxColumn;
};

// The open title of menu 3 reads 7/49 over the bar's 7/39, as it always has.
constexpr MenuGeometry kMenus[kMenuColumns + 1] = {
    {"", 0, 0},
    {" \xF0 ", 1, 1},
    {" Tizo 6/45 ", 4, 4},
    {" Tizo 7/49 ", 19, 19},
    {" Konfiguracija ", 33, 33},
    {" Pomoc ", 50, 50},
};

constexpr int kMenuKeyToneHertz = 20;
constexpr int kEnterToneHertz = 100;
constexpr int kKeyToneMilliseconds = 20;

const std::string kTopEdge = "\xDA" + std::string(20, '\xC4') + "\xBF";
const std::string kBottomEdge = "\xC0" + std::string(20, '\xC4') + "\xD9";

[[noreturn]] void EndFromMenu(int code) {
  SetTextColour(7);
  SetBackground(0);
  ClearScreen();
  EndProgram(code, ExitScreen::Cleared);
}

void RunMenuCommand(int menu, int item) {
  const GameRules& game = menu == 2 ? Game645 : Game739;
  switch (menu * 10 + item) {
    case 11: RunShell(); break;
    case 12: ShowAbout("               Tizo v2.0"); break;
    case 13: EndFromMenu(1);
    case 21: case 31: EnterNewDraw(game); break;
    case 22: case 32: RunSpanStatistic(game); break;
    case 23: case 33: RunMutualGaps(game); break;
    case 24: case 34: RunCombinationTest(game); break;
    case 25: case 35: ListDraws(game); break;
    case 26: case 36: DeleteAllDraws(game); break;
    case 41: EditUserName(); break;
    case 42: EditPassword(); break;
    case 51: ShowHelp(); break;
    case 52: ShowAbout("               Tizo v1.0"); break;
    default: break;
  }
}

int Wrap(int value, int last) {
  if (value > last) return 1;
  if (value < 1) return last;
  return value;
}

void MoveItem(int step) {
  SoundTone(kMenuKeyToneHertz, kKeyToneMilliseconds);
  CurrentItem = static_cast<int16_t>(Wrap(CurrentItem + step, MenuItemCount(CurrentMenu)));
}

void MoveMenu(int step) {
  SoundTone(kMenuKeyToneHertz, kKeyToneMilliseconds);
  CurrentMenu = static_cast<int16_t>(Wrap(CurrentMenu + step, kMenuColumns));
  CurrentItem = 1;
  DrawDesktopBand();
}

}  // namespace

void FillMenuTable() {
  const char* labels[kMenuColumns + 1][7] = {
      {},
      {"Dos Shell          ", "O programu         ", "Izlaz          Esc "},
      {"Unos novih kola    ", "Razmaci 6-1        ", "Medusobni razmaci  ", "Testiranje brojeva ",
       "Lista kola         ", "Brisanje kola      "},
      {"Unos novih kola    ", "Razmaci 7-1        ", "Medusobni razmaci  ", "Testiranje brojeva ",
       "Lista kola         ", "Brisanje kola      "},
      {"Korisnik           ", "Sifra              "},
      {"Pomoc           F1 ", "O programu         "},
  };
  for (int menu = 1; menu <= kMenuColumns; ++menu) {
    for (int item = 0; item < 7 && labels[menu][item] != nullptr; ++item) {
      MenuTable[item + 1][menu] = labels[menu][item];
    }
  }
}

void ClearMenuTable() {
  for (auto& row : MenuTable) {
    for (auto& label : row) label.clear();
  }
}

int MenuItemCount(int menu) {
  int count = 0;
  while (count < kMenuRows && !MenuTable[count + 1][menu].empty()) ++count;
  return count;
}

void DrawOpenMenu() {
  const MenuGeometry& menu = kMenus[CurrentMenu];
  const int items = MenuItemCount(CurrentMenu);
  SetTextColour(4);
  SetBackground(2);
  PlaceCursor(menu.titleColumn, 1);
  WriteText(menu.openTitle);
  SetTextColour(0);
  SetBackground(7);
  PlaceCursor(menu.boxColumn, 2);
  WriteText(kTopEdge);
  for (int item = 1; item <= items; ++item) {
    PlaceCursor(menu.boxColumn, item + 2);
    WriteText("\xB3 " + MenuTable[item][CurrentMenu] + "\xB3");
  }
  PlaceCursor(menu.boxColumn, items + 3);
  WriteText(kBottomEdge);
  SetTextColour(1);
  SetBackground(2);
  PlaceCursor(menu.boxColumn + 1, CurrentItem + 2);
  WriteText(" " + MenuTable[CurrentItem][CurrentMenu]);
}

PassResult RunMenuPass() {
  DrawOpenMenu();
  LastKey = ReadKey();
  switch (LastKey) {
    case kScanDown: MoveItem(+1); break;
    case kScanUp: MoveItem(-1); break;
    case kScanLeft: MoveMenu(-1); break;
    case kScanRight: MoveMenu(+1); break;
    case kKeyEnter:
      SoundTone(kEnterToneHertz, kKeyToneMilliseconds);
      RunMenuCommand(CurrentMenu, CurrentItem);
      return PassResult::Restart;
    case kScanF1:
      ShowHelp();
      return PassResult::Restart;
    case kKeyEsc: EndFromMenu(0);
    default: break;
  }
  return PassResult::NextPass;
}
