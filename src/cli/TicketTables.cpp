#include "cli/TicketTables.h"

#include <algorithm>
#include <cmath>

#include "cli/CliSupport.h"
#include "core/GameVersions.h"
#include "core/Plural.h"
#include "core/TicketGame.h"
#include "core/Translation.h"

namespace {

std::string Money(int64_t cents, const std::string& currency) { return AmountText(cents) + " " + currency; }

// "3:2 4:10": combinations by class.
std::string ClassesText(const std::vector<int64_t>& counts) {
  std::string text;
  for (size_t c = 0; c < counts.size(); ++c) {
    if (counts[c] > 0) text += (text.empty() ? "" : " ") + std::to_string(c + 1) + ":" + std::to_string(counts[c]);
  }
  return text;
}

// "class 4" for one combination; "2 in class 3, 10 in class 4" for more.
std::string ClassesWords(const TicketResult& result) {
  const bool single = CombinationCount(*result.ticket->game, result.ticket->pools) == 1;
  std::string text;
  for (size_t c = 0; c < result.classCounts.size(); ++c) {
    if (result.classCounts[c] == 0) continue;
    text += text.empty() ? "" : ", ";
    text += single ? Fmt(_("class {}"), c + 1) : Fmt(_("{} in class {}"), result.classCounts[c], c + 1);
  }
  return text;
}

// "4 hits"; "3+1 hits" over two pools.
std::string HitsWords(const std::vector<int16_t>& hits) {
  if (hits.size() == 1) return Plural(hits.front(), "{} hit", "{} hits");
  std::string each;
  for (const int16_t h : hits) each += (each.empty() ? "" : "+") + std::to_string(h);
  return Fmt(_("{} hits"), each);
}

std::string ResultWords(const TicketResult& result) {
  const TicketEntry& ticket = *result.ticket;
  const int64_t combinations = CombinationCount(*ticket.game, ticket.pools);
  std::string text = Fmt(_("ticket {}"), ticket.id);
  if (combinations > 1) text += " (" + Plural(combinations, "{} combination", "{} combinations") + ")";
  if (!result.fault.empty())
    return text + Fmt(_(": not judged, its numbers do not fit this draw's rules: {}"), result.fault);
  text += ": " + HitsWords(result.bestHits);
  if (!result.Won()) return text + _(", no prize");
  text += ", " + ClassesWords(result);
  if (result.wonCents > 0 || result.unpricedWins == 0)
    text += Fmt(_(", won {}"), Money(result.wonCents, ticket.currency));
  if (result.unpricedWins > 0) {
    text += result.unpricedWins == combinations || result.wonCents == 0 ? _(", the amount not given")
                                                                        : _(" and more whose amount is not given");
  }
  if (result.bonusUnknownMatters) text += _(" (the bonus number is not known)");
  return text;
}

std::string DrawLine(const GameRules& game, const StoredDraws& stored, size_t n) {
  const Published& facts = FactsOf(stored.published, n);
  std::string line = Fmt(_("{} draw {}"), GameName(game), n + 1);
  if (facts.date.Known()) line += ", " + DateText(facts.date);
  line += ": " + DrawText(game, stored.draws[n]);
  if (facts.bonus != 0) line += Fmt(_(", bonus {}"), facts.bonus);
  return line;
}

Cell Amount(int64_t cents) { return Decimal{cents, 2}; }

// A list of numbers for a game of one pool, as the table always had it;
// the pools apart by "+" in text for more.
Cell NumbersCell(const TicketPools& pools) {
  if (pools.size() != 1) return TicketNumbersText(pools);
  NumberList numbers;
  numbers.values.assign(pools.front().begin(), pools.front().end());
  return numbers;
}

// A month and a year are data; the words for the rest are the reader's.
std::string PeriodName(const std::string& period) {
  if (period == "total") return _("total");
  if (period == "undated") return _("undated");
  return period;
}

// Two significant digits at least, so that a rare class's expected count
// does not read as none.
Cell Figure(long double value) {
  int places = 4;
  while (places < 10 && value > 0 && value < std::pow(10.0L, 1 - places)) ++places;
  Decimal figure = Rounded(value, places);
  figure.exact = value;
  return figure;
}

// "" for a game that never changed its rules; else the day they began.
std::string RulesName(const GameRules& game, const GameVersion& version) {
  if (!HasVersions(game)) return "";
  if (version.firstDraw[0] != '\0') return Fmt(_("from {}"), version.firstDraw);
  return Fmt(_("before {}"), game.Versions[1].firstDraw);
}

}  // namespace

