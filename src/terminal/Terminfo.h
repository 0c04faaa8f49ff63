#pragma once
// What the terminal can do, read from terminfo once at start: the escape
// strings the screen writer sends, padding marks removed (nothing here is
// slow enough to need them).

#include <string>

struct TerminalCapabilities {
  std::string clear;
  std::string resetAttributes;  // sgr0
  std::string bold;
  std::string dim;
  std::string blink;
  std::string reverse;
  std::string hideCursor;
  std::string showCursor;
  std::string enterScreen;  // the alternate screen, when there is one
  std::string leaveScreen;
  std::string carriageReturn;
  bool backColourErase = false;  // a clear fills with the current background
  bool autoMargins = false;
  bool eatsNewline = false;  // the cursor waits at the right margin (xenl)
  int colours = 0;
  int pairs = 0;

  // Cursor moves, 0-based; empty when the terminal lacks the move.
  std::string MoveTo(int row, int column) const;
  std::string ColumnTo(int column) const;
  std::string Forward(int count) const;
  // Colours by curses' numbers (0 black, 1 red, ... 7 white, 8 to 15 bright).
  std::string Foreground(int colour) const;
  std::string Background(int colour) const;
  bool HasColourStrings() const { return !setForeground.empty() && !setBackground.empty(); }

  std::string cursorAddress;
  std::string columnAddress;
  std::string forward;
  std::string setForeground;
  std::string setBackground;
  bool pcColourOrder = false;  // setf/setb count blue as 1, red as 4
};

// Reads the entry of the terminal type in TERM for the terminal on `fd`.
// A type terminfo does not know, or one that cannot address the cursor, is
// refused: false, with the reason in `problem`. Nothing is written.
bool LoadCapabilities(int fd, TerminalCapabilities& capabilities, std::string& problem);
