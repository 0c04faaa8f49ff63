#include "console/Window.h"

#include "console/Console.h"

WindowStyleRecord WindowStyle = kStandardWindowStyle;

namespace {

constexpr uint8_t kLowerHalfBlock = 220;
constexpr uint8_t kFullBlock = 219;
constexpr uint8_t kUpperHalfBlock = 223;

void PutAt(int column, int row, uint8_t ch) {
  PlaceCursor(column, row);
  WriteChar(ch);
}

// Mode 2 keeps what lies under the shadow and only recolours it.
void ShadowCell(int column, int row, uint8_t solid) {
  if (WindowStyle.ShadowMode == 2) {
    PutAt(column, row, ReadCellChar(static_cast<uint8_t>(column), static_cast<uint8_t>(row)));
  } else {
    PutAt(column, row, solid);
  }
}

void DrawFrame(int left, int top, int width, int height) {
  for (int column = left + 1; column <= left + width - 1; ++column) {
    PutAt(column, top, WindowStyle.Horizontal);
    PutAt(column, top + height, WindowStyle.Horizontal);
  }
  for (int row = top + 1; row <= top + height - 1; ++row) {
    PutAt(left, row, WindowStyle.Vertical);
    PutAt(left + width, row, WindowStyle.Vertical);
  }
  PutAt(left, top, WindowStyle.TopLeft);
  PutAt(left + width, top, WindowStyle.TopRight);
  PutAt(left, top + height, WindowStyle.BottomLeft);
  PutAt(left + width, top + height, WindowStyle.BottomRight);
}

void DrawTitle(int left, int top, int width, const std::string& title) {
  int length = static_cast<int>(title.size());
  if (length == 0 || length >= width - 4) return;
  std::string text;
  text += static_cast<char>(WindowStyle.TitleStartMark);
  text += ' ';
  text += title;
  text += ' ';
  text += static_cast<char>(WindowStyle.TitleEndMark);
  PlaceCursor(left + (width - length) / 2 - 1, top);
  WriteText(text);
}

void DrawShadow(int left, int top, int width, int height) {
  int mode = WindowStyle.ShadowMode;
  if (mode == 1) PutAt(left + width + 1, top, kLowerHalfBlock);
  for (int k = 1; k <= mode; ++k) {
    for (int row = top + 1; row <= top + height + 1; ++row) ShadowCell(left + width + k, row, kFullBlock);
  }
  for (int column = left + mode; column <= left + width + mode; ++column) {
    ShadowCell(column, top + height + 1, kUpperHalfBlock);
  }
}

}  // namespace

void DrawWindow(uint8_t left, uint8_t top, uint8_t width, uint8_t height, uint8_t frameColour,
                uint8_t backgroundColour, std::string title) {
  if (WindowStyle.KeepCursor == 0) SetCursorVisible(0);
  SetBackground(backgroundColour);
  for (int column = left + 1; column <= left + width - 1; ++column) {
    for (int row = top + 1; row <= top + height - 1; ++row) PutAt(column, row, WindowStyle.FillCharacter);
  }
  SetTextColour(frameColour);
  DrawFrame(left, top, width, height);
  DrawTitle(left, top, width, title);
  if (WindowStyle.ShadowMode == 1) {
    SetBackground(WindowStyle.ShadowColour);
    SetTextColour(0);
  } else {
    SetBackground(0);
    SetTextColour(7);
  }
  if (WindowStyle.ShadowOn != 0) {
    DrawShadow(left, top, width, height);
    SetTextColour(15);
  }
  SetBackground(backgroundColour);
  if (WindowStyle.KeepCursor == 0) SetCursorVisible(1);
}

void WriteAt(uint8_t column, uint8_t row, std::string_view text) {
  PlaceCursor(column, row);
  WriteText(text);
}

void SetCursorVisible(uint8_t on) { SetCursorShape(on != 0 ? kCursorShownShape : kCursorHiddenShape); }

uint8_t ReadCellChar(uint8_t column, uint8_t row) {
  PlaceCursor(column, row);
  return CharAt(column, row);
}
