#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/MenuCommands.h"
#include "console/Keys.h"
#include "support/TizoTest.h"

namespace {

using ListDrawsTest = TizoTest;

const std::string kPrompt = "Pritisnite bilo koju tipku za nastavak...";
const std::string kBlankInterior(59, ' ');  // columns 11 to 69

std::string ScreenText(const ScreenBuffer& screen, int row, int column, int length) {
  std::string text;
  for (int c = column; c < column + length; ++c) text.push_back(static_cast<char>(screen.cells[row - 1][c - 1].ch));
  return text;
}

// Keeps the screen as it stood at every key read: one per page.
void RecordPages(TestTerminal& terminal, std::vector<ScreenBuffer>& pages) {
  terminal.beforeNextKey = [&terminal, &pages] {
    pages.push_back(ConsoleScreen());
    RecordPages(terminal, pages);
  };
}

std::string Padded(std::string text) { return text + std::string(59 - text.size(), ' '); }

void WriteDraws(const std::string& prefix, int count) {
  for (int n = 1; n <= count; ++n) {
    std::ofstream(prefix + std::to_string(n), std::ios::binary) << "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n";
  }
}

TEST_F(ListDrawsTest, ShowsEachDrawRightAlignedUnderTheCountLine) {
  struct Case {
    const GameRules* rules;
    const char* draw;
    const char* line;  // row 7 from column 11
  };
  const Case cases[] = {
      {&Game645, "3\r\n12\r\n17\r\n25\r\n33\r\n41\r\n", "  6col.1:   3 12 17 25 33 41"},
      {&Game739, "2\r\n9\r\n14\r\n21\r\n30\r\n35\r\n39\r\n", "  7col.1:   2  9 14 21 30 35 39"},
  };
  for (const Case& c : cases) {
    WriteFile(c.rules->CounterFileName, "1");
    WriteFile(c.rules->DrawFilePrefix + std::string("1"), c.draw);
    std::vector<ScreenBuffer> pages;
    RecordPages(terminal, pages);
    terminal.Type("x");

    EXPECT_EQ(Run([&] { ListDraws(state, *c.rules); }), std::nullopt);

    ASSERT_EQ(pages.size(), 1u);
    const ScreenBuffer& page = pages[0];
    EXPECT_EQ(ScreenText(page, 5, 34, 14), "\x10 Lista kola \x11");
    EXPECT_EQ(ScreenText(page, 6, 11, 59), Padded(" Dosada uneseno: 1 kola"));
    EXPECT_EQ(ScreenText(page, 7, 11, 59), Padded(c.line));
    EXPECT_EQ(ScreenText(page, 8, 11, 59), kBlankInterior);
    EXPECT_EQ(ScreenText(page, 17, 11, 59), Padded(" " + kPrompt));
    EXPECT_EQ(page.cursorColumn, 1);
    EXPECT_EQ(page.cursorRow, 18);
    EXPECT_EQ(page.cells[6][12].attr, 0x1F) << "white on blue";
  }
}

// The draw expected on a row of a page, or 0 for an empty row.
int DrawOnRow(int page, int row) { return page == 0 ? (row >= 7 ? row - 6 : 0) : 10 * page + row - 6; }

TEST_F(ListDrawsTest, PagesHoldNineDrawsFirstAndTenAfter) {
  for (int count : {0, 1, 9, 10, 19, 20, 29}) {
    WriteFile("max6.col", std::to_string(count) + "\r\n");
    WriteDraws("6col.", count);
    std::vector<ScreenBuffer> pages;
    RecordPages(terminal, pages);
    const size_t expectedPages = count < 9 ? 1 : 2 + static_cast<size_t>(count - 9) / 10;
    for (size_t p = 0; p < expectedPages; ++p) terminal.Type("x");

    Run([this] { ListDraws(state, Game645); });

    ASSERT_EQ(pages.size(), expectedPages) << count;
    for (size_t p = 0; p < pages.size(); ++p) {
      const std::string label = std::to_string(count) + " draws, page " + std::to_string(p + 1);
      const int page = static_cast<int>(p);
      if (page == 0) {
        EXPECT_EQ(ScreenText(pages[p], 6, 11, 59), Padded(" Dosada uneseno: " + std::to_string(count) + " kola"));
      }
      for (int row = page == 0 ? 7 : 6; row <= 15; ++row) {
        const int n = DrawOnRow(page, row);
        const std::string expected = n <= count ? Padded("  6col." + std::to_string(n) + ":   1  2  3  4  5  6")
                                                : kBlankInterior;
        EXPECT_EQ(ScreenText(pages[p], row, 11, 59), expected) << label << " row " << row;
      }
      EXPECT_EQ(ScreenText(pages[p], 17, 12, 41), kPrompt) << label;
    }
  }
}

TEST_F(ListDrawsTest, AnExtendedKeyAtAPagePromptAlsoPassesTheNextPage) {
  WriteFile("max6.col", "25");
  WriteDraws("6col.", 25);
  std::vector<ScreenBuffer> pages;
  RecordPages(terminal, pages);
  terminal.PressExtended(kScanDown);  // its 0 passes page 1, its scan code page 2
  terminal.Type("x");

  EXPECT_EQ(Run([this] { ListDraws(state, Game645); }), std::nullopt);

  ASSERT_EQ(pages.size(), 3u);
  EXPECT_EQ(ScreenText(pages[1], 6, 11, 10), "  6col.10:");
  EXPECT_EQ(ScreenText(pages[2], 6, 11, 10), "  6col.20:");
  EXPECT_EQ(terminal.KeysLeft(), 0u);
}

TEST_F(ListDrawsTest, ADamagedDrawFileStaysOnItsRowInsideTheWindow) {
  struct Case {
    std::string bytes;
    std::string shown;  // from column 11, cut at column 69
  };
  const std::string longLine(300, 'x');
  std::string manyLines;
  for (int i = 0; i < 5000; ++i) manyLines += "7\r\n";
  std::string repeatedSeven;
  for (int i = 0; i < 17; ++i) repeatedSeven += "  7";
  const Case cases[] = {
      {"12\r\n3\r\n", "  6col.1:  12  3"},
      {"", "  6col.2:    "},
      {"abc\r\n123456\r\n", "  6col.3:  abc 123456"},
      {longLine, "  6col.4:  " + std::string(48, 'x')},
      {manyLines, ("  6col.5: " + repeatedSeven).substr(0, 59)},
      {"\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b1\a\r\n", "  6col.6:  ???????????????1?"},
      {"5\r\n\x1a"
       "6\r\n",
       "  6col.7:   5"},
      {"1\n2\n", "  6col.8:   1  2"},
  };
  const int count = static_cast<int>(std::size(cases)) + 1;  // the last draw file is missing
  WriteFile("max6.col", std::to_string(count));
  for (size_t i = 0; i < std::size(cases); ++i) WriteFile("6col." + std::to_string(i + 1), cases[i].bytes);
  std::vector<ScreenBuffer> pages;
  RecordPages(terminal, pages);
  terminal.Type("xx");

  EXPECT_EQ(Run([this] { ListDraws(state, Game645); }), std::nullopt);

  ASSERT_EQ(pages.size(), 2u);
  const ScreenBuffer& page = pages[0];
  for (size_t i = 0; i < std::size(cases); ++i) {
    const int row = static_cast<int>(i) + 7;
    EXPECT_EQ(ScreenText(page, row, 1, 80),
              std::string(9, ' ') + "\xBA" + Padded(cases[i].shown) + "\xBA\xDB" + std::string(9, ' '))
        << "draw " << i + 1;
  }
  EXPECT_EQ(ScreenText(page, 15, 11, 59), Padded("  6col.9:    ")) << "a missing file lists as an empty one";
  EXPECT_EQ(ScreenText(page, 4, 1, 80), std::string(80, ' ')) << "nothing scrolled";
  EXPECT_EQ(ScreenText(page, 5, 10, 1), "\xC9");
}

TEST_F(ListDrawsTest, ACounterThatIsNotACountListsNoDraws) {
  for (const char* counter : {"abc", "-3", "40000", "7x", static_cast<const char*>(nullptr)}) {
    std::filesystem::remove("max6.col");
    if (counter != nullptr) WriteFile("max6.col", counter);
    WriteDraws("6col.", 7);
    terminal.Type("x");

    EXPECT_EQ(Run([this] { ListDraws(state, Game645); }), std::nullopt);

    const std::string label = counter != nullptr ? counter : "missing";
    EXPECT_EQ(RowText(6, 11, 59), Padded(" Dosada uneseno: 0 kola")) << label;
    EXPECT_EQ(RowText(7, 11, 59), kBlankInterior) << label;
    EXPECT_EQ(RowText(17, 12, 41), kPrompt) << label;
  }
}

}  // namespace
