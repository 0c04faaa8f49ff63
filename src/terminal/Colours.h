#pragma once
// The PC's sixteen text colours and eight backgrounds on a terminal: with
// sixteen colours as they are, with eight as bold for the bright ones, and
// without colours as bold and reverse video.

#include <cstdint>
#include <string>

#include "console/Terminal.h"
#include "terminal/Terminfo.h"

enum class ColourMode { None, Eight, Sixteen };

ColourMode ChooseColourMode(const TerminalCapabilities& capabilities);

// The terminal's drawing state: colours by curses' numbers, -1 for the
// terminal's own, and the attributes.
struct Pen {
  int16_t foreground = -1;
  int16_t background = -1;
  bool bold = false;
  bool dim = false;
  bool blink = false;
  bool reverse = false;
  bool operator==(const Pen&) const = default;
};

// A cell as the terminal shows it: the character drawn (a blank where the
// colours cannot show it) and the pen.
struct Look {
  uint8_t ch = ' ';
  Pen pen;
  bool operator==(const Look&) const = default;
};

Look CellLook(Cell cell, ColourMode mode);

// What takes the terminal's pen from `from` (unknown when null) to `to`:
// the changes only, in one SGR sequence where the terminal's strings are
// SGR sequences themselves.
std::string PenChange(const Pen* from, const Pen& to, const TerminalCapabilities& capabilities);
