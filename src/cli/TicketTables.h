#pragma once
// The ticket book's tables as the command line and the report show them:
// the tickets, what they won, and the ledger.

#include <optional>
#include <string>
#include <vector>

#include "cli/TableOutput.h"
#include "core/Store.h"
#include "core/TicketBook.h"
#include "core/TicketResults.h"

// The book and the stored draws of every game it plays, read under one
// shared lock.
struct TicketsRead {
  TicketBook book;
  std::vector<StoredDraws> stored;  // one per game of the table, empty where no ticket plays it
  GameDraws Of(const GameRules& rules) const;
};

// nullopt after printing why the book or a game's draws cannot be read.
std::optional<TicketsRead> ReadTicketsAndDraws(const Store& store);

ResultTable TicketListTable(const TicketBook& book, const GameRules* game);

// Every ticket of the game in each of the draws (indexes from 0) it was
// played for, draw by draw.
std::vector<TicketResult> ResultsAt(const TicketsRead& read, const GameRules& game, const std::vector<size_t>& draws);

// One row per ticket and draw.
ResultTable WonTable(const TicketsRead& read, const std::vector<TicketResult>& results);
// "ticket 3: 4 hits, class 4, won 25.30 EUR" under each draw's line;
// everyTicket false leaves out the tickets that won nothing; one its draw
// could not judge is always there.
std::string WonText(const TicketsRead& read, const std::vector<TicketResult>& results, bool everyTicket);

ResultTable LedgerPeriods(const Ledger& ledger);
ResultTable LedgerClasses(const Ledger& ledger);
ResultTable LedgerReturns(const Ledger& ledger);
// What the figures can and cannot tell.
std::vector<std::string> LedgerNotes(const Ledger& ledger);
