#include "core/TicketEntry.h"
#include "core/PoolWords.h"

#include <algorithm>
#include <charconv>

#include "core/ExpectedCounts.h"
#include "core/GameVersions.h"
#include "core/Plural.h"
#include "core/Translation.h"

namespace {

// Most numbers of pool p an entry holds.
int MostPicked(const PoolRow& pool, size_t p) {
  if (p == 0) return kMostTicketNumbers;
  return pool.drawn == 1 ? 1 : pool.highest - pool.lowest + 1;
}

// The main pool in the words the one-pool games always had; a later pool
// by its name.
std::string PoolFault(const GameRules& rules, size_t p, const std::string& detail) {
  const PoolRow& pool = rules.Pools[p];
  if (p == 0) {
    return Fmt(_("a {1} ticket is {2} to {3} different numbers from 1 to {4}; {5}"), GameName(rules), pool.drawn,
               MostPicked(pool, p), pool.highest, detail);
  }
  if (pool.drawn == 1) {
    return Fmt(_("a {1} ticket has one {2} from {3} to {4}; {5}"), GameName(rules), NumberWord(pool), pool.lowest,
               pool.highest, detail);
  }
  return Fmt(_("a {1} ticket has {2} to {3} different {4} from {5} to {6}; {7}"), GameName(rules), pool.drawn,
             MostPicked(pool, p), PoolWord(pool), pool.lowest, pool.highest, detail);
}

}  // namespace

TypedTicket ReadTicketNumbers(const GameRules& rules, std::span<const int> typed) {
  TypedTicket ticket;
  const size_t pools = rules.Pools.size();
  const bool marked = std::find(typed.begin(), typed.end(), kPoolMark) != typed.end();
  if (!marked && pools > 1 && typed.size() != static_cast<size_t>(rules.NumbersPerDraw)) {
    ticket.fault = Fmt(_("a {} ticket of more numbers than the game draws gives each pool's after a +, as in {}"),
                       GameName(rules),
                       pools == 2 && rules.Pools[1].drawn == 1 ? "1 2 3 4 5 6 7 + 4" : "1 2 3 4 5 6 + 7 8");
    return ticket;
  }
  ticket.pools.emplace_back();
  for (size_t k = 0; k < typed.size(); ++k) {
    // Unmarked, each pool starts where the pools before it end.
    const bool unmarkedStart = !marked && ticket.pools.size() < pools &&
                               k == PoolStart(rules.Pools, ticket.pools.size());
    if (typed[k] == kPoolMark || unmarkedStart) {
      ticket.pools.emplace_back();
      if (typed[k] == kPoolMark) continue;
    }
    // Past every pool's range, and past what an int16_t holds.
    if (typed[k] < 0 || typed[k] > kMostHighestNumber) {
      ticket.fault = PoolFault(rules, std::min(ticket.pools.size(), pools) - 1,
                               Fmt(_("{} is out of range"), typed[k]));
      return ticket;
    }
    ticket.pools.back().push_back(static_cast<int16_t>(typed[k]));
  }
  for (std::vector<int16_t>& pool : ticket.pools) std::sort(pool.begin(), pool.end());
  ticket.fault = TicketNumbersFault(rules, ticket.pools);
  return ticket;
}

std::string TicketNumbersFault(const GameRules& rules, const TicketPools& pools) {
  if (pools.size() != rules.Pools.size()) {
    return Fmt(PluralForm(static_cast<long>(rules.Pools.size()), "a {1} ticket has {2} pool of numbers",
                          "a {1} ticket has {2} pools of numbers, a + between them"),
               GameName(rules), rules.Pools.size());
  }
  for (size_t p = 0; p < pools.size(); ++p) {
    const PoolRow& pool = rules.Pools[p];
    const std::vector<int16_t>& numbers = pools[p];
    if (numbers.size() < static_cast<size_t>(pool.drawn) ||
        numbers.size() > static_cast<size_t>(MostPicked(pool, p))) {
      return PoolFault(rules, p, Fmt(_("{} given"), numbers.size()));
    }
    std::vector<int16_t> sorted = numbers;
    std::sort(sorted.begin(), sorted.end());
    for (size_t k = 0; k < sorted.size(); ++k) {
      if (sorted[k] < pool.lowest || sorted[k] > pool.highest) {
        return PoolFault(rules, p, Fmt(_("{} is out of range"), sorted[k]));
      }
      if (k > 0 && sorted[k] == sorted[k - 1]) return PoolFault(rules, p, Fmt(_("{} is repeated"), sorted[k]));
    }
  }
  return "";
}

