#pragma once
// Framed windows: a filled rectangle, a double-line frame, an optional
// centred title and a shadow. A window is only characters on the screen;
// nothing is saved or restored.

#include <cstdint>
#include <string>
#include <string_view>

struct WindowStyleRecord {
  uint8_t FillCharacter;
  uint8_t ShadowMode;  // 0, 1 or 2
  uint8_t ShadowColour;
  uint8_t ShadowOn;
  uint8_t KeepCursor;
  uint8_t TopLeft;
  uint8_t TopRight;
  uint8_t BottomLeft;
  uint8_t BottomRight;
  uint8_t Vertical;
  uint8_t Horizontal;
  uint8_t TitleEndMark;
  uint8_t TitleStartMark;
};

// The style every window of the program is drawn with. Tests may change it
// to exercise the other shadow modes; the program never does.
extern WindowStyleRecord WindowStyle;
constexpr WindowStyleRecord kStandardWindowStyle{' ', 1, 0, 1, 0, 201, 187, 200, 188, 186, 205, 17, 16};

// The frame covers columns left to left + width and rows top to top + height.
// Leaves the background set to backgroundColour and the text colour white.
void DrawWindow(uint8_t left, uint8_t top, uint8_t width, uint8_t height, uint8_t frameColour,
                uint8_t backgroundColour, std::string title);
void WriteAt(uint8_t column, uint8_t row, std::string_view text);
void SetCursorVisible(uint8_t on);
uint8_t ReadCellChar(uint8_t column, uint8_t row);
