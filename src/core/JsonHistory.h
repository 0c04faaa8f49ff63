#pragma once
// A history as our JSON export writes it: {"game": ..., "draws": [{"draw",
// "label", "date", "numbers", "bonus"}, ...]}, its array in the order of
// the store.

#include <string_view>

#include "core/ImportCollector.h"

// Whether the text's first non-blank character is {.
bool LooksLikeJson(std::string_view text);

void ReadJsonHistory(std::string_view text, ImportCollector& collector);
