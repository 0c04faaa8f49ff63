#include "core/TicketGame.h"

#include <algorithm>
#include <array>
#include <map>

#include "core/ExpectedCounts.h"
#include "core/GameVersions.h"
#include "core/Pools.h"
#include "core/PrizeRules.h"

namespace {

// The combinations of one pool's numbers with exactly j drawn, split by
// whether they hold the bonus number: index j, then 0 without it, 1 with.
using PoolWays = std::vector<std::array<int64_t, 2>>;

PoolWays WaysOfPool(int picked, int drawnAmong, int perDraw, bool bonusAmong) {
  PoolWays ways(static_cast<size_t>(perDraw) + 1, {0, 0});
  const int missed = picked - drawnAmong;
  for (int j = 0; j <= perDraw; ++j) {
    const auto hit = static_cast<int64_t>(Binomial(drawnAmong, j));
    if (bonusAmong) {
      ways[static_cast<size_t>(j)] = {hit * static_cast<int64_t>(Binomial(missed - 1, perDraw - j)),
                                      hit * static_cast<int64_t>(Binomial(missed - 1, perDraw - j - 1))};
    } else {
      ways[static_cast<size_t>(j)][0] = hit * static_cast<int64_t>(Binomial(missed, perDraw - j));
    }
  }
  return ways;
}

int HitsAmong(const std::vector<int16_t>& numbers, const Draw& part) {
  const std::span<const int16_t> drawn = part.Numbers();
  return static_cast<int>(std::count_if(numbers.begin(), numbers.end(), [&](int16_t number) {
    return std::find(drawn.begin(), drawn.end(), number) != drawn.end();
  }));
}

// Every choice of hits in each pool from p on, with its combinations.
struct Tallying {
  const GameShape& shape;
  const std::vector<PoolWays>& ways;
  bool bonusUnknown;
  EntryClasses& result;
  TicketHits hits;

  void From(size_t p, int64_t combinations, bool bonus) {
    if (combinations == 0) return;
    if (p == ways.size()) {
      hits.bonus = bonus;
      if (const int c = ClassOf(shape.prizes, hits); c >= 0) result.counts[static_cast<size_t>(c)] += combinations;
      if (bonusUnknown && BonusCouldMoveClass()) result.bonusUnknownMatters = true;
      return;
    }
    for (size_t j = 0; j < ways[p].size(); ++j) {
      hits.hits[p] = static_cast<int16_t>(j);
      From(p + 1, combinations * ways[p][j][0], bonus);
      From(p + 1, combinations * ways[p][j][1], true);
    }
  }

  // These combinations hold numbers of the bonus pool that the draw
  // missed, any of which the unknown bonus could be, and it would change
  // their class.
  bool BonusCouldMoveClass() const {
    if (!shape.bonus) return false;
    const auto pool = static_cast<size_t>(shape.bonus->pool);
    if (hits.hits[pool] >= shape.pools[pool].drawn) return false;
    TicketHits with = hits;
    with.bonus = true;
    return ClassOf(shape.prizes, with) != ClassOf(shape.prizes, hits);
  }
};

}  // namespace

bool TicketsPlayable(const GameRules& rules) {
  return !rules.Versions.empty() && std::all_of(rules.Versions.begin(), rules.Versions.end(),
                                                [](const GameVersion& version) { return !version.prizes.empty(); });
}

const GameShape& TicketShape(const GameVersion& version) {
  static std::map<const GameVersion*, GameShape> shapes;
  auto at = shapes.find(&version);
  if (at == shapes.end()) at = shapes.emplace(&version, ShapeOfVersion(version)).first;
  return at->second;
}

size_t TicketClassCount(const GameRules& rules) {
  size_t most = 0;
  for (const GameVersion& version : rules.Versions) most = std::max(most, version.prizes.size());
  return most;
}

std::string TicketClassName(const GameVersion& version, int prizeClass) {
  return version.prizes[static_cast<size_t>(prizeClass - 1)].name;
}

EntryClasses CountEntryClasses(const GameShape& shape, const TicketPools& pools, const Draw& draw,
                               std::optional<int16_t> bonus) {
  EntryClasses result;
  result.counts.assign(shape.prizes.size(), 0);
  std::vector<PoolWays> ways;
  for (size_t p = 0; p < shape.pools.size() && p < pools.size(); ++p) {
    const std::vector<int16_t>& numbers = pools[p];
    const int drawnAmong = HitsAmong(numbers, PoolPart(shape, p, draw));
    const bool bonusPool = shape.bonus && static_cast<size_t>(shape.bonus->pool) == p;
    const bool bonusAmong = bonusPool && bonus && std::find(numbers.begin(), numbers.end(), *bonus) != numbers.end();
    ways.push_back(WaysOfPool(static_cast<int>(numbers.size()), drawnAmong, shape.pools[p].drawn, bonusAmong));
    result.bestHits.push_back(static_cast<int16_t>(std::min<int>(drawnAmong, shape.pools[p].drawn)));
  }
  Tallying tallying{shape, ways, !bonus.has_value(), result, {std::vector<int16_t>(ways.size()), false}};
  tallying.From(0, 1, false);
  return result;
}

std::vector<long double> ExpectedTicketClasses(const GameShape& shape, long double known, long double unknown) {
  return ExpectedClassCounts(shape, shape.prizes, known, unknown);
}
