#pragma once
// The full-screen background under the menus and every command window.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/Store.h"

void DrawDesktop(const Store& store);
// Only the pattern rows 2 to 21 and the menu bar: removes an old menu box.
void DrawDesktopBand();

// The disk line as written from column 1 of row 22. A path too long for one
// row is shortened from the left with "...", so that the line still ends at
// column 80 and never runs over the status line.
std::string DiskLineText(std::string_view directory, int64_t freeBytes);

// The directory as its user writes it: `home` as "~" when it is the whole
// path or its leading component. A home of "/" or a relative one is left be.
std::string WithHomeAsTilde(std::string_view directory, std::string_view home);
// The store's directory by its full name, with $HOME as "~".
std::string ShownDataDirectory(const Store& store);

extern const char kMenuBar[];
extern const char kCreditLine[];
