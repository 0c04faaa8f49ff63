#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/MenuCommands.h"
#include "app/ProgramState.h"
#include "console/Keys.h"
#include "console/System.h"
#include "help/Help.h"
#include "settings/Settings.h"
#include "support/ScopedHome.h"
#include "support/TizoTest.h"

namespace {

std::string Padded(const std::string& text, size_t width = 67, char fill = ' ') {
  return text + std::string(width - text.size(), fill);
}

class ShowHelpTest : public TizoTest {
 protected:
  void SetUp() override {
    TizoTest::SetUp();
    terminal.recordScreens = true;
  }

  void RunHelp() {
    EXPECT_EQ(Run([this] { ShowHelp(state); }), std::nullopt);
    EXPECT_EQ(terminal.KeysLeft(), 0u);
  }

  const ScreenBuffer& ScreenAtKey(size_t n) { return terminal.screensAtKeyReads.at(n); }
};

TEST(HelpFactsTest, KilobytesAreTheQuotientBy1028In64Bits) {
  const std::pair<int64_t, int64_t> cases[] = {
      {1048576, 1020}, {1028, 1}, {1027, 0}, {0, 0}, {-1, 0}, {270553174016, 263184021},
  };
  for (auto [bytes, shown] : cases) EXPECT_EQ(HelpKilobytes(bytes), shown) << bytes;
}

TEST(HelpFactsTest, ALongDirectoryKeepsItsEndBehindThreeDots) {
  const std::string path44 = "/" + std::string(43, 'd');
  EXPECT_EQ(FittedDirectory(path44, 44), path44);
  const std::string path46 = path44 + "/x";
  EXPECT_EQ(FittedDirectory(path46, 44), "..." + path46.substr(5));
}

TEST_F(ShowHelpTest, DrawsTheWindowAndPagesWithinOneToFour) {
  struct Step {
    std::vector<uint8_t> keys;
    int page;
  };
  const Step steps[] = {
      {{kKeyExtended, kScanPgUp}, 1},
      {{kKeyExtended, kScanPgDn}, 2},
      {{'Q'}, 3},
      {{kKeyExtended, kScanPgDn}, 4},
      {{'Q'}, 4},
      {{'I'}, 3},
      {{'a'}, 3},
      {{kKeyExtended, kScanPgUp}, 2},
  };
  // The page shown at each key read, the first before any key.
  std::vector<int> pages{1};
  for (const Step& step : steps) {
    for (uint8_t key : step.keys) {
      terminal.Press(key);
      pages.push_back(pages.back());
    }
    pages.back() = step.page;
  }
  terminal.Press(kKeyEsc);
  RunHelp();
  EXPECT_EQ(state.LastKey, kKeyEsc);

  const ScreenBuffer& first = ScreenAtKey(0);
  EXPECT_EQ(RowText(first, 5, 36, 9), "\x10 Pomoc \x11");
  EXPECT_EQ(At(first, 5, 5).ch, 0xC9);
  EXPECT_EQ(At(first, 75, 20).ch, 0xBC);
  EXPECT_EQ(RowText(first, 19, 6, 69), "   <PgUp - stranica gore>  <PgDn - stranica dolje>  <Esc - izlaz>    ");
  EXPECT_EQ(At(first, 9, 19).attr, 0x1F);

  const char* const firstLines[] = {"Program: Tizo", "* Rad u programu: ", "* Tizo 6/45 meni: ", "* Tizo 7/45 meni: "};
  ASSERT_EQ(terminal.screensAtKeyReads.size(), pages.size());
  for (size_t n = 0; n < pages.size(); ++n) {
    SCOPED_TRACE("key read " + std::to_string(n));
    const ScreenBuffer& screen = ScreenAtKey(n);
    EXPECT_EQ(RowText(screen, 18, 34, 12), "Stranica " + std::to_string(pages[n]) + "/4");
    EXPECT_EQ(At(screen, 34, 18).attr, 0x92);  // green, blinking, on blue
    EXPECT_EQ(RowText(screen, 6, 7, 18).substr(0, std::string(firstLines[pages[n] - 1]).size()),
              firstLines[pages[n] - 1]);
    EXPECT_EQ(At(screen, 7, 6).attr, 0x1E);  // yellow on blue
  }
}

TEST_F(ShowHelpTest, PagesTwoToFourHoldTheirTexts) {
  terminal.Type("QQQ\x1B");
  RunHelp();
  const ScreenBuffer& page2 = ScreenAtKey(1);
  EXPECT_EQ(RowText(page2, 6, 7, 67), Padded("* Rad u programu: ", 67, '*'));
  EXPECT_EQ(RowText(page2, 12, 7, 67), Padded("* \xF0 meni: ", 67, '*'));
  EXPECT_EQ(RowText(page2, 15, 7, 67), Padded(" Izlaz - Izlaz iz programa (isto vrijedi naredba Esc"));
  EXPECT_EQ(RowText(page2, 17, 7, 67), Padded(""));
  const ScreenBuffer& page3 = ScreenAtKey(2);
  EXPECT_EQ(RowText(page3, 9, 7, 67), Padded("               broja"));
  EXPECT_EQ(RowText(page3, 15, 7, 67), Padded(" Brisanje kola - Brise dosadsnja unesena kola"));
  const ScreenBuffer& page4 = ScreenAtKey(3);
  EXPECT_EQ(RowText(page4, 10, 7, 67), Padded(" Korisnik - Omogucava unosenje imena korisnika programa"));
  EXPECT_EQ(RowText(page4, 11, 7, 67), Padded(" Sifra - Omogucava postavljanje/uklanjanje sifre na startu"));
  EXPECT_EQ(RowText(page4, 16, 7, 67), Padded(" O programu - kratki opis programa"));
  EXPECT_EQ(At(page4, 74, 17).ch, ' ');
  EXPECT_EQ(At(page4, 75, 17).ch, 0xBA);
}

TEST_F(ShowHelpTest, PageOneShowsTheLiveFacts) {
  const ScopedHome home(directory.parent_path().string());
  state.UserName = "Ana Anic";
  terminal.Press(kKeyEsc);
  RunHelp();
  EXPECT_EQ(RowText(6, 7, 67), Padded("Program: Tizo"));
  EXPECT_EQ(RowText(7, 7, 67), Padded("Verzija programa: 2.0"));
  EXPECT_EQ(RowText(8, 7, 67), Padded("Korisnik: Ana Anic"));
  for (int row = 9; row <= 11; ++row) {
    EXPECT_NE(RowText(row, 7, 28), std::string(28, ' ')) << "credit row " << row;
    EXPECT_EQ(RowText(row, 35, 39), std::string(39, ' ')) << "credit row " << row;
  }
  EXPECT_EQ(RowText(12, 7, 67), Padded(""));
  EXPECT_EQ(RowText(13, 7, 67), Padded("* Konfiguracija: ", 67, '*'));
  EXPECT_EQ(RowText(14, 7, 67), Padded(" Procesor: 80386 ili bolji"));
  // Free space moves while other programs write; the size does not.
  const std::string sizePart = " Velicina diska: " +
                               std::to_string(TotalBytes(state.DataStore.Directory().Descriptor()) / 1028) +
                               " kB ; Slobodnost diska: ";
  const std::string row15 = RowText(15, 7, 67);
  ASSERT_EQ(row15.substr(0, sizePart.size()), sizePart);
  size_t digits = 0;
  const int64_t shownFree = std::stoll(row15.substr(sizePart.size()), &digits);
  EXPECT_EQ(Padded(row15.substr(0, sizePart.size() + digits) + " kB"), row15);
  EXPECT_NEAR(static_cast<double>(shownFree),
              static_cast<double>(FreeBytes(state.DataStore.Directory().Descriptor()) / 1028),
              static_cast<double>(FreeBytes(state.DataStore.Directory().Descriptor()) / 1028) / 100 + 1);
  EXPECT_EQ(RowText(16, 7, 67), Padded(" Trenutacni direktorij: ~/" + directory.filename().string()));
  const SystemVersionNumber version = SystemVersion();
  EXPECT_EQ(RowText(17, 7, 67),
            Padded(" Verzija DOSa: " + std::to_string(version.major) + "." + std::to_string(version.minor)));
}

TEST_F(ShowHelpTest, AnEmptyNameLeavesTheUserRowBlankAndALongPathStaysInTheFrame) {
  std::string deep = std::filesystem::current_path().string() + "/" + std::string(50, 'd') + "/kraj";
  std::filesystem::create_directories(deep);
  state.DataStore = Store(deep);
  terminal.Press(kKeyEsc);
  RunHelp();
  EXPECT_EQ(RowText(8, 7, 67), Padded("Korisnik:"));
  EXPECT_EQ(RowText(16, 7, 69), " Trenutacni direktorij: ..." + deep.substr(deep.size() - 41) + "\xBA");
}

}  // namespace
