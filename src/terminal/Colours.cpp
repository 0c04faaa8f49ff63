#include "terminal/Colours.h"

#include <string_view>
#include <vector>

namespace {

// The PC's colour numbers in curses' order (the PC counts blue, green, red
// as bits 0, 1, 2; curses counts red, green, blue).
constexpr int16_t kCursesColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

constexpr int kLightGrey = 7;

// Rough brightness of a PC colour, for a terminal without colours.
int Brightness(int colour) {
  int level = ((colour & 1) ? 11 : 0) + ((colour & 2) ? 59 : 0) + ((colour & 4) ? 30 : 0);
  return (colour & 8) ? level + 100 : level;
}

// The parameters of an SGR sequence ("ESC [ 1 ; 34 m" gives "1;34"; a bare
// "ESC [ m" gives "0"), or false for any other string.
bool SgrParameters(std::string_view text, std::string& parameters) {
  if (text.size() < 3 || text.substr(0, 2) != "\x1b[" || text.back() != 'm') return false;
  std::string_view inside = text.substr(2, text.size() - 3);
  for (char ch : inside) {
    if ((ch < '0' || ch > '9') && ch != ';') return false;
  }
  parameters = inside.empty() ? "0" : std::string(inside);
  return true;
}

// The SGR part of sgr0 alone: what else it holds (the character set's
// reset) was sent when the program took the terminal and is still in force.
std::string AttributeReset(const std::string& resetAttributes) {
  for (size_t start = resetAttributes.find("\x1b["); start != std::string::npos;
       start = resetAttributes.find("\x1b[", start + 1)) {
    size_t end = resetAttributes.find('m', start);
    std::string parameters;
    if (end != std::string::npos && SgrParameters(resetAttributes.substr(start, end - start + 1), parameters)) {
      return resetAttributes.substr(start, end - start + 1);
    }
  }
  return resetAttributes;
}

// Joins the SGR sequences among `pieces` into one; others stay as they are,
// in their place.
std::string Merge(const std::vector<std::string>& pieces) {
  std::string out;
  std::string joined;
  auto flush = [&] {
    if (!joined.empty()) out += "\x1b[" + joined + "m";
    joined.clear();
  };
  for (const std::string& piece : pieces) {
    std::string parameters;
    if (SgrParameters(piece, parameters)) {
      if (!joined.empty()) joined += ';';
      joined += parameters;
    } else {
      flush();
      out += piece;
    }
  }
  flush();
  return out;
}

}  // namespace

ColourMode ChooseColourMode(const TerminalCapabilities& caps) {
  if (!caps.HasColourStrings()) return ColourMode::None;
  if (caps.colours >= 16 && caps.pairs >= 16 * 8) return ColourMode::Sixteen;
  if (caps.colours >= 8 && caps.pairs >= 8 * 8) return ColourMode::Eight;
  return ColourMode::None;
}

Look CellLook(Cell cell, ColourMode mode) {
  Look look{cell.ch, {}};
  Pen& pen = look.pen;
  const int text = CellTextColour(cell);
  const int background = CellBackground(cell);
  switch (mode) {
    case ColourMode::Sixteen:
      pen.foreground = static_cast<int16_t>(kCursesColour[text & 7] + (text & 8));
      pen.background = kCursesColour[background];
      break;
    case ColourMode::Eight:
      pen.foreground = kCursesColour[text & 7];
      pen.background = kCursesColour[background];
      pen.bold = text >= 8;
      break;
    case ColourMode::None:
      // Reverse video for the light grey of the menu bar and the menus
      // alone: the highlight (on green) and the open menu's title then
      // stand out of them as plain text.
      pen.bold = text >= 8;
      pen.reverse = background == kLightGrey && Brightness(background) >= Brightness(text);
      break;
  }
  // Black on black: the colour pairs of a terminal with just 64 of them
  // lack it, so it has always been drawn as light grey on black, a blank
  // for black text and dim for dark grey on eight colours.
  if (mode != ColourMode::None && pen.foreground == 0 && pen.background == 0) {
    pen.foreground = 7;
    if (text == 8) {
      pen.bold = false;
      pen.dim = true;
    } else {
      look.ch = ' ';
    }
  }
  pen.blink = CellBlinks(cell);
  return look;
}

std::string PenChange(const Pen* from, const Pen& to, const TerminalCapabilities& caps) {
  const bool reset = from == nullptr || (from->bold && !to.bold) || (from->dim && !to.dim) ||
                     (from->blink && !to.blink) || (from->reverse && !to.reverse) ||
                     (to.foreground < 0 && from->foreground >= 0) || (to.background < 0 && from->background >= 0);
  const Pen base = reset ? Pen{} : *from;
  std::vector<std::string> pieces;
  if (reset) pieces.push_back(AttributeReset(caps.resetAttributes));
  if (to.bold && !base.bold) pieces.push_back(caps.bold);
  if (to.dim && !base.dim) pieces.push_back(caps.dim);
  if (to.blink && !base.blink) pieces.push_back(caps.blink);
  if (to.reverse && !base.reverse) pieces.push_back(caps.reverse);
  if (to.foreground >= 0 && to.foreground != base.foreground) pieces.push_back(caps.Foreground(to.foreground));
  if (to.background >= 0 && to.background != base.background) pieces.push_back(caps.Background(to.background));
  return Merge(pieces);
}
