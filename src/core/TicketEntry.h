#pragma once
// A ticket as the player played it: its game, its numbers, the draws it
// was played for and what it cost. A system entry holds more numbers than
// the game draws and stands for every combination of them: 7 numbers of
// 6/45 are 7 tickets, 8 are 28, 10 are 210; 3 euro numbers of a
// Eurojackpot entry treble them.

#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/GameRules.h"
#include "core/Published.h"

// Most numbers of an entry's first pool; a later pool may be played whole.
constexpr int kMostTicketNumbers = 20;
// A stake or a prize, in cents: a billion euros is past any of them.
constexpr int64_t kMostCents = int64_t{100'000'000'000};
// A "+" between two pools' numbers, as a player types them: no number of
// any pool, nor one a player would type.
constexpr int kPoolMark = std::numeric_limits<int>::min();

// The draws a ticket was played for: `count` of them from the first dated
// on or after `from`, or, where the store keeps no dates, from the store's
// draw `firstDraw` on.
struct TicketDraws {
  CalendarDate from;
  int firstDraw = 0;  // 0 when from is given
  int count = 1;
  bool operator==(const TicketDraws&) const = default;
};

// Each pool's numbers, ascending: 1 2 3 4 5 and 6 7 of a Eurojackpot entry.
using TicketPools = std::vector<std::vector<int16_t>>;

struct TicketEntry {
  int id = 0;
  const GameRules* game = nullptr;
  TicketPools pools;  // one list per pool of the game
  TicketDraws draws;
  int64_t stakeCents = 0;  // the whole entry: every combination, every draw
  std::string currency = "EUR";
  bool operator==(const TicketEntry&) const = default;
};

// The numbers as typed into pools, each sorted: a kPoolMark between pools,
// or, for a game of more pools typed without one, exactly as many as the
// game draws, pool after pool. fault: why they are no ticket of the game
// under any of its rules (see TicketNumbersFault); "" when they are one.
struct TypedTicket {
  TicketPools pools;
  std::string fault;
};
TypedTicket ReadTicketNumbers(const GameRules& rules, std::span<const int> typed);

// Why the pools are no ticket of the game: each pool as many different
// numbers of its range as it draws, more for a system entry (the first
// pool up to kMostTicketNumbers, a later pool of two or more up to all of
// it; a pool of one number, such as a Superzahl, is one). "" when they are
// one; the range is the widest of the game's rules.
std::string TicketNumbersFault(const GameRules& rules, const TicketPools& pools);
// Why the pools do not fit the rules of a version (a Loto 7 number 38
// after the game went to 7/35); "" when they do.
std::string TicketVersionFault(const GameRules& rules, const GameVersion& version, const TicketPools& pools);

// How many combinations the entry stands for: the product over its pools
// of C(n, K), 7 for 6 numbers and 2 euro numbers of 7 and 2.
int64_t CombinationCount(const GameRules& rules, const TicketPools& pools);

// "12.50" into cents; nullopt unless it is a sum from 0 to kMostCents with
// at most two decimals, a point or a comma before them.
std::optional<int64_t> ReadAmount(std::string_view text);
// Cents as "12.50".
std::string AmountText(int64_t cents);
// Three capital letters, as ISO 4217 writes a currency.
bool IsCurrency(std::string_view text);

// "1 2 3 4 5 6 7"; "3 17 22 41 50 + 4 12" for a game of two pools.
std::string TicketNumbersText(const TicketPools& pools);
// "from 2024-01-07, 3 draws", "draw 12", ...
std::string TicketDrawsText(const TicketDraws& draws);
