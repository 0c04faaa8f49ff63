#pragma once
// What the ticket book needs of a game's prizes, in one place: the rules a
// draw was held under, its prize classes, the classes an entry's
// combinations fall in at a draw, and each class's exact expected count.
// Classes are numbered from 1, the best, as the publishers number them,
// and a game that changed its rules numbers each version's own.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/Draw.h"
#include "core/GameRules.h"
#include "core/GameShape.h"
#include "core/TicketEntry.h"

// Whether the book keeps tickets of the game: every version's prize
// classes known.
bool TicketsPlayable(const GameRules& rules);
// The version's rules as the counting takes them, made once.
const GameShape& TicketShape(const GameVersion& version);
// The most classes of any version: what a prize amount may name.
size_t TicketClassCount(const GameRules& rules);
// "6", "5+bonus", "5+2", ...
std::string TicketClassName(const GameVersion& version, int prizeClass);

// One entry in one draw: how many of its combinations fall in each class
// (index 0 for class 1), counted over the pools' hits rather than one
// combination at a time, so that a system entry of a million costs no
// more than a single one.
struct EntryClasses {
  std::vector<int64_t> counts;
  std::vector<int16_t> bestHits;  // per pool: the most one combination has drawn
  // The bonus number is not known, and it would decide the class of some
  // combination; the class without it is counted.
  bool bonusUnknownMatters = false;
};
EntryClasses CountEntryClasses(const GameShape& shape, const TicketPools& pools, const Draw& draw,
                               std::optional<int16_t> bonus);

// Per class (index 0 for class 1): the expected count for one combination
// over `known` draws with their bonus number known and `unknown` without,
// exactly as CountEntryClasses counts them.
std::vector<long double> ExpectedTicketClasses(const GameShape& shape, long double known, long double unknown);
