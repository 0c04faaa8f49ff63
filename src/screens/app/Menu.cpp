#include "app/Menu.h"

#include "app/Desktop.h"
#include "app/MenuCommands.h"
#include "console/Console.h"
#include "console/Keys.h"

namespace {

struct MenuGeometry {
  const char* openTitle;
  int titleColumn;
  int boxColumn;
};

// The open title of menu 3 reads 7/49 over the bar's 7/39, as it always has.
constexpr MenuGeometry kMenus[kMenuColumns + 1] = {
    {"", 0, 0},          {" \xF0 ", 1, 1}, {" Tizo 6/45 ", 4, 4}, {" Tizo 7/49 ", 19, 19}, {" Konfiguracija ", 33, 33},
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

void RunMenuCommand(ProgramState& state, int menu, int item) {
  // The menus 2 and 3 are the two games, in the order the menu bar shows them.
  const GameRules& game = menu == 2 ? Game645 : Game739;
  switch (menu * 10 + item) {
    case 11: RunShell(state); break;
    case 12: ShowAbout(state, "               Tizo v2.0"); break;
    case 13: EndFromMenu(1);
    case 21:
    case 31: EnterNewDraw(state, game); break;
    case 22:
    case 32: RunSpanStatistic(state, game); break;
    case 23:
    case 33: RunMutualGaps(state, game); break;
    case 24:
    case 34: RunCombinationTest(state, game); break;
    case 25:
    case 35: ListDraws(state, game); break;
    case 26:
    case 36: DeleteAllDraws(state, game); break;
    case 41: EditUserName(state); break;
    case 42: EditPassword(state); break;
    case 51: ShowHelp(state); break;
    case 52: ShowAbout(state, "               Tizo v1.0"); break;
    default: break;
  }
}

int Wrap(int value, int last) {
  if (value > last) return 1;
  if (value < 1) return last;
  return value;
}

void MoveItem(ProgramState& state, int step) {
  SoundTone(kMenuKeyToneHertz, kKeyToneMilliseconds);
  state.CurrentItem = static_cast<int16_t>(Wrap(state.CurrentItem + step, MenuItemCount(state, state.CurrentMenu)));
}

void MoveMenu(ProgramState& state, int step) {
  SoundTone(kMenuKeyToneHertz, kKeyToneMilliseconds);
  state.CurrentMenu = static_cast<int16_t>(Wrap(state.CurrentMenu + step, kMenuColumns));
  state.CurrentItem = 1;
  DrawDesktopBand();
}

}  // namespace

void FillMenuTable(ProgramState& state) {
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
      state.MenuTable[item + 1][menu] = labels[menu][item];
    }
  }
}

int MenuItemCount(const ProgramState& state, int menu) {
  int count = 0;
  while (count < kMenuRows && !state.MenuTable[count + 1][menu].empty()) ++count;
  return count;
}

void DrawOpenMenu(const ProgramState& state) {
  const MenuGeometry& menu = kMenus[state.CurrentMenu];
  const int items = MenuItemCount(state, state.CurrentMenu);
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
    WriteText("\xB3 " + state.MenuTable[item][state.CurrentMenu] + "\xB3");
  }
  PlaceCursor(menu.boxColumn, items + 3);
  WriteText(kBottomEdge);
  SetTextColour(1);
  SetBackground(2);
  PlaceCursor(menu.boxColumn + 1, state.CurrentItem + 2);
  WriteText(" " + state.MenuTable[state.CurrentItem][state.CurrentMenu]);
}

PassResult RunMenuPass(ProgramState& state) {
  DrawOpenMenu(state);
  state.LastKey = ReadKey();
  switch (state.LastKey) {
    case kScanDown: MoveItem(state, +1); break;
    case kScanUp: MoveItem(state, -1); break;
    case kScanLeft: MoveMenu(state, -1); break;
    case kScanRight: MoveMenu(state, +1); break;
    case kKeyEnter:
      SoundTone(kEnterToneHertz, kKeyToneMilliseconds);
      RunMenuCommand(state, state.CurrentMenu, state.CurrentItem);
      return PassResult::Restart;
    case kScanF1: ShowHelp(state); return PassResult::Restart;
    case kKeyEsc: EndFromMenu(0);
    default: break;
  }
  return PassResult::NextPass;
}
