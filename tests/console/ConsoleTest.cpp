#include "console/Console.h"
#include "support/TizoTest.h"

namespace {

using ConsoleTest = TizoTest;

TEST_F(ConsoleTest, WritingPastColumn80ContinuesOnTheNextRow) {
  PlaceCursor(79, 3);
  WriteText("abc");
  EXPECT_EQ(RowText(3, 79, 2), "ab");
  EXPECT_EQ(RowText(4, 1, 1), "c");
  EXPECT_EQ(ConsoleScreen().cursorColumn, 2);
  EXPECT_EQ(ConsoleScreen().cursorRow, 4);
}

TEST_F(ConsoleTest, WritingBelowRow25ScrollsInTheCurrentColours) {
  PlaceCursor(1, 1);
  WriteText("top");
  PlaceCursor(1, 2);
  WriteText("second");
  SetBackground(4);
  PlaceCursor(80, 25);
  WriteText("x");
  EXPECT_EQ(RowText(1, 1, 6), "second");
  EXPECT_EQ(RowText(24, 80, 1), "x");
  EXPECT_EQ(CellBackground(At(1, 25)), 4);
  EXPECT_EQ(ConsoleScreen().cursorRow, 25);
  EXPECT_EQ(ConsoleScreen().cursorColumn, 1);
}

TEST_F(ConsoleTest, ControlCharactersMoveTheCursorWithoutWriting) {
  PlaceCursor(1, 5);
  WriteText("ab\b\bX");
  EXPECT_EQ(RowText(5, 1, 2), "Xb");
  WriteText("\b\b\b");  // never past column 1
  EXPECT_EQ(ConsoleScreen().cursorColumn, 1);
  PlaceCursor(10, 5);
  WriteText("\r");
  EXPECT_EQ(ConsoleScreen().cursorColumn, 1);
  WriteText("\n");
  EXPECT_EQ(ConsoleScreen().cursorRow, 6);
  EXPECT_EQ(ConsoleScreen().cursorColumn, 1);
}

TEST_F(ConsoleTest, ColoursFollowThePcRules) {
  SetTextColour(18);  // 16 or more blinks and shows the low four bits
  SetBackground(9);   // only the low three bits count
  WriteText("z");
  Cell cell = At(1, 1);
  EXPECT_EQ(CellTextColour(cell), 2);
  EXPECT_EQ(CellBackground(cell), 1);
  EXPECT_TRUE(CellBlinks(cell));
  SetTextColour(14);
  EXPECT_FALSE(CellBlinks(Cell{' ', static_cast<uint8_t>(CurrentAttribute())}));
}

TEST_F(ConsoleTest, ClearScreenFillsInTheCurrentColoursAndHomesTheCursor) {
  SetTextColour(14);
  SetBackground(1);
  PlaceCursor(40, 12);
  ClearScreen();
  EXPECT_EQ(At(80, 25).attr, 0x1E);
  EXPECT_EQ(ConsoleScreen().cursorColumn, 1);
  EXPECT_EQ(ConsoleScreen().cursorRow, 1);
}

TEST_F(ConsoleTest, PlacingTheCursorOffTheScreenIsIgnored) {
  PlaceCursor(7, 8);
  for (auto [column, row] : {std::pair{0, 5}, {81, 5}, {5, 0}, {5, 26}}) PlaceCursor(column, row);
  EXPECT_EQ(ConsoleScreen().cursorColumn, 7);
  EXPECT_EQ(ConsoleScreen().cursorRow, 8);
}

TEST_F(ConsoleTest, NumbersArePaddedOnTheLeftToTheirField) {
  WriteNumber(42, 5);
  WriteNumber(-7);
  EXPECT_EQ(RowText(1, 1, 7), "   42-7");
}

TEST_F(ConsoleTest, CtrlBreakAtAKeyReadWritesCaretCAndEndsWith255) {
  PlaceCursor(1, 3);
  WriteText("before");
  terminal.PressBreak();
  std::optional<int> code = Run([] { ReadKey(); });
  EXPECT_EQ(code, 255);
  EXPECT_EQ(RowText(3, 1, 8), "before^C");
  EXPECT_EQ(ConsoleScreen().cursorRow, 4);
  EXPECT_EQ(ConsoleScreen().cursorColumn, 1);
}

TEST_F(ConsoleTest, APendingBreakEndsTheProgramAtTheNextWrite) {
  gBreakRequested = 1;
  std::optional<int> code = Run([] { WriteText("never shown"); });
  EXPECT_EQ(code, 255);
  EXPECT_EQ(RowText(1, 1, 2), "^C");
}

TEST_F(ConsoleTest, TheScreenIsShownBeforeEveryKeyReadAndWait) {
  terminal.Type("k");
  WriteText("A");
  ReadKey();
  EXPECT_EQ(terminal.presented.cells[0][0].ch, 'A');
  WriteText("B");
  WaitMilliseconds(5);
  EXPECT_EQ(terminal.presented.cells[0][1].ch, 'B');
}

TEST_F(ConsoleTest, ASilentToneIsSoundedWithoutWaiting) {
  SoundTone(200, 100);
  ASSERT_EQ(terminal.tones.size(), 1u);
  EXPECT_EQ(terminal.tones[0].hertz, 200);
  EXPECT_EQ(terminal.tones[0].lengthMilliseconds, 0);
  EXPECT_TRUE(terminal.waits.empty());
  EXPECT_EQ(terminal.NowMilliseconds(), 0);
}

}  // namespace
