#pragma once
// The narrow platform layer under the console: whatever shows the 80 x 25
// screen, delivers keys and keeps time. The real program runs on the tty
// terminal (terminal/TtyTerminal.h); the tests run on a scripted one.

#include <cstdint>
#include <string>
#include <vector>

#include "core/BreakRequest.h"

constexpr int kScreenColumns = 80;
constexpr int kScreenRows = 25;

// One screen cell as the PC text screen keeps it: a code-page-437 character
// and an attribute byte (bits 0-3 text colour, bits 4-6 background, bit 7
// blink).
struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = 0x07;
};

inline int CellTextColour(Cell c) { return c.attr & 0x0F; }
inline int CellBackground(Cell c) { return (c.attr >> 4) & 0x07; }
inline bool CellBlinks(Cell c) { return (c.attr & 0x80) != 0; }

// The screen in memory is the truth; a terminal only mirrors it.
struct ScreenBuffer {
  Cell cells[kScreenRows][kScreenColumns];
  int cursorColumn = 1;  // 1-based
  int cursorRow = 1;     // 1-based
  bool cursorVisible = true;
};

// How the program leaves the terminal when it ends.
enum class ExitScreen {
  Cleared,      // Esc and the exit command: nothing is left behind
  KeepMessage,  // start-up faults, wrong password, ^C: the text stays readable
};

constexpr int kNoKeyYet = -2;

class Terminal {
 public:
  virtual ~Terminal() = default;
  // Hands over the screen; it is on the terminal by the next key read, wait,
  // child program or exit, and only changed cells go out.
  virtual void Present(const ScreenBuffer& screen) = 0;
  // Waits for the next byte of the PC key stream (extended keys arrive as 0
  // and then their scan code). Returns -1 when the wait was interrupted by a
  // break or termination request (see gBreakRequested).
  virtual int ReadKeyByte() = 0;
  // The same, waiting at most `milliseconds`: kNoKeyYet when none came.
  virtual int ReadKeyByteWithin(int milliseconds) = 0;
  virtual void Wait(int milliseconds) = 0;
  virtual void ToneOn(int hertz) = 0;
  virtual void ToneOff() = 0;
  // Hands the terminal to a child program, waits for it and takes the
  // terminal back; the child starts in `directory` (a descriptor), the
  // data directory. Returns the child's exit status, or -1 when it did not run.
  virtual int RunChild(const std::string& path, int directory) = 0;
  // Ends the program. The screen has already been presented.
  [[noreturn]] virtual void Exit(int code, ExitScreen how, const ScreenBuffer& screen) = 0;
  // Milliseconds on the terminal's clock (virtual in tests).
  virtual int64_t NowMilliseconds() = 0;
};
