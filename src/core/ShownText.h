#pragma once
// Text from a file as a fault shows it: short enough for one line of a
// message, on a character boundary, with control characters and bad bytes
// as escapes (core/Printable.h).

#include <cstddef>
#include <string>
#include <string_view>

constexpr size_t kMostShownField = 24;
constexpr size_t kMostShownMessage = 160;

// Longer text is cut to most bytes and "...".
std::string Shown(std::string_view text, size_t most = kMostShownField);

// "\"text\"": a field of a line, in quotes.
std::string ShownField(std::string_view field);