std::string TicketVersionFault(const GameRules& rules, const GameVersion& version, const TicketPools& pools) {
  if (!HasVersions(rules)) return "";
  const std::string rulesText = version.firstDraw[0] != '\0'
                                    ? Fmt(_(" of the rules from {}"), version.firstDraw)
                                    : Fmt(_(" of the rules before {}"), rules.Versions[1].firstDraw);
  for (size_t p = 0; p < pools.size() && p < version.pools.size(); ++p) {
    const PoolRow& pool = version.pools[p];
    for (const int16_t number : pools[p]) {
      if (number < pool.lowest || number > pool.highest) {
        return Fmt(_("{} {} is out of range {}-{}"), NumberWord(pool), number, pool.lowest, pool.highest) + rulesText;
      }
    }
  }
  return "";
}

int64_t CombinationCount(const GameRules& rules, const TicketPools& pools) {
  int64_t ways = 1;
  for (size_t p = 0; p < pools.size() && p < rules.Pools.size(); ++p) {
    ways *= static_cast<int64_t>(Binomial(static_cast<int>(pools[p].size()), rules.Pools[p].drawn));
  }
  return ways;
}

std::optional<int64_t> ReadAmount(std::string_view text) {
  const size_t point = text.find_first_of(".,");
  const std::string_view whole = text.substr(0, point);
  const std::string_view decimals = point == std::string_view::npos ? "" : text.substr(point + 1);
  if (whole.empty() || whole.size() > 12 || decimals.size() > 2 ||
      (point != std::string_view::npos && decimals.empty()))
    return std::nullopt;
  int64_t units = 0;
  for (const char ch : whole) {
    if (ch < '0' || ch > '9') return std::nullopt;
    units = units * 10 + (ch - '0');
  }
  int64_t cents = 0;
  for (size_t k = 0; k < 2; ++k) {
    const char ch = k < decimals.size() ? decimals[k] : '0';
    if (ch < '0' || ch > '9') return std::nullopt;
    cents = cents * 10 + (ch - '0');
  }
  const int64_t total = units * 100 + cents;
  if (total > kMostCents) return std::nullopt;
  return total;
}

std::string AmountText(int64_t cents) {
  const std::string sign = cents < 0 ? "-" : "";
  const int64_t size = cents < 0 ? -cents : cents;
  const int64_t part = size % 100;
  return sign + std::to_string(size / 100) + (part < 10 ? ".0" : ".") + std::to_string(part);
}

bool IsCurrency(std::string_view text) {
  return text.size() == 3 && std::all_of(text.begin(), text.end(), [](char ch) { return ch >= 'A' && ch <= 'Z'; });
}

std::string TicketNumbersText(const TicketPools& pools) {
  std::string text;
  for (const std::vector<int16_t>& pool : pools) {
    if (!text.empty()) text += " +";
    for (const int16_t number : pool) text += (text.empty() ? "" : " ") + std::to_string(number);
  }
  return text;
}

std::string TicketDrawsText(const TicketDraws& draws) {
  const std::string first = draws.from.Known() ? DateText(draws.from) : Fmt(_("draw {}"), draws.firstDraw);
  if (draws.count == 1) return draws.from.Known() ? Fmt(_("the first draw from {}"), first) : first;
  return Fmt(_("{} from {}"), Plural(draws.count, "{} draw", "{} draws"), first);
}
