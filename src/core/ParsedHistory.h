#pragma once
// What reading a history gives: its sound draws in the order to store
// them, and its faults and warnings, each with its line.

#include <cstddef>
#include <string>
#include <vector>

#include "core/Draw.h"
#include "core/Published.h"

constexpr size_t kMostKeptFaults = 20;
constexpr size_t kMostNextLines = 3;

struct ImportFault {
  // 1-based line of the input; 0 for a fault of the options themselves
  // (a --numbers list whose length is not the game's count of numbers) or
  // of the whole file (more draws than a store holds).
  int line;
  std::string reason;  // English, lower case start, no trailing dot
  // Later lines with the very same reason, and the first few of them.
  size_t repeats = 0;
  std::vector<int> nextLines = {};
};

struct ParsedDraw {
  Draw draw;  // ascending
  int line;   // source line, for messages
  Published published = {};
};

struct ParsedHistory {
  std::vector<ParsedDraw> draws;  // oldest first, the order to store them in
  // The first kMostKeptFaults different reasons found, in line order, each
  // with the later lines that give it again.
  std::vector<ImportFault> faults;
  size_t moreFaults = 0;  // the faults found past those
  int dataLines = 0;      // data lines read (JSON: entries of "draws")
  // What is odd but may be true: a date out of the file's order, a date or
  // the numbers of another line again. Every one is kept, one per line, so
  // that a caller can keep those of the draws it stores.
  std::vector<ImportFault> warnings;
  // Warnings of the file as a whole, whichever of its draws are stored: a
  // column of the header left out.
  std::vector<ImportFault> fileWarnings;
};
