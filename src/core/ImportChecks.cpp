#include "core/ImportChecks.h"
#include "core/PoolWords.h"

#include <algorithm>
#include <array>
#include <utility>

#include "core/GameVersions.h"
#include "core/Translation.h"

std::optional<Draw> CheckNumbers(ImportCollector& collector, std::span<int64_t> values, int line) {
  const GameRules& rules = collector.rules;
  bool sound = true;
  for (size_t p = 0; p < rules.Pools.size(); ++p) {
    const PoolRow& pool = rules.Pools[p];
    const bool main = p == 0 && pool.lowest == 1;
    std::array<bool, kMostHighestNumber + 1> seen{};
    const std::span<int64_t> own = values.subspan(PoolStart(rules.Pools, p), static_cast<size_t>(pool.drawn));
    for (int64_t value : own) {
      if (value < pool.lowest || value > pool.highest) {
        collector.Fault(line, [&] {
          return main ? Fmt(_("number {} is out of range 1-{}"), value, pool.highest)
                      : Fmt(_("{} {} is out of range {}-{}"), NumberWord(pool), value, pool.lowest, pool.highest);
        });
        sound = false;
      } else if (std::exchange(seen[static_cast<size_t>(value)], true)) {
        collector.Fault(line, [&] {
          return main ? Fmt(_("number {} appears twice"), value)
                      : Fmt(_("{} {} appears twice"), NumberWord(pool), value);
        });
        sound = false;
      }
    }
    std::sort(own.begin(), own.end());
  }
  if (!sound) return std::nullopt;
  Draw draw;
  draw.size = static_cast<int16_t>(values.size());
  for (size_t i = 0; i < values.size(); ++i) draw.numbers[i] = static_cast<int16_t>(values[i]);
  return draw;
}

bool CheckBonus(ImportCollector& collector, int64_t value, const Draw& draw, int line) {
  const GameRules& rules = collector.rules;
  const BonusFit fit = FitOfBonus(rules, draw, value);
  if (fit == BonusFit::NoBonus) {
    collector.Fault(line, [&] { return Fmt(_("bonus number {}: {} draws none"), value, rules.Name); });
  } else if (fit == BonusFit::OutOfRange) {
    const PoolRow& pool = rules.Pools[static_cast<size_t>(rules.Versions.back().bonusPool)];
    collector.Fault(line, [&] { return Fmt(_("bonus number {} is out of range 1-{}"), value, pool.highest); });
  } else if (fit == BonusFit::Drawn) {
    collector.Fault(line, [&] { return Fmt(_("bonus number {} is one of the draw's numbers"), value); });
  }
  return fit == BonusFit::Fits;
}

bool CheckVersion(ImportCollector& collector, const ParsedDraw& parsed) {
  const GameRules& rules = collector.rules;
  if (!HasVersions(rules) || !parsed.published.date.Known()) return true;
  const std::string fault = VersionFault(rules, VersionOn(rules, parsed.published.date), parsed.draw);
  if (!fault.empty())
    collector.Fault(parsed.line, [&] { return Fmt(_("{}, drawn {}"), fault, DateText(parsed.published.date)); });
  return fault.empty();
}
