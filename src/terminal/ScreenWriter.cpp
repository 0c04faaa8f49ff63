#include "terminal/ScreenWriter.h"

#include <algorithm>
#include <cwchar>
#include <utility>
#include <vector>

#include "console/Cp437.h"

namespace {

void AppendUtf8(std::string& text, char32_t glyph) {
  if (glyph < 0x80) {
    text += static_cast<char>(glyph);
  } else if (glyph < 0x800) {
    text += static_cast<char>(0xC0 | (glyph >> 6));
    text += static_cast<char>(0x80 | (glyph & 0x3F));
  } else {
    text += static_cast<char>(0xE0 | (glyph >> 12));
    text += static_cast<char>(0x80 | ((glyph >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (glyph & 0x3F));
  }
}

char32_t Glyph(uint8_t ch, bool utf8) {
  if (utf8) {
    char32_t glyph = Cp437ToUnicode(ch);
    if (glyph == 0 || glyph == 0xA0) return U' ';
    // A glyph the locale would not draw one column wide would shift the
    // rest of the row.
    if (wcwidth(static_cast<wchar_t>(glyph)) == 1) return glyph;
  }
  return static_cast<char32_t>(AsciiLookAlike(ch));
}

bool Shorter(const std::string& candidate, const std::string& best) {
  return !candidate.empty() && (best.empty() || candidate.size() < best.size());
}

}  // namespace

ScreenWriter::ScreenWriter(const TerminalCapabilities& capabilities, bool utf8)
    : caps_(capabilities), mode_(ChooseColourMode(capabilities)) {
  for (int ch = 0; ch < 256; ++ch) AppendUtf8(glyphs_[ch], Glyph(static_cast<uint8_t>(ch), utf8));
}

void ScreenWriter::Forget() {
  valid_ = false;
  row_ = column_ = -1;
  cursorShown_ = -1;
}

void ScreenWriter::SetTerminalSize(int rows, int columns) {
  // Without the right margin's wait, writing the terminal's last cell
  // scrolls it; that cell is then left as it is.
  lastCellScrolls_ = rows == kScreenRows && columns == kScreenColumns && caps_.autoMargins && !caps_.eatsNewline;
}

std::string ScreenWriter::TakeSequence() {
  Forget();
  pen_ = Pen{};
  penKnown_ = true;
  return caps_.enterScreen + caps_.resetAttributes;
}

std::string ScreenWriter::LeaveSequence() const {
  return caps_.resetAttributes + (cursorShown_ == 1 ? "" : caps_.showCursor) + caps_.leaveScreen;
}

Look ScreenWriter::LookOf(Cell cell) const {
  Look look = CellLook(cell, mode_);
  if (glyphs_[look.ch] == " ") look.ch = ' ';  // one blank for all that show as one
  return look;
}

void ScreenWriter::SetPen(const Pen& pen, std::string& out) {
  if (penKnown_ && pen == pen_) return;
  out += PenChange(penKnown_ ? &pen_ : nullptr, pen, caps_);
  pen_ = pen;
  penKnown_ = true;
}

// Clears the terminal in the colours of most of the screen's blanks where a
// clear fills with the current colours, else in the terminal's own; the
// blanks already right are then not written again.
void ScreenWriter::Repaint(const ScreenBuffer& screen, std::string& out) {
  Pen fill;
  if (caps_.backColourErase) {
    std::vector<std::pair<Pen, int>> blanks;  // a screen has few pens
    int most = 0;
    for (const auto& row : screen.cells) {
      for (Cell cell : row) {
        Look look = LookOf(cell);
        if (look.ch != ' ' || look.pen.reverse) continue;
        auto found = std::find_if(blanks.begin(), blanks.end(), [&](const auto& b) { return b.first == look.pen; });
        if (found == blanks.end()) found = blanks.insert(blanks.end(), {look.pen, 0});
        if (++found->second > most) {
          most = found->second;
          fill = look.pen;
        }
      }
    }
  }
  SetPen(fill, out);
  out += caps_.clear;
  row_ = column_ = 0;
  for (auto& row : shown_) {
    for (Look& look : row) look = Look{' ', fill};
  }
  valid_ = true;
}

// Writing over the cells up to `column` where they show in the current
// pen moves the cursor there without changing them.
bool ScreenWriter::Bridge(int column, std::string& bridge) const {
  if (!penKnown_ || column <= column_ || column - column_ > 8) return false;
  for (int c = column_; c < column; ++c) {
    const Look& look = shown_[row_][c];
    if (!(look.pen == pen_)) return false;
    bridge += glyphs_[look.ch];
  }
  return true;
}

void ScreenWriter::MoveTo(int row, int column, std::string& out) {
  if (row == row_ && column == column_) return;
  std::string best = caps_.MoveTo(row, column);
  if (row == row_ && column_ >= 0) {
    std::string bridge;
    if (Bridge(column, bridge) && Shorter(bridge, best)) best = bridge;
    if (column > column_) {
      std::string forward = caps_.Forward(column - column_);
      if (Shorter(forward, best)) best = forward;
    }
    std::string absolute = column == 0 ? caps_.carriageReturn : caps_.ColumnTo(column);
    if (Shorter(absolute, best)) best = absolute;
  }
  out += best;
  row_ = row;
  column_ = column;
}

void ScreenWriter::ShowCursor(bool visible, std::string& out) {
  int wanted = visible ? 1 : 0;
  if (cursorShown_ == wanted) return;
  out += visible ? caps_.showCursor : caps_.hideCursor;
  cursorShown_ = wanted;
}

void ScreenWriter::Update(const ScreenBuffer& screen, std::string& out) {
  if (!screen.cursorVisible) ShowCursor(false, out);  // not seen moving about
  if (!valid_) Repaint(screen, out);
  for (int row = 0; row < kScreenRows; ++row) {
    for (int column = 0; column < kScreenColumns; ++column) {
      Look look = LookOf(screen.cells[row][column]);
      if (look == shown_[row][column]) continue;
      if (lastCellScrolls_ && row == kScreenRows - 1 && column == kScreenColumns - 1) continue;
      MoveTo(row, column, out);
      SetPen(look.pen, out);
      out += glyphs_[look.ch];
      shown_[row][column] = look;
      // At the right margin the cursor may wait there or wrap, by terminal.
      column_ = column + 1 < kScreenColumns ? column + 1 : -1;
    }
  }
  if (screen.cursorVisible) {
    MoveTo(screen.cursorRow - 1, screen.cursorColumn - 1, out);
    ShowCursor(true, out);
  }
}

void ScreenWriter::Notice(std::string_view text, int rows, int columns, std::string& out) {
  ShowCursor(false, out);
  SetPen(Pen{}, out);
  out += caps_.clear;
  const size_t width = static_cast<size_t>(columns > 0 ? columns : 1);
  for (int row = 0; !text.empty() && row < rows; ++row) {
    size_t take = text.size();
    if (take > width) {
      size_t space = text.rfind(' ', width);
      take = space == std::string_view::npos || space == 0 ? width : space;
    }
    out += caps_.MoveTo(row, 0);
    out += text.substr(0, take);
    text.remove_prefix(take);
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  }
  valid_ = false;
  row_ = column_ = -1;
}

std::string ScreenWriter::ScreenText(const ScreenBuffer& screen) const {
  auto blank = [](uint8_t ch) { return ch == ' ' || ch == 0 || ch == 255; };
  int lastRow = 0;
  for (int row = 0; row < kScreenRows; ++row) {
    for (Cell cell : screen.cells[row]) {
      if (!blank(cell.ch)) lastRow = row + 1;
    }
  }
  std::string text;
  for (int row = 0; row < lastRow; ++row) {
    int end = kScreenColumns;
    while (end > 0 && blank(screen.cells[row][end - 1].ch)) --end;
    for (int column = 0; column < end; ++column) text += glyphs_[screen.cells[row][column].ch];
    text += '\n';
  }
  for (int row = lastRow + 1; row < screen.cursorRow; ++row) text += '\n';
  return text;
}
