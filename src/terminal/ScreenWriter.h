#pragma once
// Mirrors the 80 x 25 screen on the terminal with the fewest bytes: only
// cells that changed, the shortest cursor move to each, and the colours
// only where they change, in one sequence.

#include <string>
#include <string_view>

#include "console/Terminal.h"
#include "terminal/Colours.h"
#include "terminal/Terminfo.h"

class ScreenWriter {
 public:
  ScreenWriter(const TerminalCapabilities& capabilities, bool utf8);

  // Appends to `out` what brings the terminal from what it shows to `screen`.
  void Update(const ScreenBuffer& screen, std::string& out);
  // The notice shown instead of the screen in a window that is too small,
  // word-wrapped to the window.
  void Notice(std::string_view text, int rows, int columns, std::string& out);
  // What the terminal shows is unknown: the next update paints it all.
  void Forget();
  void SetTerminalSize(int rows, int columns);

  // Taking the terminal (its alternate screen, attributes reset) and handing
  // it back (attributes reset, cursor shown, the ordinary screen).
  std::string TakeSequence();
  std::string LeaveSequence() const;
  bool HasOwnScreen() const { return !caps_.enterScreen.empty(); }

  // The screen as plain lines, from the top down to the last row with
  // something on it or the cursor's row, whichever is lower; the terminal's
  // cursor is left at the start of the cursor's row or after the last line.
  std::string ScreenText(const ScreenBuffer& screen) const;

 private:
  Look LookOf(Cell cell) const;
  void Repaint(const ScreenBuffer& screen, std::string& out);
  void MoveTo(int row, int column, std::string& out);
  bool Bridge(int column, std::string& bridge) const;
  void SetPen(const Pen& pen, std::string& out);
  void ShowCursor(bool visible, std::string& out);

  const TerminalCapabilities caps_;
  ColourMode mode_;
  std::string glyphs_[256];  // each character as the terminal gets it

  Look shown_[kScreenRows][kScreenColumns];
  bool valid_ = false;  // shown_ is what the terminal shows
  Pen pen_;
  bool penKnown_ = false;
  int row_ = -1;  // the terminal's cursor, -1 when unknown
  int column_ = -1;
  int cursorShown_ = -1;  // -1 unknown
  bool lastCellScrolls_ = false;
};
