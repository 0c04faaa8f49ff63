#include "core/Pools.h"

#include <string_view>

size_t PoolStart(const GameShape& game, size_t pool) {
  size_t start = 0;
  for (size_t p = 0; p < pool; ++p) start += static_cast<size_t>(game.pools[p].drawn);
  return start;
}

Draw PoolPart(const GameShape& game, size_t pool, const Draw& draw) {
  const size_t start = PoolStart(game, pool);
  Draw part;
  part.size = game.pools[pool].drawn;
  for (size_t k = 0; k < static_cast<size_t>(part.size); ++k) part.numbers[k] = draw.numbers[start + k];
  return part;
}

std::vector<Draw> PoolDraws(const GameShape& game, size_t pool, std::span<const Draw> draws) {
  std::vector<Draw> parts;
  parts.reserve(draws.size());
  for (const Draw& draw : draws) parts.push_back(PoolPart(game, pool, draw));
  return parts;
}

bool StatisticApplies(const StatisticCounting& counting, DrawShape shape) {
  if (shape.perDraw < 1 || shape.perDraw >= shape.Count()) return false;
  return counting.applies == nullptr || counting.applies(shape);
}
