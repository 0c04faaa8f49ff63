#include <cctype>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/MenuCommands.h"
#include "console/Keys.h"
#include "draws/DrawFiles.h"
#include "support/TizoTest.h"

namespace {

using Draw = std::vector<int>;
// A draw and how many times in a row it is stored.
using StoreRun = std::pair<Draw, int>;

enum class Statistic { Span, Gaps };

struct Shown {
  int count;
  int percentage;
};

const std::string kPrompt = "Pritisnite bilo koju tipku za nastavak...";

int PageCount(const GameRules& rules) { return (&rules == &Game645) ? 5 : 4; }

std::string DrawText(const Draw& draw) {
  std::string text;
  for (int number : draw) text += std::to_string(number) + "\r\n";
  return text;
}

void WriteStore(const GameRules& rules, const std::vector<StoreRun>& runs) {
  int n = 0;
  for (const auto& [draw, times] : runs) {
    const std::string text = DrawText(draw);
    for (int k = 0; k < times; ++k) TizoTest::WriteFile(DrawFileName(rules, static_cast<int16_t>(++n)), text);
  }
  TizoTest::WriteFile(rules.CounterFileName, std::to_string(n));
}

void RunStatistic(ProgramState& state, Statistic which, const GameRules& rules) {
  if (which == Statistic::Span) {
    RunSpanStatistic(state, rules);
  } else {
    RunMutualGaps(state, rules);
  }
}

std::string Title(Statistic which, const GameRules& rules) {
  if (which == Statistic::Gaps) return "Medusobne razlike";
  return (&rules == &Game645) ? "Razlike 6-1" : "Razlike 7-1";
}

std::string TrimmedRow(const ScreenBuffer& screen, int row, int column, int length) {
  std::string text = TizoTest::RowText(screen, row, column, length);
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

std::string TableLine(int value, int count, int percentage) {
  return std::to_string(value) + " brojeva: " + std::to_string(count) + " puta - " + std::to_string(percentage) + "%";
}

class DifferenceStatisticTest : public TizoTest {
 protected:
  void SetUp() override {
    TizoTest::SetUp();
    terminal.recordScreens = true;
  }

  // Runs the statistic through all its pages, one key each.
  void RunAllPages(Statistic which, const GameRules& rules) {
    terminal.screensAtKeyReads.clear();
    terminal.Type(std::string(static_cast<size_t>(PageCount(rules)), ' '));
    EXPECT_EQ(Run([&] { RunStatistic(state, which, rules); }), std::nullopt);
    EXPECT_EQ(terminal.KeysLeft(), 0u);
  }

  // Every table line shown on the pages, by the value it starts with.
  std::map<int, std::string> ListedLines() const {
    std::map<int, std::string> lines;
    for (const ScreenBuffer& page : terminal.screensAtKeyReads) {
      for (int row = 6; row <= 15; ++row) {
        std::string text = TrimmedRow(page, row, 14, 56);
        if (!text.empty() && std::isdigit(static_cast<unsigned char>(text[0]))) lines[std::stoi(text)] = text;
      }
    }
    return lines;
  }

  void ExpectTable(const GameRules& rules, const std::map<int, Shown>& shown) const {
    std::map<int, std::string> lines = ListedLines();
    EXPECT_EQ(lines.size(), static_cast<size_t>(rules.HighestNumber - 1));
    for (int value = 1; value < rules.HighestNumber; ++value) {
      auto it = shown.find(value);
      Shown expected = it == shown.end() ? Shown{0, 0} : it->second;
      EXPECT_EQ(lines[value], TableLine(value, expected.count, expected.percentage));
    }
  }

  // No page scrolled or lost its frame.
  void ExpectFramesIntact() const {
    for (const ScreenBuffer& page : terminal.screensAtKeyReads) {
      EXPECT_EQ(At(page, 10, 5).ch, 201);
      EXPECT_EQ(At(page, 70, 18).ch, 188);
      EXPECT_EQ(RowText(page, 17, 12, 41), kPrompt);
    }
  }
};

const Draw kSampleDraw645{3, 7, 12, 20, 33, 41};

TEST_F(DifferenceStatisticTest, CountsAndPercentagesOfEveryValue) {
  struct Case {
    const char* name;
    Statistic which;
    const GameRules* rules;
    std::vector<StoreRun> store;
    std::map<int, Shown> shown;  // every other value shows 0 and 0
  };
  const Case cases[] = {
      {"one span", Statistic::Span, &Game645, {{kSampleDraw645, 1}}, {{38, {1, 100}}}},
      {"remainder dropped",
       Statistic::Span,
       &Game645,
       {{{1, 2, 3, 4, 5, 31}, 1}, {{1, 2, 3, 4, 5, 41}, 1}, {{2, 3, 4, 5, 6, 44}, 1}},
       {{30, {1, 33}}, {40, {1, 33}}, {42, {1, 33}}}},
      {"7/39 span", Statistic::Span, &Game739, {{{2, 9, 14, 21, 30, 35, 39}, 2}}, {{37, {2, 100}}}},
      {"gap twice in one draw",
       Statistic::Gaps,
       &Game645,
       {{kSampleDraw645, 1}},
       {{4, {1, 100}}, {5, {1, 100}}, {8, {2, 200}}, {13, {1, 100}}}},
      {"five gaps of 1", Statistic::Gaps, &Game739, {{{1, 2, 3, 4, 5, 6, 39}, 1}}, {{1, {5, 500}}, {33, {1, 100}}}},
      // Past what a signed 8-bit cell and 16-bit c x 100 can hold.
      {"128 draws share a span", Statistic::Span, &Game645, {{{1, 2, 3, 4, 5, 40}, 128}}, {{39, {128, 100}}}},
      {"400 draws share a span", Statistic::Span, &Game645, {{{1, 2, 3, 4, 5, 40}, 400}}, {{39, {400, 100}}}},
      {"2000 gaps of 1",
       Statistic::Gaps,
       &Game739,
       {{{1, 2, 3, 4, 5, 6, 39}, 400}},
       {{1, {2000, 500}}, {33, {400, 100}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteStore(*c.rules, c.store);
    RunAllPages(c.which, *c.rules);
    ExpectTable(*c.rules, c.shown);
  }
}

// The largest store: a cell holds 32767 x 5, and the loop over the draws
// ends although its last number is the largest 16-bit one.
TEST_F(DifferenceStatisticTest, FullStoreCountsEveryDraw) {
  WriteStore(Game739, {{{1, 2, 3, 4, 5, 6, 39}, kMostDraws}});
  RunAllPages(Statistic::Gaps, Game739);
  ExpectTable(Game739, {{1, {5 * kMostDraws, 500}}, {33, {kMostDraws, 100}}});
  EXPECT_EQ(RowText(terminal.screensAtKeyReads[0], 6, 12, 26), "Dosada uneseno: 32767 kola");
}

TEST_F(DifferenceStatisticTest, PagesHoldNineValuesThenTen) {
  struct Page {
    int firstValue;
    int lastValue;
    int firstRow;
  };
  const std::vector<Page> pages645{{1, 9, 7}, {10, 19, 6}, {20, 29, 6}, {30, 39, 6}, {40, 44, 6}};
  const std::vector<Page> pages739{{1, 9, 7}, {10, 19, 6}, {20, 29, 6}, {30, 38, 6}};
  for (Statistic which : {Statistic::Span, Statistic::Gaps}) {
    for (const GameRules* rules : {&Game645, &Game739}) {
      const std::string title = Title(which, *rules);
      SCOPED_TRACE(title + ((rules == &Game645) ? " 6/45" : " 7/39"));
      WriteStore(*rules, {{{1, 2, 3, 4, 5, 6, 7}, 1}});
      RunAllPages(which, *rules);
      ExpectFramesIntact();
      const std::vector<Page>& expected = (rules == &Game645) ? pages645 : pages739;
      ASSERT_EQ(terminal.screensAtKeyReads.size(), expected.size());
      for (size_t k = 0; k < expected.size(); ++k) {
        SCOPED_TRACE("page " + std::to_string(k + 1));
        const ScreenBuffer& page = terminal.screensAtKeyReads[k];
        const Page& p = expected[k];
        EXPECT_NE(RowText(page, 5).find("\x10 " + title + " \x11"), std::string::npos);
        if (k == 0) {
          EXPECT_EQ(TrimmedRow(page, 6, 11, 59), " Dosada uneseno: 1 kola");
        }
        const int lastRow = p.firstRow + p.lastValue - p.firstValue;
        for (int row = p.firstRow; row <= 16; ++row) {
          const int value = p.firstValue + row - p.firstRow;
          const std::string text = TrimmedRow(page, row, 11, 59);
          if (row <= lastRow) {
            EXPECT_EQ(text.substr(0, text.find(" brojeva")), "   " + std::to_string(value)) << "row " << row;
          } else {
            EXPECT_EQ(text, "") << "row " << row;
          }
        }
        EXPECT_EQ(CellTextColour(At(page, 14, p.firstRow)), 15);
        EXPECT_EQ(CellBackground(At(page, 14, p.firstRow)), 1);
      }
    }
  }
}

TEST_F(DifferenceStatisticTest, ExtendedKeyAtAPromptAlsoPassesTheNextPage) {
  WriteStore(Game645, {{kSampleDraw645, 1}});
  terminal.PressExtended(kScanDown);
  terminal.Type("   ");
  EXPECT_EQ(Run([this] { RunSpanStatistic(state, Game645); }), std::nullopt);
  EXPECT_EQ(terminal.KeysLeft(), 0u);
  // The scan code answers page 2; the next page waited on is page 3.
  ASSERT_EQ(terminal.screensAtKeyReads.size(), 5u);
  EXPECT_EQ(TrimmedRow(terminal.screensAtKeyReads[2], 6, 14, 56), TableLine(20, 0, 0));
}

TEST_F(DifferenceStatisticTest, NoDrawsShowsTheCountLineAndOnePrompt) {
  struct Counter {
    const char* name;
    const char* bytes;  // nullptr: no counter file
  };
  const Counter counters[] = {{"zero", "0\r\n"}, {"empty", ""}, {"not a number", "abc"}, {"missing", nullptr}};
  for (Statistic which : {Statistic::Span, Statistic::Gaps}) {
    for (const GameRules* rules : {&Game645, &Game739}) {
      for (const Counter& counter : counters) {
        SCOPED_TRACE(Title(which, *rules) + " " + rules->CounterFileName + " " + counter.name);
        std::filesystem::remove(rules->CounterFileName);
        if (counter.bytes != nullptr) WriteFile(rules->CounterFileName, counter.bytes);
        WriteFile(DrawFileName(*rules, 1), DrawText({1, 2, 3, 4, 5, 6, 7}));
        terminal.screensAtKeyReads.clear();
        terminal.Type("x");
        EXPECT_EQ(Run([&] { RunStatistic(state, which, *rules); }), std::nullopt);
        ASSERT_EQ(terminal.screensAtKeyReads.size(), 1u);
        const ScreenBuffer& page = terminal.screensAtKeyReads[0];
        EXPECT_NE(RowText(page, 5).find("\x10 " + Title(which, *rules) + " \x11"), std::string::npos);
        EXPECT_EQ(TrimmedRow(page, 6, 11, 59), " Dosada uneseno: 0 kola");
        for (int row = 7; row <= 16; ++row) EXPECT_EQ(TrimmedRow(page, row, 11, 59), "") << "row " << row;
        EXPECT_EQ(TrimmedRow(page, 17, 11, 59), " " + kPrompt);
      }
    }
  }
}

// A damaged draw file is read within its table: a span or gap outside 1 to
// H is left out, whatever the file holds.
TEST_F(DifferenceStatisticTest, DamagedDrawFilesCountOnlyDifferencesInRange) {
  struct Case {
    const char* name;
    std::string bytes;  // "-": no file
    std::map<int, Shown> spans;
    std::map<int, Shown> gaps;
  };
  const Case cases[] = {
      {"fewer lines", "3\r\n7\r\n", {}, {{4, {1, 100}}}},
      {"text", "a\r\nb\r\nc\r\nd\r\ne\r\nf\r\n", {}, {}},
      {"above the highest", "1\r\n2\r\n3\r\n4\r\n5\r\n99\r\n", {}, {{1, {4, 400}}}},
      // 0, 7, 0, 20, 33, 41: the span 41 and four of the gaps lie in range.
      {"zero and a sign",
       "0\r\n7\r\n-3\r\n20\r\n33\r\n41\r\n",
       {{41, {1, 100}}},
       {{7, {1, 100}}, {20, {1, 100}}, {13, {1, 100}}, {8, {1, 100}}}},
      {"past 16 bits",
       "3\r\n7\r\n12\r\n20\r\n33\r\n99999\r\n",
       {},
       {{4, {1, 100}}, {5, {1, 100}}, {8, {1, 100}}, {13, {1, 100}}}},
      {"descending", "41\r\n33\r\n20\r\n12\r\n7\r\n3\r\n", {}, {}},
      {"repeated", "7\r\n7\r\n7\r\n7\r\n7\r\n7\r\n", {}, {}},
      {"long line",
       std::string("3").append(100000, ' ') + "\r\n7\r\n12\r\n20\r\n33\r\n41\r\n",
       {{38, {1, 100}}},
       {{4, {1, 100}}, {5, {1, 100}}, {8, {2, 200}}, {13, {1, 100}}}},
      {"one long number", std::string(100000, '9'), {}, {}},
      {"empty", "", {}, {}},
      {"missing", "-", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(DrawFileName(Game645, 1));
    if (c.bytes != "-") WriteFile(DrawFileName(Game645, 1), c.bytes);
    WriteFile(Game645.CounterFileName, "1");
    RunAllPages(Statistic::Span, Game645);
    ExpectFramesIntact();
    ExpectTable(Game645, c.spans);
    RunAllPages(Statistic::Gaps, Game645);
    ExpectFramesIntact();
    ExpectTable(Game645, c.gaps);
  }
}

}  // namespace
