#pragma once
// What the countings of the statistics share: expected counts from each
// class's ways, cells of a table indexed by value, one class per draw, and
// the class names that several tables give their rows.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "core/Draw.h"
#include "core/Statistics.h"

// Expected counts of `drawn` draws from each class's ways among the draws
// possible.
std::vector<long double> ExpectedOf(DrawShape shape, const std::vector<uint64_t>& ways, long double drawn);

// Cells first to last of a table indexed by value.
template <class Table>
std::vector<int64_t> Cells(const Table& table, size_t first, size_t last) {
  return {table.begin() + static_cast<std::ptrdiff_t>(first), table.begin() + static_cast<std::ptrdiff_t>(last) + 1};
}

// The ways from first on.
std::vector<uint64_t> Cells(const std::vector<uint64_t>& ways, size_t first);

inline int64_t Size(std::span<const Draw> draws) { return static_cast<int64_t>(draws.size()); }

// One count per draw, in the class that classOf gives it (0 to classes - 1).
template <class ClassOf>
std::vector<int64_t> CountPerDraw(std::span<const Draw> draws, size_t classes, ClassOf classOf) {
  std::vector<int64_t> counts(classes);
  for (const Draw& draw : draws) ++counts[static_cast<size_t>(classOf(draw))];
  return counts;
}

// The numbers of a draw that marked takes.
int CountOf(const Draw& draw, bool (*marked)(int number, DrawShape shape), DrawShape shape);

// A span, a gap, a pair or a neighbour needs two numbers a draw.
bool TwoOrMoreDrawn(DrawShape shape);
