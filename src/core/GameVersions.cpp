#include "core/GameVersions.h"
#include "core/PoolWords.h"

#include <algorithm>

#include "core/ExpectedCounts.h"
#include "core/Translation.h"

CalendarDate FirstDrawOf(const GameVersion& version) { return ReadDate(version.firstDraw).date; }

const GameVersion& VersionOn(const GameRules& rules, CalendarDate date) {
  if (!date.Known()) return LatestVersion(rules);
  const GameVersion* found = &rules.Versions.front();
  for (const GameVersion& version : rules.Versions) {
    const CalendarDate first = FirstDrawOf(version);
    if (!first.Known() || first <= date) found = &version;
  }
  return *found;
}

std::string VersionFault(const GameRules& rules, const GameVersion& version, const Draw& draw) {
  const std::span<const int16_t> numbers = draw.Numbers();
  // A game that changed names the rules the draw was held to.
  std::string rulesText;
  if (HasVersions(rules)) {
    rulesText = version.firstDraw[0] != '\0' ? Fmt(_(" of the rules from {}"), version.firstDraw)
                                             : Fmt(_(" of the rules before {}"), rules.Versions[1].firstDraw);
  }
  for (size_t p = 0; p < version.pools.size(); ++p) {
    const PoolRow& pool = version.pools[p];
    const size_t start = PoolStart(version.pools, p);
    for (size_t k = start; k < start + static_cast<size_t>(pool.drawn) && k < numbers.size(); ++k) {
      if (numbers[k] < pool.lowest || numbers[k] > pool.highest) {
        return Fmt(_("{} {} is out of range {}-{}"), NumberWord(pool), numbers[k], pool.lowest, pool.highest) +
               rulesText;
      }
    }
  }
  return "";
}

GameShape ShapeOfVersion(const GameVersion& version) {
  GameShape shape;
  for (const PoolRow& pool : version.pools) {
    shape.pools.push_back({pool.drawn, pool.lowest, pool.highest, true, pool.name});
  }
  if (version.bonusPool >= 0) shape.bonus = BonusShape{1, version.bonusPool, version.bonusName};
  for (const PrizeRow& row : version.prizes) {
    PrizeRule rule{row.name, {}, row.bonus};
    rule.hits.assign(row.hits.begin(), row.hits.begin() + static_cast<std::ptrdiff_t>(version.pools.size()));
    shape.prizes.push_back(std::move(rule));
  }
  return shape;
}

std::optional<uint64_t> TopClassWays(const GameVersion& version) {
  if (version.prizes.empty() || version.prizes.front().bonus != BonusNeed::Ignored) return std::nullopt;
  uint64_t ways = 1;
  for (size_t p = 0; p < version.pools.size(); ++p) {
    const PoolRow& pool = version.pools[p];
    if (version.prizes.front().hits[p] != pool.drawn) return std::nullopt;
    ways *= Binomial(pool.highest - pool.lowest + 1, pool.drawn);
  }
  return ways;
}
