#include "console/Console.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>

namespace {

constexpr uint8_t kStartAttribute = 0x07;

Terminal* activeTerminal = nullptr;
ScreenBuffer screen;
uint8_t attribute = kStartAttribute;
uint16_t cursorShape = kCursorShownShape;

void CheckBreak();

void ScrollUp() {
  for (int row = 1; row < kScreenRows; ++row) {
    std::copy(std::begin(screen.cells[row]), std::end(screen.cells[row]), screen.cells[row - 1]);
  }
  std::fill(std::begin(screen.cells[kScreenRows - 1]), std::end(screen.cells[kScreenRows - 1]), Cell{' ', attribute});
}

void NextRow() {
  if (screen.cursorRow == kScreenRows) {
    ScrollUp();
  } else {
    ++screen.cursorRow;
  }
}

void PutChar(uint8_t ch) {
  switch (ch) {
    case 7:  // the bell: a terminal has no speaker
      return;
    case 8: screen.cursorColumn = std::max(1, screen.cursorColumn - 1); return;
    case 10: NextRow(); return;
    case 13: screen.cursorColumn = 1; return;
    default:
      screen.cells[screen.cursorRow - 1][screen.cursorColumn - 1] = Cell{ch, attribute};
      if (++screen.cursorColumn > kScreenColumns) {
        screen.cursorColumn = 1;
        NextRow();
      }
  }
}

[[noreturn]] void EndOnBreak() {
  gBreakRequested = 0;
  PutChar('^');
  PutChar('C');
  PutChar(13);
  PutChar(10);
  EndProgram(255, ExitScreen::KeepMessage);
}

void CheckBreak() {
  if (gBreakRequested != 0) EndOnBreak();
}

}  // namespace

void OpenConsole(Terminal& terminal) {
  activeTerminal = &terminal;
  screen = ScreenBuffer{};
  attribute = kStartAttribute;
  cursorShape = kCursorShownShape;
  gBreakRequested = 0;
}

Terminal& ConsoleTerminal() {
  assert(activeTerminal != nullptr);
  return *activeTerminal;
}

const ScreenBuffer& ConsoleScreen() { return screen; }

void SetTextMode3() {
  attribute = kStartAttribute;
  ClearScreen();
}

void SetTextColour(int colour) {
  attribute = static_cast<uint8_t>((attribute & 0x70) | (colour & 0x0F) | (colour > 15 ? 0x80 : 0));
}

void SetBackground(int colour) { attribute = static_cast<uint8_t>((attribute & 0x8F) | ((colour & 0x07) << 4)); }

int CurrentAttribute() { return attribute; }

void ClearScreen() {
  for (auto& row : screen.cells) std::fill(std::begin(row), std::end(row), Cell{' ', attribute});
  screen.cursorColumn = 1;
  screen.cursorRow = 1;
}

void PlaceCursor(int column, int row) {
  if (column < 1 || column > kScreenColumns || row < 1 || row > kScreenRows) return;
  screen.cursorColumn = column;
  screen.cursorRow = row;
}

void WriteText(std::string_view text) {
  CheckBreak();
  for (char ch : text) PutChar(static_cast<uint8_t>(ch));
}

void WriteChar(uint8_t ch) {
  CheckBreak();
  PutChar(ch);
}

void WriteNumber(int64_t value, int fieldWidth) {
  std::string digits = std::to_string(value);
  if (static_cast<int>(digits.size()) < fieldWidth) {
    digits.insert(0, static_cast<size_t>(fieldWidth) - digits.size(), ' ');
  }
  WriteText(digits);
}

void WriteLineEnd() { WriteText("\r\n"); }

void FlushScreen() {
  screen.cursorVisible = (cursorShape & 0x2000) == 0;
  ConsoleTerminal().Present(screen);
}

uint8_t ReadKey() {
  for (;;) {
    CheckBreak();
    FlushScreen();
    int key = ConsoleTerminal().ReadKeyByte();
    CheckBreak();
    if (key >= 0) return static_cast<uint8_t>(key);
  }
}

std::optional<uint8_t> ReadKeyWithin(int milliseconds) {
  CheckBreak();
  FlushScreen();
  const int key = ConsoleTerminal().ReadKeyByteWithin(milliseconds);
  CheckBreak();
  if (key < 0) return std::nullopt;
  return static_cast<uint8_t>(key);
}

void ToneOn(int hertz) { ConsoleTerminal().ToneOn(hertz); }

void ToneOff() { ConsoleTerminal().ToneOff(); }

void WaitMilliseconds(int milliseconds) {
  FlushScreen();
  ConsoleTerminal().Wait(milliseconds);
}

// No terminal here plays a tone, and waiting out a silent one would only
// slow every key down; a terminal that sounds would hold it for
// `milliseconds` between these two calls.
void SoundTone(int hertz, [[maybe_unused]] int milliseconds) {
  ToneOn(hertz);
  ToneOff();
}

void SetCursorShape(uint16_t shape) { cursorShape = shape; }

uint16_t CursorShape() { return cursorShape; }

uint8_t CharAt(int column, int row) { return CellAt(column, row).ch; }

Cell CellAt(int column, int row) {
  if (column < 1 || column > kScreenColumns || row < 1 || row > kScreenRows) return Cell{};
  return screen.cells[row - 1][column - 1];
}

void EndProgram(int code, ExitScreen how) {
  FlushScreen();
  ConsoleTerminal().Exit(code, how, screen);
  std::abort();  // a terminal's Exit never returns
}