GameDraws TicketsRead::Of(const GameRules& rules) const {
  const StoredDraws& game = stored[GameIndex(rules)];
  return {&rules, game.draws, game.published};
}

std::optional<TicketsRead> ReadTicketsAndDraws(const Store& store) {
  const LockFile reading = store.ReadLock();
  TicketBookReading book = ReadTicketBook(store.Directory());
  if (book.fault) {
    PrintFault(Fmt(_("{} (tizo check reports the ticket book)"), Describe(*book.fault)));
    return std::nullopt;
  }
  TicketsRead read{std::move(book.book), std::vector<StoredDraws>(AllGames().size())};
  for (const GameRules& rules : AllGames()) {
    const bool played = std::any_of(read.book.tickets.begin(), read.book.tickets.end(),
                                    [&](const TicketEntry& ticket) { return ticket.game == &rules; });
    if (!played) continue;
    StoredDraws stored = store.ReadAllPublished(rules);
    if (stored.fault) {
      PrintFault(Fmt(_("{} (tizo check lists what is wrong)"), Describe(*stored.fault)));
      return std::nullopt;
    }
    if (stored.sideFault) PrintFault(Fmt(_("warning: {}"), Describe(*stored.sideFault)));
    read.stored[GameIndex(rules)] = std::move(stored);
  }
  return read;
}

ResultTable TicketListTable(const TicketBook& book, const GameRules* game) {
  ResultTable table{{N_("ticket"), N_("game"), N_("numbers"), N_("combinations"), N_("first"), N_("draws"),
                     N_("stake"), N_("currency")},
                    {},
                    -1};
  for (const TicketEntry& t : book.tickets) {
    if (game != nullptr && t.game != game) continue;
    table.rows.push_back({int64_t{t.id}, GameName(*t.game), NumbersCell(t.pools), CombinationCount(*t.game, t.pools),
                          t.draws.from.Known() ? DateText(t.draws.from) : "#" + std::to_string(t.draws.firstDraw),
                          int64_t{t.draws.count}, Amount(t.stakeCents), t.currency});
  }
  return table;
}

std::vector<TicketResult> ResultsAt(const TicketsRead& read, const GameRules& game, const std::vector<size_t>& draws) {
  const GameDraws stored = read.Of(game);
  const PrizeIndex prizes(read.book.prizes);
  // Each ticket's draws once, sorted to be looked up in.
  std::vector<std::pair<const TicketEntry*, std::vector<size_t>>> played;
  for (const TicketEntry& ticket : read.book.tickets) {
    if (ticket.game != &game) continue;
    std::vector<size_t> drawn = DrawsPlayed(ticket.draws, stored).drawn;
    std::sort(drawn.begin(), drawn.end());
    played.emplace_back(&ticket, std::move(drawn));
  }
  std::vector<TicketResult> results;
  for (const size_t n : draws) {
    for (const auto& [ticket, drawn] : played) {
      if (std::binary_search(drawn.begin(), drawn.end(), n))
        results.push_back(JudgeTicket(*ticket, stored, n, prizes));
    }
  }
  return results;
}

ResultTable WonTable(const TicketsRead& read, const std::vector<TicketResult>& results) {
  ResultTable table{{N_("game"), N_("draw"), N_("date"), N_("ticket"), N_("hits"), N_("classes"), N_("won"),
                     N_("currency"), N_("unpriced")},
                    {},
                    -1};
  for (const TicketResult& r : results) {
    const GameRules& game = *r.ticket->game;
    const Published& facts = FactsOf(read.stored[GameIndex(game)].published, r.draw);
    table.rows.push_back({GameName(game), static_cast<int64_t>(r.draw + 1), DateText(facts.date),
                          int64_t{r.ticket->id}, int64_t{r.bestHits.empty() ? 0 : r.bestHits.front()},
                          ClassesText(r.classCounts), Amount(r.wonCents), r.ticket->currency, r.unpricedWins});
  }
  return table;
}

