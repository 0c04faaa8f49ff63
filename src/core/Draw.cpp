#include "core/Draw.h"

#include <algorithm>
#include <utility>
#include "core/Translation.h"

std::optional<Fault> TooManyDrawsFault(size_t stored, size_t added) {
  const size_t total = stored + added;
  if (total <= static_cast<size_t>(kMostDraws)) return std::nullopt;
  return Fault{FaultKind::TooManyDraws, "", 0, std::to_string(total)};
}

BonusFit FitOfBonus(const GameRules& rules, const Draw& draw, int64_t bonus) {
  const int16_t poolIndex = rules.Versions.back().bonusPool;
  if (poolIndex < 0) return BonusFit::NoBonus;
  const PoolRow& pool = rules.Pools[static_cast<size_t>(poolIndex)];
  if (bonus < pool.lowest || bonus > pool.highest) return BonusFit::OutOfRange;
  const std::span<const int16_t> drawn = draw.Numbers().subspan(PoolStart(rules.Pools, static_cast<size_t>(poolIndex)),
                                                                static_cast<size_t>(pool.drawn));
  return std::find(drawn.begin(), drawn.end(), bonus) != drawn.end() ? BonusFit::Drawn : BonusFit::Fits;
}

std::optional<Draw> MakeDraw(const GameRules& rules, std::span<const int> numbers) {
  if (numbers.size() != static_cast<size_t>(rules.NumbersPerDraw)) return std::nullopt;
  Draw draw;
  draw.size = rules.NumbersPerDraw;
  size_t start = 0;
  for (const PoolRow& pool : rules.Pools) {
    const size_t end = start + static_cast<size_t>(pool.drawn);
    for (size_t p = start; p < end; ++p) {
      if (numbers[p] < pool.lowest || numbers[p] > pool.highest) return std::nullopt;
      draw.numbers[p] = static_cast<int16_t>(numbers[p]);
    }
    // Insertion sort within the pool: a handful of numbers, and no repeats allowed.
    for (size_t i = start + 1; i < end; ++i) {
      for (size_t j = i; j > start && draw.numbers[j - 1] >= draw.numbers[j]; --j) {
        if (draw.numbers[j - 1] == draw.numbers[j]) return std::nullopt;
        std::swap(draw.numbers[j - 1], draw.numbers[j]);
      }
    }
    start = end;
  }
  return draw;
}

int16_t UnreadNumber(const GameRules& rules, size_t position) {
  size_t start = 0;
  for (const PoolRow& pool : rules.Pools) {
    start += static_cast<size_t>(pool.drawn);
    if (position < start) return static_cast<int16_t>(pool.lowest - 1);
  }
  return 0;
}

std::string DrawFault(const GameRules& rules, const DrawReading& reading) {
  if (!reading.opened) return _("cannot be opened");
  size_t p = 0;
  for (const PoolRow& pool : rules.Pools) {
    int previous = pool.lowest - 1;
    for (int k = 0; k < pool.drawn; ++k, ++p) {
      const int value = reading.draw.numbers[p];
      // Worded only for a fault: a sound store asks this of every number.
      const auto line = [p] { return Fmt(_("line {}: "), p + 1); };
      if (value < pool.lowest) return line() + Fmt(_("not a number from {} to {}"), pool.lowest, pool.highest);
      if (value > pool.highest) return line() + Fmt(_("{} is not from {} to {}"), value, pool.lowest, pool.highest);
      if (value <= previous) return line() + Fmt(_("{} does not follow {} in ascending order"), value, previous);
      previous = value;
    }
  }
  return "";
}

std::string NumbersText(const Draw& draw) {
  std::string text;
  for (int16_t number : draw.Numbers()) text.append(text.empty() ? "" : " ").append(std::to_string(number));
  return text;
}

std::string DrawText(const GameRules& rules, const Draw& draw) {
  std::string text;
  for (size_t k = 0; k < draw.Numbers().size(); ++k) {
    if (k > 0) text += rules.Pools.size() > 1 && PoolStart(rules.Pools, 1) == k ? " + " : " ";
    text += std::to_string(draw.Numbers()[k]);
  }
  return text;
}
