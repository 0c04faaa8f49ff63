#include "core/Counting.h"

#include "core/BreakRequest.h"
#include "core/DirectoryListing.h"

namespace {

void CountDifference(const GameRules& rules, CountTable& counts, int difference) {
  if (difference >= 1 && difference <= rules.HighestNumber) ++counts[static_cast<size_t>(difference)];
}

int16_t At(const DrawRecord& draw, int p) { return draw.numbers[static_cast<size_t>(p)]; }

}  // namespace

CountTable CountSpans(const GameRules& rules, int16_t drawCount) {
  DirectoryListingScope listing;
  CountTable counts{};
  // An int counter: with 32767 draws a 16-bit one would never pass the end.
  for (int n = 1; n <= drawCount && gBreakRequested == 0; ++n) {
    const DrawRecord draw = ReadDraw(rules, static_cast<int16_t>(n));
    // The file holds its numbers in ascending order: last minus first.
    CountDifference(rules, counts, At(draw, rules.NumbersPerDraw) - At(draw, 1));
  }
  return counts;
}

CountTable CountGaps(const GameRules& rules, int16_t drawCount) {
  DirectoryListingScope listing;
  CountTable counts{};
  for (int n = 1; n <= drawCount && gBreakRequested == 0; ++n) {
    const DrawRecord draw = ReadDraw(rules, static_cast<int16_t>(n));
    for (int k = 1; k < rules.NumbersPerDraw; ++k) CountDifference(rules, counts, At(draw, k + 1) - At(draw, k));
  }
  return counts;
}

int64_t Percentage(int64_t count, int32_t drawCount) { return drawCount > 0 ? count * 100 / drawCount : 0; }

int LowestCountedHits(const GameRules& rules) { return rules.NumbersPerDraw - 3; }

int CountHits(const GameRules& rules, const Combination& combination, const DrawRecord& draw) {
  bool hit[kMostNumbersPerDraw + 1] = {};
  int hits = 0;
  for (int line = 1; line <= rules.NumbersPerDraw; ++line) {
    for (int p = 1; p <= rules.NumbersPerDraw; ++p) {
      if (!hit[p] && At(draw, line) == combination[static_cast<size_t>(p)]) {
        hit[p] = true;
        ++hits;
        break;
      }
    }
  }
  return hits;
}

std::array<int32_t, kHitClasses> CountCombinationHits(const GameRules& rules, const Combination& combination,
                                                      int16_t drawCount) {
  DirectoryListingScope listing;
  std::array<int32_t, kHitClasses> tallies{};
  for (int n = 1; n <= drawCount && gBreakRequested == 0; ++n) {
    const int hits = CountHits(rules, combination, ReadDraw(rules, static_cast<int16_t>(n)));
    if (hits >= LowestCountedHits(rules)) ++tallies[static_cast<size_t>(hits - LowestCountedHits(rules))];
  }
  return tallies;
}

std::array<NumberFrequency, kMostHighestNumber + 1> CountNumbers(const GameRules& rules, int16_t drawCount) {
  DirectoryListingScope listing;
  std::array<NumberFrequency, kMostHighestNumber + 1> table{};
  for (int n = 1; n <= drawCount && gBreakRequested == 0; ++n) {
    const DrawRecord draw = ReadDraw(rules, static_cast<int16_t>(n));
    bool seen[kMostHighestNumber + 1] = {};
    for (int p = 1; p <= rules.NumbersPerDraw; ++p) {
      const int value = At(draw, p);
      if (value < 1 || value > rules.HighestNumber || seen[value]) continue;
      seen[value] = true;
      table[static_cast<size_t>(value)].count++;
      table[static_cast<size_t>(value)].lastDraw = n;
    }
  }
  return table;
}
