// Draws a real screen of Tizo as an SVG picture for the README: the whole
// program runs on the test terminal over a store of a few 6/45 draws, the
// keys open the span statistic over the desktop, and the 80 x 25 cells of
// the screen it then waits on are drawn in the PC's sixteen colours.
//
//   tizo_screenshot OUTPUT.svg [DIRECTORY]
//
// DIRECTORY (made when missing) becomes the program's current directory and
// so shows on the disk line; without it the picture shows the default data
// directory, ~/.local/share/tizo, of a temporary home.

#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/Tizo.h"
#include "console/Console.h"
#include "console/Cp437.h"
#include "support/TestTerminal.h"

namespace {

constexpr int kCellWidth = 10;
constexpr int kCellHeight = 20;
constexpr int kFontSize = 16;
constexpr double kLineGap = 2.0;  // half the distance of a double line's strokes

constexpr std::array<const char*, 16> kPcColours = {"#000000", "#0000aa", "#00aa00", "#00aaaa", "#aa0000", "#aa00aa",
                                                    "#aa5500", "#aaaaaa", "#555555", "#5555ff", "#55ff55", "#55ffff",
                                                    "#ff5555", "#ff55ff", "#ffff55", "#ffffff"};

constexpr std::array<std::array<int, 6>, 12> kSampleDraws = {{{3, 7, 12, 20, 33, 41},
                                                              {1, 9, 14, 22, 30, 38},
                                                              {5, 11, 17, 26, 40, 44},
                                                              {2, 8, 19, 23, 31, 36},
                                                              {4, 13, 18, 27, 35, 42},
                                                              {6, 10, 15, 21, 29, 45},
                                                              {7, 16, 24, 28, 34, 39},
                                                              {1, 3, 11, 25, 32, 43},
                                                              {9, 12, 20, 30, 37, 41},
                                                              {2, 14, 18, 22, 26, 33},
                                                              {5, 8, 13, 19, 38, 44},
                                                              {10, 17, 23, 31, 36, 40}}};

// The arms of a box-drawing character: up, down, left, right; 1 a single
// line, 2 a double one. Code page 437 keeps them at 179 to 218.
struct BoxArms {
  int up, down, left, right;
};
constexpr BoxArms kBoxArms[] = {
    {1, 1, 0, 0}, {1, 1, 1, 0}, {1, 1, 2, 0}, {2, 2, 1, 0}, {0, 2, 1, 0}, {0, 1, 2, 0}, {2, 2, 2, 0}, {2, 2, 0, 0},
    {0, 2, 2, 0}, {2, 0, 2, 0}, {2, 0, 1, 0}, {1, 0, 2, 0}, {0, 1, 1, 0}, {1, 0, 0, 1}, {1, 0, 1, 1}, {0, 1, 1, 1},
    {1, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}, {1, 1, 0, 2}, {2, 2, 0, 1}, {2, 0, 0, 2}, {0, 2, 0, 2}, {2, 0, 2, 2},
    {0, 2, 2, 2}, {2, 2, 0, 2}, {0, 0, 2, 2}, {2, 2, 2, 2}, {1, 0, 2, 2}, {2, 0, 1, 1}, {0, 1, 2, 2}, {0, 2, 1, 1},
    {2, 0, 0, 1}, {1, 0, 0, 2}, {0, 1, 0, 2}, {0, 2, 0, 1}, {2, 2, 1, 1}, {1, 1, 2, 2}, {1, 0, 1, 0}, {0, 1, 0, 1}};
constexpr int kFirstBoxChar = 179;

bool IsBoxChar(uint8_t ch) { return ch >= kFirstBoxChar && ch < kFirstBoxChar + std::size(kBoxArms); }

std::string Colour(int pc) { return kPcColours[static_cast<size_t>(pc & 0x0F)]; }

void WriteSampleStore() {
  std::ofstream("tizo.ini", std::ios::binary) << "\r\noff\r\n\r\n";
  std::ofstream("max7.col", std::ios::binary) << "0\r\n";
  std::ofstream("max6.col", std::ios::binary) << kSampleDraws.size() << "\r\n";
  for (size_t n = 0; n < kSampleDraws.size(); ++n) {
    std::ofstream draw("6col." + std::to_string(n + 1), std::ios::binary);
    for (int number : kSampleDraws[n]) draw << number << "\r\n";
  }
}

// The screen the span statistic waits on: Right opens the 6/45 menu, Down
// goes to "Razmaci 6-1", Enter runs it, and three keys turn to its page of
// the spans 30 to 39, where the sample draws lie; the next key read ends the
// script.
ScreenBuffer ShotOfSpanStatistic() {
  TestTerminal terminal;
  OpenConsole(terminal);
  terminal.PressExtended(77);
  terminal.PressExtended(80);
  terminal.Press(13);
  terminal.Type("   ");
  ProgramState state;
  try {
    RunTizo(state);
  } catch (const KeyScriptExhausted&) {
    return terminal.presented;
  } catch (const ProgramEnded& ended) {
    std::fprintf(stderr, "tizo_screenshot: the program ended with %d before the statistic\n", ended.code);
  }
  std::exit(1);
}

bool ShowsText(const ScreenBuffer& screen, const std::string& text) {
  for (const auto& row : screen.cells) {
    std::string line;
    for (const Cell& cell : row) line.push_back(static_cast<char>(cell.ch));
    if (line.find(text) != std::string::npos) return true;
  }
  return false;
}

void AppendEscaped(std::string& out, char32_t glyph) {
  switch (glyph) {
    case U'&': out += "&amp;"; return;
    case U'<': out += "&lt;"; return;
    case U'>': out += "&gt;"; return;
    default: break;
  }
  if (glyph < 0x80) {
    out.push_back(static_cast<char>(glyph));
  } else if (glyph < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (glyph >> 6)));
    out.push_back(static_cast<char>(0x80 | (glyph & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (glyph >> 12)));
    out.push_back(static_cast<char>(0x80 | ((glyph >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (glyph & 0x3F)));
  }
}

// One rectangle for each run of cells with the same background.
void DrawBackgrounds(std::ostringstream& svg, const ScreenBuffer& screen) {
  for (int row = 0; row < kScreenRows; ++row) {
    int start = 0;
    for (int column = 1; column <= kScreenColumns; ++column) {
      int background = CellBackground(screen.cells[row][start]);
      if (column < kScreenColumns && CellBackground(screen.cells[row][column]) == background) continue;
      svg << "<rect x=\"" << start * kCellWidth << "\" y=\"" << row * kCellHeight << "\" width=\""
          << (column - start) * kCellWidth << "\" height=\"" << kCellHeight << "\" fill=\"" << Colour(background)
          << "\"/>\n";
      start = column;
    }
  }
}

bool IsDrawnAsText(uint8_t ch) {
  char32_t glyph = Cp437ToUnicode(ch);
  return glyph != U' ' && glyph != 0 && glyph != 0xA0 && !IsBoxChar(ch) && ch != 219 && ch != 220 && ch != 223;
}

// Runs of visible characters of one colour, each stretched over exactly its
// cells so that any monospace font keeps the columns.
void DrawTexts(std::ostringstream& svg, const ScreenBuffer& screen) {
  for (int row = 0; row < kScreenRows; ++row) {
    int column = 0;
    while (column < kScreenColumns) {
      const Cell first = screen.cells[row][column];
      if (!IsDrawnAsText(first.ch)) {
        ++column;
        continue;
      }
      int end = column;
      std::string text;
      while (end < kScreenColumns && IsDrawnAsText(screen.cells[row][end].ch) &&
             CellTextColour(screen.cells[row][end]) == CellTextColour(first)) {
        AppendEscaped(text, Cp437ToUnicode(screen.cells[row][end].ch));
        ++end;
      }
      svg << "<text x=\"" << column * kCellWidth << "\" y=\"" << row * kCellHeight + kFontSize - 1
          << "\" textLength=\"" << (end - column) * kCellWidth << "\" lengthAdjust=\"spacingAndGlyphs\" fill=\""
          << Colour(CellTextColour(first)) << "\">" << text << "</text>\n";
      column = end;
    }
  }
}

void Line(std::ostringstream& svg, double x1, double y1, double x2, double y2, const std::string& colour) {
  svg << "<line x1=\"" << x1 << "\" y1=\"" << y1 << "\" x2=\"" << x2 << "\" y2=\"" << y2 << "\" stroke=\"" << colour
      << "\"/>\n";
}

// Where a stroke of an arm starts, measured from the cell's centre along the
// arm: a double stroke on the outside of a corner reaches back to meet the
// other arm's outer stroke, the inner one stops short. side is -1 or +1, the
// stroke's offset across the arm; before/after are the perpendicular arms.
double StrokeStart(int weight, int side, int before, int after) {
  bool doubleBefore = before == 2;
  bool doubleAfter = after == 2;
  if (weight == 1) return (doubleBefore || doubleAfter) ? kLineGap : 0;
  if (doubleBefore && doubleAfter) return kLineGap;
  if (doubleAfter) return side < 0 ? -kLineGap : kLineGap;
  if (doubleBefore) return side > 0 ? -kLineGap : kLineGap;
  return 0;
}

// One arm from the centre (cx, cy) in the direction (dx, dy) to the edge.
void DrawArm(std::ostringstream& svg, double cx, double cy, int dx, int dy, int weight, BoxArms arms,
             const std::string& colour) {
  if (weight == 0) return;
  bool horizontal = dy == 0;
  int before = horizontal ? arms.up : arms.left;
  int after = horizontal ? arms.down : arms.right;
  double reach = horizontal ? kCellWidth / 2.0 : kCellHeight / 2.0;
  for (int side : {-1, 1}) {
    if (weight == 1 && side > 0) break;
    double offset = weight == 1 ? 0 : side * kLineGap;
    double start = StrokeStart(weight, side, before, after);
    double ax = horizontal ? cx + dx * start : cx + offset;
    double ay = horizontal ? cy + offset : cy + dy * start;
    double bx = horizontal ? cx + dx * reach : cx + offset;
    double by = horizontal ? cy + offset : cy + dy * reach;
    Line(svg, ax, ay, bx, by, colour);
  }
}

// Frames as strokes and full blocks as rectangles: font glyphs of these do
// not meet from cell to cell.
void DrawGraphics(std::ostringstream& svg, const ScreenBuffer& screen) {
  for (int row = 0; row < kScreenRows; ++row) {
    for (int column = 0; column < kScreenColumns; ++column) {
      const Cell cell = screen.cells[row][column];
      std::string colour = Colour(CellTextColour(cell));
      int x = column * kCellWidth;
      int y = row * kCellHeight;
      if (cell.ch == 219 || cell.ch == 220 || cell.ch == 223) {
        int top = cell.ch == 220 ? y + kCellHeight / 2 : y;
        int height = cell.ch == 219 ? kCellHeight : kCellHeight / 2;
        svg << "<rect x=\"" << x << "\" y=\"" << top << "\" width=\"" << kCellWidth << "\" height=\"" << height
            << "\" fill=\"" << colour << "\"/>\n";
      }
      if (!IsBoxChar(cell.ch)) continue;
      BoxArms arms = kBoxArms[cell.ch - kFirstBoxChar];
      double cx = x + kCellWidth / 2.0;
      double cy = y + kCellHeight / 2.0;
      DrawArm(svg, cx, cy, 0, -1, arms.up, arms, colour);
      DrawArm(svg, cx, cy, 0, 1, arms.down, arms, colour);
      DrawArm(svg, cx, cy, -1, 0, arms.left, arms, colour);
      DrawArm(svg, cx, cy, 1, 0, arms.right, arms, colour);
    }
  }
}

std::string Svg(const ScreenBuffer& screen) {
  std::ostringstream svg;
  const int width = kScreenColumns * kCellWidth;
  const int height = kScreenRows * kCellHeight;
  svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << height
      << "\" viewBox=\"0 0 " << width << ' ' << height << "\">\n";
  DrawBackgrounds(svg, screen);
  svg << "<g font-family=\"'DejaVu Sans Mono', Menlo, Consolas, 'Liberation Mono', monospace\" font-size=\""
      << kFontSize << "\">\n";
  DrawTexts(svg, screen);
  svg << "</g>\n<g stroke-width=\"1.25\" stroke-linecap=\"square\">\n";
  DrawGraphics(svg, screen);
  svg << "</g>\n</svg>\n";
  return svg.str();
}

// Returns the directory to remove afterwards: the temporary one, if made.
std::filesystem::path EnterDirectory(int argc, char** argv) {
  std::filesystem::path directory;
  std::filesystem::path made;
  if (argc > 2) {
    directory = argv[2];
    std::filesystem::create_directories(directory);
  } else {
    std::string pattern = (std::filesystem::temp_directory_path() / "tizo-screenshot.XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
      std::perror("tizo_screenshot: mkdtemp");
      std::exit(1);
    }
    made = pattern;
    setenv("HOME", pattern.c_str(), 1);
    directory = made / ".local" / "share" / "tizo";
    std::filesystem::create_directories(directory);
  }
  std::filesystem::current_path(directory);
  return made;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: tizo_screenshot OUTPUT.svg [DIRECTORY]\n");
    return 2;
  }
  std::filesystem::path output = std::filesystem::absolute(argv[1]);
  std::filesystem::path temporary = EnterDirectory(argc, argv);
  WriteSampleStore();
  ScreenBuffer screen = ShotOfSpanStatistic();
  std::filesystem::current_path("/");
  if (!temporary.empty()) std::filesystem::remove_all(temporary);
  if (!ShowsText(screen, "Razlike 6-1")) {
    std::fprintf(stderr, "tizo_screenshot: the span statistic is not on the screen\n");
    return 1;
  }
  std::ofstream(output) << Svg(screen);
  std::printf("%s\n", output.c_str());
  return 0;
}
