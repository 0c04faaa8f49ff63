#pragma once
// The facts of the first help page as they are written.

#include <cstdint>
#include <string>
#include <string_view>

// Bytes shown in the help's kilobytes: the quotient by 1028, as the page
// has always shown it.
int64_t HelpKilobytes(int64_t bytes);
// The directory as it fits in the rest of its row: a longer path keeps its
// last characters behind "...".
std::string FittedDirectory(std::string_view directory, size_t room);
