#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>

#include "app/Desktop.h"
#include "app/Menu.h"
#include "app/ProgramState.h"
#include "console/Keys.h"
#include "support/ScopedHome.h"
#include "support/TizoTest.h"

namespace {

class MenuTest : public TizoTest {
 protected:
  void SetUp() override {
    TizoTest::SetUp();
    WriteFreshInstallation();
    terminal.recordScreens = true;
  }

  // Runs the program through the scripted keys, then ends it with Esc.
  int RunThenEsc() {
    terminal.Press(kKeyEsc);
    return RunProgram();
  }

  // The screen when the key read that answered the script's nth key began.
  const ScreenBuffer& ScreenBeforeKey(size_t n) { return terminal.screensAtKeyReads.at(n); }
};

struct BoxCase {
  int column;
  std::vector<std::string> labels;
  std::string openTitle;
};

const BoxCase kBoxes[] = {
    {},
    {1, {"Dos Shell          ", "O programu         ", "Izlaz          Esc "}, " \xF0 "},
    {4,
     {"Unos novih kola    ", "Razmaci 6-1        ", "Medusobni razmaci  ", "Testiranje brojeva ",
      "Lista kola         ", "Brisanje kola      "},
     " Tizo 6/45 "},
    {19,
     {"Unos novih kola    ", "Razmaci 7-1        ", "Medusobni razmaci  ", "Testiranje brojeva ",
      "Lista kola         ", "Brisanje kola      "},
     " Tizo 7/49 "},
    {33, {"Korisnik           ", "Sifra              "}, " Konfiguracija "},
    {50, {"Pomoc           F1 ", "O programu         "}, " Pomoc "},
};

void ExpectOpenMenu(const ScreenBuffer& screen, int menu, int item) {
  SCOPED_TRACE("menu " + std::to_string(menu) + " item " + std::to_string(item));
  const BoxCase& box = kBoxes[menu];
  const int c = box.column;
  const int rows = static_cast<int>(box.labels.size());
  EXPECT_EQ(TizoTest::RowText(screen, 1, c, static_cast<int>(box.openTitle.size())), box.openTitle);
  EXPECT_EQ(TizoTest::At(screen, c, 1).attr, 0x24);  // red on green
  EXPECT_EQ(TizoTest::RowText(screen, 2, c, 22), "\xDA" + std::string(20, '\xC4') + "\xBF");
  for (int i = 1; i <= rows; ++i) {
    EXPECT_EQ(TizoTest::RowText(screen, i + 2, c, 22), "\xB3 " + box.labels[static_cast<size_t>(i - 1)] + "\xB3");
    EXPECT_EQ(TizoTest::At(screen, c, i + 2).attr, 0x70);
    EXPECT_EQ(TizoTest::At(screen, c + 21, i + 2).attr, 0x70);
    for (int column : {c + 1, c + 10, c + 20}) {
      EXPECT_EQ(TizoTest::At(screen, column, i + 2).attr, i == item ? 0x21 : 0x70) << "row " << i;
    }
  }
  EXPECT_EQ(TizoTest::RowText(screen, rows + 3, c, 22), "\xC0" + std::string(20, '\xC4') + "\xD9");
}

TEST_F(MenuTest, EachMenuOpensWithItsTitleBoxAndFirstItemHighlighted) {
  for (int menu = 2; menu <= 5; ++menu) terminal.PressExtended(kScanRight);
  EXPECT_EQ(RunThenEsc(), 0);
  for (int menu = 1; menu <= 5; ++menu) ExpectOpenMenu(ScreenBeforeKey(static_cast<size_t>(2 * (menu - 1))), menu, 1);
}

TEST_F(MenuTest, ArrowsMoveAndWrapAround) {
  struct MoveCase {
    const char* name;
    std::vector<uint8_t> scans;
    int menu;
    int item;
  };
  const MoveCase cases[] = {
      {"down past the last item wraps to the first", {77, 80, 80, 80, 80, 80, 80}, 2, 1},
      {"up from Dos Shell goes to Izlaz", {kScanUp}, 1, 3},
      {"up from Korisnik goes to Sifra", {77, 77, 77, kScanUp}, 4, 2},
      {"right from menu 5 opens menu 1", {75, 77}, 1, 1},
      {"left from menu 1 opens menu 5", {kScanLeft}, 5, 1},
      {"a new menu opens at item 1", {77, 80, 80, 77}, 3, 1},
  };
  for (const MoveCase& c : cases) {
    terminal.screensAtKeyReads.clear();
    for (uint8_t scan : c.scans) terminal.PressExtended(scan);
    EXPECT_EQ(RunThenEsc(), 0) << c.name;
    EXPECT_EQ(state.CurrentMenu, c.menu) << c.name;
    EXPECT_EQ(state.CurrentItem, c.item) << c.name;
    ExpectOpenMenu(terminal.screensAtKeyReads.back(), c.menu, c.item);
  }
}

// What an earlier run left would refuse the start (a typed password that the
// empty stored one does not match) or add a fourth item to the first menu.
TEST_F(MenuTest, EveryRunStartsFromAFreshState) {
  state.TypedPassword = "stara";
  state.MatchCount = 5;
  state.MenuTable[4][1] = "Ostatak           ";
  state.CurrentItem = 4;
  terminal.PressExtended(kScanUp);
  EXPECT_EQ(RunThenEsc(), 0);
  EXPECT_EQ(state.CurrentItem, 3);
  EXPECT_EQ(state.MenuTable[4][1], "");
  EXPECT_EQ(state.TypedPassword, "");
}

TEST_F(MenuTest, MenuKeysSoundTheirTonesWithoutWaiting) {
  terminal.PressExtended(kScanDown);
  terminal.PressExtended(kScanRight);
  terminal.Type("a");
  EXPECT_EQ(RunThenEsc(), 0);
  ASSERT_EQ(terminal.tones.size(), 3u);
  EXPECT_EQ(terminal.tones[0].hertz, 200);  // the start tone
  for (size_t i : {1u, 2u}) EXPECT_EQ(terminal.tones[i].hertz, 20);
  // A silent tone holds nothing up: no key waits on the clock.
  EXPECT_TRUE(terminal.waits.empty());
  EXPECT_EQ(terminal.NowMilliseconds(), 0);
}

TEST_F(MenuTest, PlainCharactersWithTheArrowCodesActLikeTheArrows) {
  terminal.Type("PpP");  // "P" is Down's code; "p" means nothing
  EXPECT_EQ(RunThenEsc(), 0);
  EXPECT_EQ(state.CurrentItem, 3);
  EXPECT_EQ(terminal.tones.size(), 3u);
}

TEST_F(MenuTest, AKeyWithoutMeaningChangesNothingOnTheScreen) {
  terminal.PressExtended(kScanHome);
  terminal.Type("a");
  EXPECT_EQ(RunThenEsc(), 0);
  for (size_t n : {1u, 2u, 3u}) {
    for (int row = 1; row <= 25; ++row) {
      for (int column = 1; column <= 80; ++column) {
        ASSERT_EQ(At(ScreenBeforeKey(n), column, row).attr, At(ScreenBeforeKey(0), column, row).attr);
        ASSERT_EQ(At(ScreenBeforeKey(n), column, row).ch, At(ScreenBeforeKey(0), column, row).ch);
      }
    }
  }
}

TEST_F(MenuTest, LeftFromMenu2RemovesItsBoxAndLeavesRows22To25) {
  terminal.PressExtended(kScanRight);
  for (int i = 0; i < 5; ++i) terminal.PressExtended(kScanDown);
  terminal.PressExtended(kScanLeft);
  EXPECT_EQ(RunThenEsc(), 0);
  const ScreenBuffer& before = ScreenBeforeKey(0);
  const ScreenBuffer& after = terminal.screensAtKeyReads.back();
  ExpectOpenMenu(after, 1, 1);
  for (int row = 7; row <= 9; ++row) {
    EXPECT_EQ(CellBackground(At(after, 10, row)), 1) << row;  // the pattern, not the old box
  }
  for (int row = 22; row <= 25; ++row) EXPECT_EQ(RowText(after, row), RowText(before, row));
}

TEST_F(MenuTest, EscEndsWith0AndIzlazWith1OnAClearedGreyScreen) {
  for (bool izlaz : {false, true}) {
    if (izlaz) {
      terminal.PressExtended(kScanUp);
      terminal.Press(kKeyEnter);
    } else {
      terminal.Press(kKeyEsc);
    }
    EXPECT_EQ(RunProgram(), izlaz ? 1 : 0);
    for (int row = 1; row <= 25; ++row) {
      EXPECT_EQ(RowText(row), std::string(80, ' '));
      EXPECT_EQ(At(40, row).attr, 0x07);
    }
  }
}

TEST_F(MenuTest, DesktopLayout) {
  EXPECT_EQ(RunThenEsc(), 0);
  const ScreenBuffer& screen = ScreenBeforeKey(0);
  EXPECT_EQ(RowText(screen, 1, 24), std::string(kMenuBar).substr(23));
  EXPECT_EQ(At(screen, 70, 1).attr, 0x70);
  for (int row = 2; row <= 21; ++row) {
    for (int column = 24; column <= 80; ++column) {
      Cell cell = At(screen, column, row);
      EXPECT_EQ(cell.ch, static_cast<uint8_t>("Tizo "[(column - 1) % 5]));
      EXPECT_EQ(CellBackground(cell), 1);
      EXPECT_GE(CellTextColour(cell), 2);  // never black or blue
    }
  }
  EXPECT_EQ(RowText(screen, 22, 1, 17), "Disk/direktorij: ");
  EXPECT_EQ(RowText(screen, 22, 75, 6), " bytes");
  EXPECT_EQ(At(screen, 1, 22).attr, 0x0E);
  EXPECT_EQ(RowText(screen, 23, 27, 25), kCreditLine);
  EXPECT_EQ(RowText(screen, 23, 1, 26), std::string(26, ' '));
  EXPECT_EQ(At(screen, 80, 23).attr, 0x40);
  for (int row : {24, 25}) {
    EXPECT_EQ(RowText(screen, row), std::string(80, ' '));
    EXPECT_EQ(CellBackground(At(screen, 40, row)), 0);
  }
}

TEST(DiskLineTest, BlanksFillTheLineTo80Characters) {
  const std::string line = DiskLineText("C:\\", 123456789);
  EXPECT_EQ(line, "Disk/direktorij: C:\\" + std::string(33, ' ') + "Slobodnost: 123456789 bytes");
  EXPECT_EQ(line.size(), 80u);
  EXPECT_EQ(DiskLineText("/", -1), "Disk/direktorij: /" + std::string(42, ' ') + "Slobodnost: -1 bytes");
}

TEST(DiskLineTest, APathTooLongForTheRowKeepsItsEndAndTheLineEndsAtColumn80) {
  const struct {
    std::string directory;
    int64_t freeBytes;
    std::string shown;  // the directory as the line shows it
  } cases[] = {
      {"/" + std::string(39, 'd'), 1234, "/" + std::string(39, 'd')},  // 44 together: one blank
      {"/" + std::string(40, 'd'), 1234, "..." + std::string(37, 'd')},
      {"/home/marko.markovic/.local/share/tizo", 123456789012, "...ko.markovic/.local/share/tizo"},
      {"/" + std::string(300, 'd') + "/kraj", -1, "..." + std::string(34, 'd') + "/kraj"},
      {"/" + std::string(300, 'd'), INT64_MIN, "..." + std::string(21, 'd')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.directory);
    const std::string line = DiskLineText(c.directory, c.freeBytes);
    EXPECT_EQ(line, "Disk/direktorij: " + c.shown + " Slobodnost: " + std::to_string(c.freeBytes) + " bytes");
    EXPECT_EQ(line.size(), 80u);
  }
}

// A name in UTF-8 shows as its letters: the Croatian ones plain, a letter
// the code page has as itself, one it lacks as '?'; stray bytes as they are.
TEST(DiskLineTest, AUtf8NameShowsAsItsLetters) {
  const std::pair<std::string, std::string> cases[] = {
      {"~/Čačić/Đurđevac", "~/Cacic/Durdevac"},
      {"~/Müller", "~/M\x81ller"},
      {"~/日本", "~/??"},
      {"~/\xff\xc4", "~/\xff\xc4"},
  };
  for (const auto& [directory, shown] : cases) {
    const std::string line = DiskLineText(directory, 1);
    EXPECT_EQ(line.substr(17, shown.size()), shown) << directory;
    EXPECT_EQ(line.size(), 80u) << directory;
  }
}

TEST(DiskLineTest, TheHomeDirectoryIsShownAsTilde) {
  const struct {
    const char* directory;
    const char* home;
    const char* shown;
  } cases[] = {
      {"/home/ana/.local/share/tizo", "/home/ana", "~/.local/share/tizo"},
      {"/home/ana", "/home/ana", "~"},
      {"/home/ana/kola", "/home/ana/", "~/kola"},
      {"/home/anabela/kola", "/home/ana", "/home/anabela/kola"},  // not a whole component
      {"/srv/home/ana", "/home/ana", "/srv/home/ana"},
      {"/tmp/kola", "", "/tmp/kola"},
      {"/tmp/kola", "/", "/tmp/kola"},
      {"/tmp/kola", "tmp", "/tmp/kola"},
  };
  for (const auto& c : cases) EXPECT_EQ(WithHomeAsTilde(c.directory, c.home), c.shown) << c.directory << " " << c.home;
}

TEST_F(MenuTest, TheDiskLineShowsHomeAsTildeAndLeavesTheStatusLineWhole) {
  const ScopedHome home(directory.string());
  const std::pair<std::string, std::string> cases[] = {
      {".local/share/tizo", "Disk/direktorij: ~/.local/share/tizo "},
      {".local/share/tizo/kola-iz-prijasnjih-godina/arhiva", "Disk/direktorij: ..."},
  };
  for (const auto& [below, start] : cases) {
    SCOPED_TRACE(below);
    std::filesystem::create_directories(directory / below);
    // The store's directory, wherever the program was started.
    state.DataStore = Store((directory / below).string());
    EXPECT_EQ(Run([this] { DrawDesktop(state.DataStore); }), std::nullopt);
    const std::string line = RowText(22);
    EXPECT_EQ(line.substr(0, start.size()), start);
    EXPECT_NE(line.find(below.substr(below.size() - 12) + " "), std::string::npos) << line;
    EXPECT_EQ(line.substr(74), " bytes");
    EXPECT_EQ(RowText(23, 1, 26), std::string(26, ' '));
    EXPECT_EQ(At(1, 23).attr, 0x40);
    EXPECT_EQ(RowText(23, 27, 25), kCreditLine);
  }
}

}  // namespace
