#include "core/TallySupport.h"

#include "core/ExpectedCounts.h"

std::vector<long double> ExpectedOf(DrawShape shape, const std::vector<uint64_t>& ways, long double drawn) {
  const long double perWay = drawn / static_cast<long double>(DrawsPossible(shape));
  std::vector<long double> expected;
  expected.reserve(ways.size());
  for (uint64_t w : ways) expected.push_back(perWay * static_cast<long double>(w));
  return expected;
}

std::vector<uint64_t> Cells(const std::vector<uint64_t>& ways, size_t first) {
  return {ways.begin() + static_cast<std::ptrdiff_t>(first), ways.end()};
}

int CountOf(const Draw& draw, bool (*marked)(int number, DrawShape shape), DrawShape shape) {
  int count = 0;
  for (int16_t number : draw.Numbers()) count += marked(number, shape) ? 1 : 0;
  return count;
}

bool TwoOrMoreDrawn(DrawShape shape) { return shape.perDraw >= 2; }

ClassName OneBasedName(DrawShape, size_t index) { return static_cast<int64_t>(index) + 1; }

ClassName ZeroBasedName(DrawShape, size_t index) { return static_cast<int64_t>(index); }
