#pragma once
// What the tickets of the book won in the draws they were played for, and
// the ledger of stakes and winnings: counted over every combination of a
// system entry, by the game's prize classes with the bonus number, paid by
// the prize amounts the book holds.

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "core/Draw.h"
#include "core/Published.h"
#include "core/TicketBook.h"

// A game's stored draws as the tickets meet them: the draws, and their
// facts (one per draw, or none where nothing is known of any).
struct GameDraws {
  const GameRules* game = nullptr;
  std::span<const Draw> draws;
  std::span<const Published> facts;
};

// The stored draws (indexes from 0) a ticket was played for, in the order
// played, and how many of its draws are not stored yet.
struct PlayedDraws {
  std::vector<size_t> drawn;
  int toCome = 0;
};
PlayedDraws DrawsPlayed(const TicketDraws& played, const GameDraws& stored);

// One ticket in one draw, by the rules the draw was held under.
struct TicketResult {
  const TicketEntry* ticket = nullptr;
  size_t draw = 0;  // index in the store, from 0
  const GameVersion* version = nullptr;
  // Why the ticket's numbers do not fit those rules; nothing is counted then.
  std::string fault;
  std::vector<int16_t> bestHits;     // per pool, the most one combination has drawn
  std::vector<int64_t> classCounts;  // combinations in each class, class 1 first
  bool bonusKnown = false;
  // The bonus number is not known, and it would decide the class of some
  // combination.
  bool bonusUnknownMatters = false;
  int64_t wonCents = 0;      // by the prize amounts given, in the ticket's currency
  int64_t unpricedWins = 0;  // combinations in a class whose amount is not given
  bool Won() const;
};

// The book's prize amounts, found by draw, class and currency.
class PrizeIndex {
 public:
  explicit PrizeIndex(std::span<const PrizeAmount> prizes);
  // What one combination won in the class at draw n (from 0), in the
  // currency: given for the draw's date or for its number; nullopt when
  // the book gives neither.
  std::optional<int64_t> Of(const GameRules& game, size_t n, const Published& facts, int prizeClass,
                            const std::string& currency) const;

 private:
  // game, the draw's date as YYYYMMDD or its number negated, class, currency
  using Key = std::tuple<const GameRules*, int, int, std::string>;
  std::map<Key, int64_t> amounts_;
};

TicketResult JudgeTicket(const TicketEntry& ticket, const GameDraws& stored, size_t n, const PrizeIndex& prizes);

// Stakes and winnings over a period: a month "2024-01", a year "2024", or
// "undated" where the store knows no date; "total" for all of them.
struct LedgerRow {
  std::string period;
  std::string currency;
  int64_t stakedCents = 0;
  int64_t wonCents = 0;
  int64_t unpricedWins = 0;
  int64_t NetCents() const { return wonCents - stakedCents; }
};

// A class's wins against their exact expected count for what was played,
// for each version of a game's rules apart.
struct ClassTally {
  const GameRules* game = nullptr;
  const GameVersion* version = nullptr;
  int prizeClass = 0;
  int64_t won = 0;
  long double expected = 0;
};

// Over the draws played whose prize amounts the book gives for every class:
// the share of the stakes that paid for them, what they were expected to
// return at those amounts, and what they did return.
struct ReturnFigures {
  std::string currency;
  int64_t draws = 0;  // ticket draws priced whole
  int64_t drawsPlayed = 0;
  long double staked = 0;  // in cents
  long double expected = 0;
  int64_t won = 0;
};

struct Ledger {
  std::vector<LedgerRow> months, years;  // by period, then currency; undated last
  std::vector<LedgerRow> totals;         // by currency
  std::vector<ClassTally> classes;       // per game played, class 1 first
  std::vector<ReturnFigures> returns;    // by currency
  int64_t toCome = 0;                    // ticket draws not stored yet
  int64_t unfit = 0;                     // ticket draws whose rules the numbers do not fit
};

// Stakes are booked on the date of each entry's first draw, winnings on
// their draw's.
Ledger MakeLedger(const TicketBook& book, std::span<const GameDraws> games);