std::string WonText(const TicketsRead& read, const std::vector<TicketResult>& results, bool everyTicket) {
  std::string text;
  const TicketResult* previous = nullptr;
  for (const TicketResult& r : results) {
    if (!everyTicket && !r.Won() && r.fault.empty()) continue;
    if (previous == nullptr || previous->draw != r.draw || previous->ticket->game != r.ticket->game) {
      text += DrawLine(*r.ticket->game, read.stored[GameIndex(*r.ticket->game)], r.draw) + "\n";
    }
    text += "  " + ResultWords(r) + "\n";
    previous = &r;
  }
  return text;
}

ResultTable LedgerPeriods(const Ledger& ledger) {
  ResultTable table{{N_("period"), N_("currency"), N_("staked"), N_("won"), N_("net"), N_("unpriced")}, {}, -1};
  for (const std::vector<LedgerRow>* rows : {&ledger.months, &ledger.years, &ledger.totals}) {
    for (const LedgerRow& row : *rows) {
      table.rows.push_back({PeriodName(row.period), row.currency, Amount(row.stakedCents), Amount(row.wonCents),
                            Amount(row.NetCents()), row.unpricedWins});
    }
  }
  return table;
}

ResultTable LedgerClasses(const Ledger& ledger) {
  ResultTable table{{N_("game"), N_("rules"), N_("class"), N_("hits"), N_("won"), N_("expected")}, {}, -1};
  for (const ClassTally& tally : ledger.classes) {
    table.rows.push_back({GameName(*tally.game), RulesName(*tally.game, *tally.version), int64_t{tally.prizeClass},
                          TicketClassName(*tally.version, tally.prizeClass), tally.won, Figure(tally.expected)});
  }
  return table;
}

ResultTable LedgerReturns(const Ledger& ledger) {
  ResultTable table{{N_("currency"), N_("draws priced"), N_("draws played"), N_("staked"), N_("expected return"),
                     N_("realised return")},
                    {},
                    -1};
  for (const ReturnFigures& r : ledger.returns) {
    if (r.draws == 0 || r.staked <= 0) continue;
    const long double expected = r.expected / r.staked;
    const long double realised = static_cast<long double>(r.won) / r.staked;
    table.rows.push_back({r.currency, r.draws, r.drawsPlayed, Amount(static_cast<int64_t>(r.staked + 0.5L)),
                          Figure(expected), Figure(realised)});
  }
  return table;
}

std::vector<std::string> LedgerNotes(const Ledger& ledger) {
  std::vector<std::string> notes;
  notes.push_back(
      _("Stakes are booked in the month of each entry's first draw, winnings in their draw's; unpriced counts "
        "the combinations that won in a class whose amount the book does not give."));
  notes.push_back(
      _("Expected counts are exact for the combinations played, and the same for any others as many in the same "
        "draws."));
  if (!LedgerReturns(ledger).rows.empty()) {
    notes.push_back(
        _("The return is per 1 staked, over the draws whose every class has its amount in the book. The expected "
          "return is what these stakes bring on average over every possible draw at those amounts, and it is the "
          "same for any numbers; the realised one differs from it by luck alone. A ledger shows what happened, not "
          "skill: no choice of numbers, wheel or record of past draws changes what a combination can expect."));
  }
  if (ledger.unfit > 0) {
    notes.push_back(
        Fmt(PluralForm(ledger.unfit, "{} ticket draw not judged: the numbers do not fit that draw's rules.",
                       "{} ticket draws not judged: the numbers do not fit those draws' rules."),
            ledger.unfit));
  }
  if (ledger.toCome > 0)
    notes.push_back(Fmt(PluralForm(ledger.toCome, "{} ticket draw not drawn or not stored yet.",
                                   "{} ticket draws not drawn or not stored yet."),
                        ledger.toCome));
  return notes;
}
