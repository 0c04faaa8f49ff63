#pragma once
// A store's draw files read on several threads, where no index answers
// for them: each thread opens, reads and closes its share of the files in
// turn, so that the kernel's lookups and reads of many small files overlap.
// Only a file that opens as the store would open it (the name as written,
// else in capitals) and is one to believe is taken; any other is left to
// the store's own read, which says what is wrong with it.

#include <optional>
#include <string>
#include <vector>

#include "core/Draw.h"
#include "core/GameRules.h"

class StoreDirectory;

// A line's first word as a draw's number at position, as a draw file holds
// it: a decimal count up to 32767, else UnreadNumber's mark.
int16_t DrawNumberOf(const GameRules& rules, size_t position, const std::string& word);

// The numbers of a draw file open in the reader (anything with ReadWord
// and SkipToNextLine): one a line, from the first word of each.
template <class Reader>
DrawReading ReadDrawNumbers(const GameRules& rules, Reader& reader) {
  DrawReading reading;
  reading.opened = true;
  reading.draw.size = static_cast<int16_t>(rules.NumbersPerDraw);
  for (size_t p = 0; p < static_cast<size_t>(rules.NumbersPerDraw); ++p) {
    reading.draw.numbers[p] = DrawNumberOf(rules, p, reader.ReadWord());
    reader.SkipToNextLine();
  }
  return reading;
}

// Draws 1 to count as their files read, where it is worth the threads (a
// store of the system's calls, no listing of its names read, draws enough);
// empty otherwise. An entry is nullopt where the store's own read must
// decide. Nothing in the directory's state changes.
std::vector<std::optional<DrawReading>> ReadDrawFilesInParallel(StoreDirectory& directory, const GameRules& rules,
                                                                int count);
