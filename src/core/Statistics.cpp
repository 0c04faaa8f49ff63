#include "core/Statistics.h"

#include <algorithm>

const StatisticCounting* FindCounting(std::string_view name) {
  for (const StatisticCounting& counting : kStatisticCountings) {
    if (name == counting.name) return &counting;
  }
  return nullptr;
}

std::vector<int32_t> LongestAbsences(DrawShape shape, std::span<const Draw> draws) {
  std::vector<int32_t> longest(static_cast<size_t>(shape.highest + 1));
  std::vector<int32_t> last(longest.size());  // 0: before the first draw
  for (size_t n = 0; n < draws.size(); ++n) {
    const auto drawNumber = static_cast<int32_t>(n + 1);
    for (int16_t number : draws[n].Numbers()) {
      const auto cell = static_cast<size_t>(number);
      longest[cell] = std::max(longest[cell], drawNumber - last[cell] - 1);
      last[cell] = drawNumber;
    }
  }
  const auto drawCount = static_cast<int32_t>(draws.size());
  for (auto cell = static_cast<size_t>(shape.lowest); cell < longest.size(); ++cell)
    longest[cell] = std::max(longest[cell], drawCount - last[cell]);
  return longest;
}

std::vector<std::optional<int16_t>> KnownBonuses(std::span<const Published> published, size_t count) {
  std::vector<std::optional<int16_t>> bonuses;
  bonuses.reserve(count);
  for (size_t n = 0; n < count; ++n) bonuses.push_back(KnownBonus(FactsOf(published, n)));
  return bonuses;
}

int64_t CountKnown(std::span<const std::optional<int16_t>> bonuses) {
  return std::count_if(bonuses.begin(), bonuses.end(), [](const auto& bonus) { return bonus.has_value(); });
}
