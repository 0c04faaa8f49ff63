#include <string>

#include "app/MenuCommands.h"
#include "app/ProgramState.h"
#include "console/Keys.h"
#include "settings/Settings.h"
#include "support/TizoTest.h"

namespace {

class ShowAboutTest : public TizoTest {
 protected:
  void RunAbout(const char* version) {
    EXPECT_EQ(Run([this, version] { ShowAbout(state, version); }), std::nullopt);
    EXPECT_EQ(terminal.KeysLeft(), 0u);
  }
};

TEST_F(ShowAboutTest, ShowsVersionCreditsAndUserUntilEnter) {
  for (const char* version : {"               Tizo v2.0", "               Tizo v1.0"}) {
    SCOPED_TRACE(version);
    state.UserName = "Ana Anic";
    state.LastKey = 'z';
    terminal.recordScreens = true;
    terminal.screensAtKeyReads.clear();
    terminal.Type(
        "\x1B"
        "ax");
    terminal.PressExtended(kScanUp);
    terminal.Press(kKeyEnter);
    RunAbout(version);
    EXPECT_EQ(state.LastKey, 'z');
    EXPECT_EQ(terminal.screensAtKeyReads.size(), 6u);  // Enter was the sixth key
    EXPECT_EQ(RowText(5, 34, 14), "\x10 O programu \x11");
    EXPECT_EQ(At(20, 5).ch, 0xC9);
    EXPECT_EQ(At(60, 15).ch, 0xBC);
    EXPECT_EQ(RowText(6, 21, 39), std::string(version) + std::string(15, ' '));
    EXPECT_EQ(RowText(7, 21, 39), std::string(39, ' '));
    for (int row = 8; row <= 10; ++row) {
      const std::string credit = RowText(row, 21, 28);
      EXPECT_NE(credit[0], ' ') << "row " << row;
      EXPECT_EQ(RowText(row, 49, 11), std::string(11, ' ')) << "row " << row;
    }
    EXPECT_EQ(RowText(12, 21, 39), "Korisnik: Ana Anic" + std::string(21, ' '));
    EXPECT_EQ(RowText(14, 21, 39), std::string(16, ' ') + "<ENTER>" + std::string(16, ' '));
    EXPECT_EQ(At(21, 12).attr, 0x1F);
  }
}

TEST_F(ShowAboutTest, AnEmptyNameBecomesNeimenovanAndReachesHelpAndTheFile) {
  state.PasswordSwitch = "off";
  terminal.Press(kKeyEnter);
  RunAbout("               Tizo v2.0");
  EXPECT_EQ(RowText(12, 21, 20), "Korisnik: Neimenovan");
  EXPECT_EQ(state.UserName, "Neimenovan");
  terminal.Press(kKeyEsc);
  EXPECT_EQ(Run([this] { ShowHelp(state); }), std::nullopt);
  EXPECT_EQ(RowText(8, 7, 20), "Korisnik: Neimenovan");
  terminal.Press(kKeyEnter);  // an empty password keeps it off
  EXPECT_EQ(Run([this] { EditPassword(state); }), std::nullopt);
  EXPECT_EQ(ReadFile("tizo.ini"), "Neimenovan\r\noff\r\n\r\n");
}

TEST_F(ShowAboutTest, ALongNameIsCutAtTheFrameAndKeptWhole) {
  const std::string name = "Ivan Markovic-Petrovic iz Zadra";  // the longest the field takes
  ASSERT_EQ(name.size(), 31u);
  state.UserName = name;
  terminal.Press(kKeyEnter);
  RunAbout("               Tizo v1.0");
  EXPECT_EQ(RowText(12, 21, 39), "Korisnik: " + name.substr(0, 29));
  EXPECT_EQ(At(60, 12).ch, 0xBA);
  EXPECT_EQ(At(60, 12).attr, 0x1E);
  EXPECT_EQ(At(61, 12).ch, 0xDB);
  EXPECT_EQ(At(61, 12).attr, 0x00);
  EXPECT_EQ(state.UserName, name);
}

}  // namespace
