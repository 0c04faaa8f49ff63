#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "terminal/Colours.h"
#include "terminal/ScreenWriter.h"

namespace {

// A 16-colour terminal like xterm's, strings written out by hand.
TerminalCapabilities Xterm() {
  TerminalCapabilities caps;
  caps.clear = "\x1b[H\x1b[2J";
  caps.resetAttributes = "\x1b(B\x1b[m";
  caps.bold = "\x1b[1m";
  caps.dim = "\x1b[2m";
  caps.blink = "\x1b[5m";
  caps.reverse = "\x1b[7m";
  caps.hideCursor = "\x1b[?25l";
  caps.showCursor = "\x1b[?25h";
  caps.carriageReturn.assign(1, '\r');
  caps.cursorAddress = "\x1b[%i%p1%d;%p2%dH";
  caps.columnAddress = "\x1b[%i%p1%dG";
  caps.forward = "\x1b[%p1%dC";
  caps.setForeground = "\x1b[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m";
  caps.setBackground = "\x1b[%?%p1%{8}%<%t4%p1%d%e%p1%{16}%<%t10%p1%{8}%-%d%e48;5;%p1%d%;m";
  caps.colours = 256;
  caps.pairs = 65536;
  return caps;
}

ScreenBuffer Blank(uint8_t attr) {
  ScreenBuffer screen;
  for (auto& row : screen.cells) {
    for (Cell& cell : row) cell = Cell{' ', attr};
  }
  screen.cursorVisible = false;
  return screen;
}

std::string Update(ScreenWriter& writer, const ScreenBuffer& screen) {
  std::string out;
  writer.Update(screen, out);
  return out;
}

TEST(ScreenWriterTest, OnlyChangedCellsGoOutWithTheirColoursInOneSequence) {
  TerminalCapabilities caps = Xterm();
  caps.backColourErase = true;
  ScreenWriter writer(caps, false);  // lines in ASCII look-alikes
  ScreenBuffer screen = Blank(0x07);
  writer.TakeSequence();
  // The first update clears in the blanks' colours and writes nothing else.
  EXPECT_EQ(Update(writer, screen), "\x1b[?25l\x1b[37;40m\x1b[H\x1b[2J");
  EXPECT_EQ(Update(writer, screen), "");

  screen.cells[2][4] = Cell{'A', 0x21};  // blue on green
  screen.cells[2][5] = Cell{'B', 0x21};
  screen.cells[2][9] = Cell{'C', 0x21};   // three unchanged cells between
  screen.cells[3][0] = Cell{0xDA, 0x2E};  // yellow: bright text, one change
  EXPECT_EQ(Update(writer, screen), "\x1b[3;5H\x1b[34;42mAB\x1b[3CC\x1b[4;1H\x1b[93m+");
}

TEST(ScreenWriterTest, AShortRunOfUnchangedCellsInTheSamePenIsWrittenOver) {
  ScreenWriter writer(Xterm(), true);
  ScreenBuffer screen = Blank(0x07);
  writer.TakeSequence();
  Update(writer, screen);
  screen.cells[0][0] = Cell{'x', 0x07};
  screen.cells[0][2] = Cell{'y', 0x07};
  EXPECT_EQ(Update(writer, screen), "\x1b[1;1Hx y");
}

TEST(ScreenWriterTest, ARepaintAfterForgetWritesTheWholeScreen) {
  ScreenWriter writer(Xterm(), true);  // no bce: a clear leaves default colours
  ScreenBuffer screen = Blank(0x07);
  writer.TakeSequence();
  Update(writer, screen);
  writer.Forget();
  std::string out = Update(writer, screen);
  EXPECT_EQ(out.substr(0, 17), "\x1b[?25l\x1b[0m\x1b[H\x1b[2J");
  EXPECT_EQ(std::count(out.begin(), out.end(), ' '), kScreenRows * kScreenColumns);
}

TEST(ScreenWriterTest, TheCursorIsPlacedLastAndShownOnce) {
  ScreenWriter writer(Xterm(), true);
  ScreenBuffer screen = Blank(0x07);
  writer.TakeSequence();
  Update(writer, screen);
  screen.cursorVisible = true;
  screen.cursorRow = 10;
  screen.cursorColumn = 20;
  EXPECT_EQ(Update(writer, screen), "\x1b[10;20H\x1b[?25h");
  EXPECT_EQ(Update(writer, screen), "");
  EXPECT_EQ(writer.LeaveSequence(), "\x1b(B\x1b[m");  // the cursor is already shown
}

TEST(ScreenWriterTest, PenChangesResetOnlyWhenAnAttributeGoesAway) {
  TerminalCapabilities caps = Xterm();
  Pen plain{7, 0};
  Pen bold{7, 0, true};
  Pen blueOnGreen{4, 2};
  EXPECT_EQ(PenChange(nullptr, plain, caps), "\x1b[0;37;40m");
  EXPECT_EQ(PenChange(&plain, bold, caps), "\x1b[1m");
  EXPECT_EQ(PenChange(&bold, blueOnGreen, caps), "\x1b[0;34;42m");
  EXPECT_EQ(PenChange(&blueOnGreen, Pen{}, caps), "\x1b[0m");
}

TEST(ScreenWriterTest, CellsLookTheSameInEveryColourMode) {
  struct LookCase {
    const char* name;
    Cell cell;
    ColourMode mode;
    Look look;
  };
  const LookCase cases[] = {
      {"16 colours: yellow on blue", {'a', 0x1E}, ColourMode::Sixteen, {'a', {11, 4}}},
      {"8 colours: bright as bold", {'a', 0x1E}, ColourMode::Eight, {'a', {3, 4, true}}},
      {"black on black is a blank", {'a', 0x00}, ColourMode::Sixteen, {' ', {7, 0}}},
      {"8 colours: dark grey on black is dim", {'a', 0x08}, ColourMode::Eight, {'a', {7, 0, false, true}}},
      {"16 colours: dark grey stays", {'a', 0x08}, ColourMode::Sixteen, {'a', {8, 0}}},
      {"blinking", {'a', 0x9E}, ColourMode::Sixteen, {'a', {11, 4, false, false, true}}},
      {"no colours: light background is reverse",
       {'a', 0x70},
       ColourMode::None,
       {'a', {-1, -1, false, false, false, true}}},
      {"no colours: bright text is bold", {'a', 0x1F}, ColourMode::None, {'a', {-1, -1, true}}},
      // The menu highlight must differ from the reversed menu around it.
      {"no colours: the highlight is plain", {'a', 0x21}, ColourMode::None, {'a', {-1, -1}}},
  };
  for (const LookCase& c : cases) EXPECT_EQ(CellLook(c.cell, c.mode), c.look) << c.name;
}

}  // namespace
