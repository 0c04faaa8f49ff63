#include "console/Window.h"
#include "support/TizoTest.h"

namespace {

using WindowTest = TizoTest;

struct TitleCase {
  int left;
  int width;
  std::string title;
  int firstColumn;  // 0 when no title is drawn
};

TEST_F(WindowTest, TitlesAreCentredOrLeftOutWhole) {
  const TitleCase cases[] = {
      {5, 70, "Pomoc", 36},
      {20, 40, "Informacije", 33},
      {21, 39, "Korisnik", 35},
      {10, 20, std::string(15, 'x'), 11},  // width - 5 characters: drawn
      {10, 20, std::string(16, 'x'), 0},   // width - 4: left out
      {10, 20, "", 0},
      {10, 4, "a", 0},  // below width 5 no title fits
  };
  for (const TitleCase& c : cases) {
    ClearScreen();
    DrawWindow(static_cast<uint8_t>(c.left), 3, static_cast<uint8_t>(c.width), 4, 14, 1, c.title);
    std::string top = RowText(3, c.left + 1, c.width - 1);
    if (c.firstColumn == 0) {
      EXPECT_EQ(top, std::string(static_cast<size_t>(c.width - 1), '\xCD')) << c.title;
      continue;
    }
    std::string expected = "\x10 " + c.title + " \x11";
    EXPECT_EQ(RowText(3, c.firstColumn, static_cast<int>(expected.size())), expected) << c.title;
    if (c.firstColumn - 1 > c.left) {
      EXPECT_EQ(CharAt(c.firstColumn - 1, 3), 0xCD) << c.title;
    }
  }
}

TEST_F(WindowTest, FrameShadowAndColoursOfTheStandardStyle) {
  SetCursorShape(kCursorHiddenShape);
  DrawWindow(21, 15, 39, 2, 14, 9, "Korisnik");
  EXPECT_EQ(CharAt(21, 15), 201);
  EXPECT_EQ(CharAt(60, 15), 187);
  EXPECT_EQ(CharAt(21, 17), 200);
  EXPECT_EQ(CharAt(60, 17), 188);
  EXPECT_EQ(CharAt(21, 16), 186);
  EXPECT_EQ(CharAt(60, 16), 186);
  EXPECT_EQ(RowText(16, 22, 38), std::string(38, ' '));
  EXPECT_EQ(At(30, 15).attr, 0x1E);  // frame: yellow on blue (9 shows as 1)
  EXPECT_EQ(CharAt(61, 15), 220);    // right of the top-right corner
  for (int row = 16; row <= 17; ++row) EXPECT_EQ(CharAt(61, row), 219);
  for (int column = 22; column <= 61; ++column) EXPECT_EQ(CharAt(column, 18), 223) << column;
  EXPECT_EQ(CharAt(21, 18), ' ');
  EXPECT_EQ(At(61, 18).attr, 0x00);     // fully black
  EXPECT_EQ(CurrentAttribute(), 0x1F);  // white on the window's background
  EXPECT_EQ(CursorShape(), kCursorShownShape);
}

TEST_F(WindowTest, ModeTwoShadowKeepsWhatLiesUnderneathInGreyOnBlack) {
  SetTextColour(0);
  SetBackground(7);
  for (int row = 1; row <= 10; ++row) WriteAt(1, static_cast<uint8_t>(row), std::string(30, 'm'));
  WindowStyle.ShadowMode = 2;
  DrawWindow(2, 2, 10, 4, 14, 1, "");
  for (int row = 3; row <= 7; ++row) {
    for (int column : {13, 14}) {
      EXPECT_EQ(CharAt(column, row), 'm');
      EXPECT_EQ(At(column, row).attr, 0x07);
    }
  }
  for (int column = 4; column <= 14; ++column) EXPECT_EQ(At(column, 7).attr, 0x07);
  EXPECT_EQ(At(3, 7).attr, 0x70);  // not shadowed
  EXPECT_EQ(CharAt(13, 2), 'm');   // no half block in mode 2
}

TEST_F(WindowTest, ModeZeroShadowIsAGreyLineDirectlyUnderTheFrame) {
  WindowStyle.ShadowMode = 0;
  DrawWindow(2, 2, 10, 4, 14, 1, "");
  for (int column = 2; column <= 12; ++column) {
    EXPECT_EQ(CharAt(column, 7), 223);
    EXPECT_EQ(At(column, 7).attr, 0x07);
  }
  EXPECT_EQ(CharAt(13, 3), ' ');
}

TEST_F(WindowTest, WithoutShadowTheColoursLeftDependOnTheMode) {
  WindowStyle.ShadowOn = 0;
  DrawWindow(2, 2, 10, 4, 14, 3, "");
  EXPECT_EQ(CurrentAttribute(), 0x30);  // mode 1: text 0
  EXPECT_EQ(CharAt(13, 3), ' ');
  WindowStyle.ShadowMode = 2;
  DrawWindow(2, 2, 10, 4, 14, 3, "");
  EXPECT_EQ(CurrentAttribute(), 0x37);
}

TEST_F(WindowTest, KeepCursorLeavesTheShapeAlone) {
  WindowStyle.KeepCursor = 1;
  SetCursorShape(kCursorHiddenShape);
  DrawWindow(2, 2, 10, 4, 14, 1, "");
  EXPECT_EQ(CursorShape(), kCursorHiddenShape);
}

TEST_F(WindowTest, ReadCellCharPlacesTheCursorAndReadsTheCell) {
  WriteAt(10, 4, "Q");
  EXPECT_EQ(ReadCellChar(10, 4), 'Q');
  EXPECT_EQ(ConsoleScreen().cursorColumn, 10);
  EXPECT_EQ(ConsoleScreen().cursorRow, 4);
}

}  // namespace
