#pragma once
// The full-screen background under the menus and every command window.

#include <cstdint>
#include <string>
#include <string_view>

void DrawDesktop();
// Only the pattern rows 2 to 21 and the menu bar: removes an old menu box.
void DrawDesktopBand();

// The disk line as written from column 1 of row 22. A path so long that the
// line would run on to row 25 (and scroll the screen) is shortened from the
// left with "...".
std::string DiskLineText(std::string_view directory, int64_t freeBytes);

extern const char kMenuBar[];
extern const char kCreditLine[];
