#include <algorithm>
#include <string>
#include <vector>

#include "app/MenuCommands.h"
#include "console/Keys.h"
#include "draws/DrawFiles.h"
#include "support/TizoTest.h"

namespace {

using Draw = std::vector<int>;

void WriteStore(const GameRules& rules, const std::vector<std::string>& drawFiles) {
  for (size_t k = 0; k < drawFiles.size(); ++k) {
    TizoTest::WriteFile(DrawFileName(rules, static_cast<int16_t>(k + 1)), drawFiles[k]);
  }
  TizoTest::WriteFile(rules.CounterFileName, std::to_string(drawFiles.size()));
}

std::string DrawText(Draw draw) {
  std::sort(draw.begin(), draw.end());
  std::string text;
  for (int number : draw) text += std::to_string(number) + "\r\n";
  return text;
}

std::string TrimmedRow(const ScreenBuffer& screen, int row, int column, int length) {
  std::string text = TizoTest::RowText(screen, row, column, length);
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

class CombinationTestCommand : public TizoTest {
 protected:
  void SetUp() override {
    TizoTest::SetUp();
    terminal.recordScreens = true;
  }

  void TypeNumbers(const Draw& numbers) {
    for (int number : numbers) {
      terminal.Type(std::to_string(number));
      terminal.Press(kKeyEnter);
    }
  }

  // Runs the command through to its result window and leaves with Enter.
  void RunToResult(const GameRules& rules) {
    terminal.Press(kKeyEnter);
    EXPECT_EQ(Run([&] { RunCombinationTest(state, rules); }), std::nullopt);
    EXPECT_EQ(terminal.KeysLeft(), 0u);
  }

  const ScreenBuffer& ResultScreen() const { return terminal.screensAtKeyReads.back(); }

  // Rows 9 to 15 of the result window from column 21.
  std::vector<std::string> ResultLines() const {
    std::vector<std::string> lines;
    for (int row = 9; row <= 15; ++row) lines.push_back(TrimmedRow(ResultScreen(), row, 21, 39));
    return lines;
  }

  // The tally of the line for every number hit (row 13).
  std::string FullHitLine() const { return TrimmedRow(ResultScreen(), 13, 21, 39); }
};

TEST_F(CombinationTestCommand, TalliesDrawsByHits) {
  struct Case {
    const char* name;
    const GameRules* rules;
    std::vector<Draw> store;
    Draw typed;
    std::vector<std::string> lines;  // rows 9 to 15
  };
  const Case cases[] = {
      {"6/45 three and four hits",
       &Game645,
       {{1, 2, 3, 4, 5, 6}, {1, 2, 3, 40, 41, 42}, {10, 11, 12, 13, 14, 15}},
       {1, 2, 3, 4, 44, 45},
       {"Testirano 3 kola", "  Trica    : 1", "  Cetvrtica: 1", "  Petica   : 0", "  Sestica  : 0", "", "<ENTER>"}},
      {"6/45 order typed",
       &Game645,
       {{3, 12, 17, 25, 33, 41}, {3, 12, 17, 25, 33, 40}},
       {41, 3, 25, 12, 33, 17},
       {"Testirano 2 kola", "  Trica    : 0", "  Cetvrtica: 0", "  Petica   : 1", "  Sestica  : 1", "", "<ENTER>"}},
      {"7/39 three hits count nowhere",
       &Game739,
       {{1, 2, 3, 4, 5, 6, 7}, {1, 2, 3, 10, 11, 12, 13}, {1, 2, 3, 4, 20, 21, 22}},
       {7, 6, 5, 4, 3, 2, 1},
       {"Testirano 3 kola", "  Cetvrtica: 1", "  Petica   : 0", "  Sestica  : 0", "  Sedmica  : 1", "", "<ENTER>"}},
      {"no draws",
       &Game739,
       {},
       {1, 2, 3, 4, 5, 6, 7},
       {"Testirano 0 kola", "  Cetvrtica: 0", "  Petica   : 0", "  Sestica  : 0", "  Sedmica  : 0", "", "<ENTER>"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> files;
    for (const Draw& draw : c.store) files.push_back(DrawText(draw));
    WriteStore(*c.rules, files);
    TypeNumbers(c.typed);
    RunToResult(*c.rules);
    EXPECT_EQ(ResultLines(), c.lines);
    EXPECT_EQ(At(ResultScreen(), 20, 8).ch, 201);
    EXPECT_EQ(At(ResultScreen(), 60, 16).ch, 188);
    EXPECT_NE(RowText(ResultScreen(), 8).find("\x10 Rezultati \x11"), std::string::npos);
    EXPECT_EQ(CellBackground(At(ResultScreen(), 21, 9)), 1);
  }
}

TEST_F(CombinationTestCommand, InputWindowAsksFromRowSeven) {
  WriteFile(Game645.CounterFileName, "0\r\n");
  TypeNumbers({1, 2, 3, 4, 5, 6});
  RunToResult(Game645);
  const ScreenBuffer& first = terminal.screensAtKeyReads[0];
  EXPECT_NE(RowText(first, 5).find("\x10 Unos \x11"), std::string::npos);
  EXPECT_EQ(TrimmedRow(first, 6, 11, 59), "Unesite brojeve:");
  EXPECT_EQ(RowText(first, 7, 11, 11), "1. broj:   ");
  EXPECT_EQ(TrimmedRow(first, 8, 11, 59), "");
  EXPECT_EQ(first.cursorColumn, 20);
  EXPECT_EQ(first.cursorRow, 7);
  // The last position of 6/45 stands on row 12, its typed digit at column 20.
  const ScreenBuffer& last = terminal.screensAtKeyReads[terminal.screensAtKeyReads.size() - 2];
  EXPECT_EQ(TrimmedRow(last, 12, 11, 59), "6. broj: 6");
}

// Each case types its keys and Enter at position 1, then fills the other
// positions; the one stored draw holds what position 1 should have taken
// (1 for a rejected text), so the full-hit tally shows the value read.
TEST_F(CombinationTestCommand, FieldTextsTakenOrAskedAgain) {
  struct Case {
    const char* name;
    const GameRules* rules;
    std::vector<int> keys;  // -1: the Up arrow
    int value;              // 0: rejected
  };
  const Case cases[] = {
      {"digit", &Game645, {'7'}, 7},
      {"leading zero", &Game645, {'0', '7'}, 7},
      {"plus", &Game645, {'+', '7'}, 7},
      {"leading blank", &Game645, {' ', '7'}, 7},
      {"hexadecimal", &Game645, {'$', 'A'}, 10},
      {"highest", &Game645, {'4', '5'}, 45},
      {"third character ignored", &Game645, {'1', '2', '3'}, 12},
      {"backspace", &Game645, {'4', kKeyBackspace, '5'}, 5},
      {"esc clears", &Game645, {'9', kKeyEsc, '6'}, 6},
      {"trailing blank", &Game645, {'7', ' '}, 0},
      {"minus", &Game645, {'-', '7'}, 0},
      {"zero", &Game645, {'0'}, 0},
      {"empty", &Game645, {}, 0},
      {"above 45", &Game645, {'4', '6'}, 0},
      {"letter", &Game645, {'4', 'x'}, 0},
      {"arrow", &Game645, {-1}, 0},
      {"7/39 highest", &Game739, {'3', '9'}, 39},
      {"above 39", &Game739, {'4', '0'}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Draw rest = (c.rules == &Game645) ? Draw{40, 41, 42, 43, 44} : Draw{30, 31, 32, 33, 34, 35};
    Draw stored = rest;
    stored.push_back(c.value == 0 ? 1 : c.value);
    WriteStore(*c.rules, {DrawText(stored)});
    terminal.screensAtKeyReads.clear();
    for (int key : c.keys) {
      if (key < 0) {
        terminal.PressExtended(kScanUp);
      } else {
        terminal.Press(static_cast<uint8_t>(key));
      }
    }
    terminal.Press(kKeyEnter);
    const size_t nextRead = terminal.KeysLeft();
    if (c.value == 0) TypeNumbers({1});
    TypeNumbers(rest);
    RunToResult(*c.rules);

    const ScreenBuffer& after = terminal.screensAtKeyReads.at(nextRead);
    if (c.value == 0) {
      EXPECT_EQ(RowText(after, 7, 11, 11), "1. broj:   ");
      EXPECT_EQ(TrimmedRow(after, 8, 11, 59), "");
    } else {
      EXPECT_EQ(RowText(after, 8, 11, 11), "2. broj:   ");
    }
    EXPECT_EQ(FullHitLine(), (c.rules == &Game645) ? "  Sestica  : 1" : "  Sedmica  : 1");
  }
}

TEST_F(CombinationTestCommand, RepeatedNumberAsksThatPositionAgain) {
  WriteStore(Game645, {DrawText({5, 7, 8, 9, 10, 12})});
  TypeNumbers({12, 5, 12});
  const size_t nextRead = terminal.KeysLeft();
  TypeNumbers({7, 8, 9, 10});
  RunToResult(Game645);
  const ScreenBuffer& asked = terminal.screensAtKeyReads.at(nextRead);
  EXPECT_EQ(RowText(asked, 7, 11, 11), "1. broj: 12");
  EXPECT_EQ(RowText(asked, 8, 11, 11), "2. broj: 5 ");
  EXPECT_EQ(RowText(asked, 9, 11, 11), "3. broj:   ");
  EXPECT_EQ(asked.cursorRow, 9);
  EXPECT_EQ(FullHitLine(), "  Sestica  : 1");
}

TEST_F(CombinationTestCommand, OnlyEnterClosesTheResult) {
  WriteStore(Game645, {DrawText({1, 2, 3, 4, 5, 6})});
  TypeNumbers({1, 2, 3, 4, 5, 6});
  const size_t first = terminal.KeysLeft();  // the first read on the result window
  terminal.Type("x ");
  terminal.Press(kKeyEsc);
  terminal.PressExtended(kScanDown);
  terminal.Press(kKeyBackspace);
  RunToResult(Game645);
  const std::vector<ScreenBuffer>& reads = terminal.screensAtKeyReads;
  ASSERT_EQ(reads.size(), first + 7);  // x, blank, Esc, 0, 80, Backspace, Enter
  for (size_t k = first + 1; k < reads.size(); ++k) {
    for (int row = 8; row <= 16; ++row) EXPECT_EQ(RowText(reads[k], row), RowText(reads[first], row)) << k;
  }
  EXPECT_EQ(FullHitLine(), "  Sestica  : 1");
}

// A damaged draw file gives no hit for a value that is not a number of the
// game, and a number it repeats is hit once.
TEST_F(CombinationTestCommand, DamagedDrawFilesHitOnlyTheirValidNumbers) {
  struct Case {
    const char* name;
    std::string bytes;  // "-": no file
    int hitRow;         // 0: counted nowhere
  };
  const Case cases[] = {
      {"fewer lines", "3\r\n7\r\n12\r\n", 10},
      {"text and out of range", "3\r\nx\r\n12\r\n99\r\n33\r\n41\r\n", 11},
      {"descending", "41\r\n33\r\n20\r\n12\r\n7\r\n3\r\n", 13},
      {"repeated", "3\r\n3\r\n3\r\n3\r\n3\r\n3\r\n", 0},
      {"long line", "3" + std::string(100000, 'x') + "\r\n7\r\n12\r\n20\r\n33\r\n41\r\n", 12},
      {"missing", "-", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(DrawFileName(Game645, 1));
    if (c.bytes != "-") WriteFile(DrawFileName(Game645, 1), c.bytes);
    WriteFile(Game645.CounterFileName, "1");
    TypeNumbers({3, 7, 12, 20, 33, 41});
    RunToResult(Game645);
    for (int row = 10; row <= 13; ++row) {
      EXPECT_EQ(RowText(ResultScreen(), row, 34, 1), row == c.hitRow ? "1" : "0") << "row " << row;
    }
  }
}

}  // namespace
