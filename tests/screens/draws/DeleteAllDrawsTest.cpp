#include <filesystem>
#include <string>

#include "app/MenuCommands.h"
#include "app/ProgramState.h"
#include "console/Keys.h"
#include "support/TizoTest.h"

namespace {

using DeleteAllDrawsTest = TizoTest;

const std::string kDraw = "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n";

std::string DrawName(const GameRules& rules, int n) { return rules.DrawFilePrefix + std::to_string(n); }

struct Answer {
  const char* name;
  uint8_t key;
  bool deletes;
};

const Answer kAnswers[] = {
    {"D", 'D', true},
    {"d", 'd', true},
    {"N", 'N', false},
    {"n", 'n', false},
    {"Esc", kKeyEsc, false},
    {"Enter", kKeyEnter, false},
    {"an arrow's 0", kKeyExtended, false},
};

TEST_F(DeleteAllDrawsTest, OnlyDConfirmsAndThenTheGamesDrawsGoAndItsCounterReadsZero) {
  for (const GameRules* rules : {&Game645, &Game739}) {
    const GameRules& other = rules == &Game645 ? Game739 : Game645;
    for (const Answer& answer : kAnswers) {
      const std::string label = std::string(rules->CounterFileName) + " answered " + answer.name;
      WriteFile(rules->CounterFileName, "3");
      for (int n = 1; n <= 4; ++n) WriteFile(DrawName(*rules, n), kDraw);  // draw 4 lies above the count
      WriteFile(other.CounterFileName, "2\r\n");
      for (int n = 1; n <= 2; ++n) WriteFile(DrawName(other, n), kDraw);
      // The dates go with the draws, so that none attaches to a new draw 1.
      const std::string dated = "1\t\t2024-01-07\t" +
                                std::string(rules->NumbersPerDraw == 6 ? "1 2 3 4 5 6" : "1 2 3 4 5 6 7") + "\t\n";
      WriteFile(rules->PublishedFileName, dated);
      WriteFile(other.PublishedFileName, dated);
      terminal.Press(answer.key);

      EXPECT_EQ(Run([&] { DeleteAllDraws(state, *rules); }), std::nullopt) << label;

      EXPECT_EQ(state.LastKey, answer.key) << label;
      EXPECT_EQ(ReadFile(rules->CounterFileName), answer.deletes ? "0\r\n" : "3") << label;
      for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(FileExists(DrawName(*rules, n)), !answer.deletes) << label << " draw " << n;
      EXPECT_EQ(ReadFile(DrawName(*rules, 4)), kDraw) << label;
      EXPECT_EQ(FileExists(rules->PublishedFileName), !answer.deletes) << label;
      EXPECT_EQ(ReadFile(other.PublishedFileName), dated) << label;
      EXPECT_EQ(ReadFile(other.CounterFileName), "2\r\n") << label;
      for (int n = 1; n <= 2; ++n) EXPECT_TRUE(FileExists(DrawName(other, n))) << label;
    }
  }
}

TEST_F(DeleteAllDrawsTest, AsksInTheWarningWindowWithTheCursorBelowIt) {
  WriteFile("max6.col", "0");
  bool asked = false;
  terminal.beforeNextKey = [&] {
    asked = true;
    EXPECT_EQ(RowText(10, 34, 14), "\x10 Upozorenje \x11");
    EXPECT_EQ(RowText(11, 20, 41), "\xBA Obrisati sva kola?! (D/N)" + std::string(13, ' ') + "\xBA");
    EXPECT_EQ(At(21, 11).attr, 0x1F) << "white on blue";
    EXPECT_EQ(ConsoleScreen().cursorColumn, 1);
    EXPECT_EQ(ConsoleScreen().cursorRow, 12);
  };
  terminal.Press('N');
  Run([this] { DeleteAllDraws(state, Game645); });
  EXPECT_TRUE(asked);
}

TEST_F(DeleteAllDrawsTest, AnArrowAnswersNoWithItsZeroAndLeavesItsScanCode) {
  WriteFile("max6.col", "1");
  WriteFile("6col.1", kDraw);
  terminal.PressExtended(kScanRight);
  Run([this] { DeleteAllDraws(state, Game645); });
  EXPECT_EQ(terminal.KeysLeft(), 1u);
  uint8_t next = 0;
  Run([&] { next = ReadKey(); });
  EXPECT_EQ(next, kScanRight);
  EXPECT_EQ(ReadFile("max6.col"), "1");
}

TEST_F(DeleteAllDrawsTest, WithNoTrustedCountTheCounterIsStillRewrittenAndNoDrawFileGoes) {
  for (const char* counter : {"0", "", "abc", "-4", "99999"}) {
    WriteFile("max6.col", counter);
    WriteFile("6col.1", kDraw);
    terminal.Press('d');
    Run([this] { DeleteAllDraws(state, Game645); });
    EXPECT_EQ(ReadFile("max6.col"), "0\r\n") << '"' << counter << '"';
    EXPECT_EQ(ReadFile("6col.1"), kDraw) << '"' << counter << '"';
  }
}

TEST_F(DeleteAllDrawsTest, ACounterThatCannotBeRewrittenKeepsEveryDrawFile) {
  WriteFile("max6.col", "3");
  for (int n = 1; n <= 3; ++n) WriteFile(DrawName(Game645, n), kDraw);
  // The counter is replaced through a temporary file; taking its name makes
  // the replacement fail, as a stop before it would.
  std::filesystem::create_directory(".max6.col.new");
  terminal.Press('D');
  terminal.recordScreens = true;
  terminal.Press(' ');  // the failure is shown until a key
  Run([this] { DeleteAllDraws(state, Game645); });
  ASSERT_EQ(terminal.screensAtKeyReads.size(), 2u);
  EXPECT_EQ(RowText(terminal.screensAtKeyReads[1], 11, 16, 35), "Greska pri upisu datoteke max6.col:");
  EXPECT_EQ(ReadFile("max6.col"), "3");
  for (int n = 1; n <= 3; ++n) EXPECT_TRUE(FileExists(DrawName(Game645, n))) << n;
}

}  // namespace
