#pragma once
// The 80 x 25 PC text console: an in-memory screen with the PC's write
// rules, the key stream, tones and waits. Every screen and key of the
// program goes through these procedures; the terminal under them only
// mirrors the screen and delivers keys.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "console/Terminal.h"

void OpenConsole(Terminal& terminal);
Terminal& ConsoleTerminal();
const ScreenBuffer& ConsoleScreen();

void SetTextMode3();
// 0 to 15; 16 or more shows the low four bits, blinking.
void SetTextColour(int colour);
// Only the low three bits count.
void SetBackground(int colour);
int CurrentAttribute();
void ClearScreen();
// 1-based; a position off the screen is ignored.
void PlaceCursor(int column, int row);
void WriteText(std::string_view text);
void WriteChar(uint8_t ch);
void WriteNumber(int64_t value, int fieldWidth = 0);
void WriteLineEnd();

// Waits for one byte of the key stream; extended keys give 0 and then the
// scan code. A pending break ends the program here.
uint8_t ReadKey();
// A key typed within `milliseconds`, or nullopt; a pending break ends the
// program here too.
std::optional<uint8_t> ReadKeyWithin(int milliseconds);

void ToneOn(int hertz);
void ToneOff();
void WaitMilliseconds(int milliseconds);
// Tone on and off; its length is not waited out, as no terminal here sounds.
void SoundTone(int hertz, int milliseconds);

constexpr uint16_t kCursorHiddenShape = 0x201F;
constexpr uint16_t kCursorShownShape = 0x1E1F;
void SetCursorShape(uint16_t shape);
uint16_t CursorShape();

uint8_t CharAt(int column, int row);
Cell CellAt(int column, int row);

// Shows the screen on the terminal now (done before every key read and wait).
void FlushScreen();

[[noreturn]] void EndProgram(int code, ExitScreen how);
