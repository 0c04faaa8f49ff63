#include "core/TicketResults.h"

#include <algorithm>
#include <map>
#include <utility>

#include "core/GameVersions.h"
#include "core/TicketGame.h"

namespace {

int DateKey(CalendarDate date) { return date.year * 10000 + date.month * 100 + date.day; }

std::string MonthOf(CalendarDate date) { return date.Known() ? DateText(date).substr(0, 7) : "undated"; }
std::string YearOf(CalendarDate date) { return date.Known() ? DateText(date).substr(0, 4) : "undated"; }

using Periods = std::map<std::pair<std::string, std::string>, LedgerRow>;

LedgerRow& RowOf(Periods& periods, const std::string& period, const std::string& currency) {
  LedgerRow& row = periods[{period, currency}];
  row.period = period;
  row.currency = currency;
  return row;
}

// Books the sums on the date in every table.
void Book(Periods (&tables)[3], CalendarDate date, const std::string& currency, int64_t staked, int64_t won,
          int64_t unpriced) {
  const std::string periods[] = {MonthOf(date), YearOf(date), "total"};
  for (size_t t = 0; t < 3; ++t) {
    LedgerRow& row = RowOf(tables[t], periods[t], currency);
    row.stakedCents += staked;
    row.wonCents += won;
    row.unpricedWins += unpriced;
  }
}

std::vector<LedgerRow> Rows(const Periods& periods) {
  std::vector<LedgerRow> rows;
  for (const auto& [key, row] : periods) rows.push_back(row);
  return rows;
}

const GameDraws* DrawsOf(std::span<const GameDraws> games, const GameRules* game) {
  for (const GameDraws& draws : games) {
    if (draws.game == game) return &draws;
  }
  return nullptr;
}

}  // namespace

bool TicketResult::Won() const {
  return std::any_of(classCounts.begin(), classCounts.end(), [](int64_t count) { return count > 0; });
}

PlayedDraws DrawsPlayed(const TicketDraws& played, const GameDraws& stored) {
  PlayedDraws result;
  if (played.from.Known()) {
    std::vector<std::pair<CalendarDate, size_t>> dated;
    for (size_t n = 0; n < stored.draws.size(); ++n) {
      const CalendarDate date = FactsOf(stored.facts, n).date;
      if (date.Known() && !(date < played.from)) dated.emplace_back(date, n);
    }
    std::sort(dated.begin(), dated.end());
    for (size_t k = 0; k < dated.size() && k < static_cast<size_t>(played.count); ++k) {
      result.drawn.push_back(dated[k].second);
    }
  } else {
    for (int k = 0; k < played.count; ++k) {
      const auto n = static_cast<size_t>(played.firstDraw - 1 + k);
      if (n < stored.draws.size()) result.drawn.push_back(n);
    }
  }
  result.toCome = played.count - static_cast<int>(result.drawn.size());
  return result;
}

PrizeIndex::PrizeIndex(std::span<const PrizeAmount> prizes) {
  for (const PrizeAmount& p : prizes) {
    const int draw = p.date.Known() ? DateKey(p.date) : -p.draw;
    amounts_[{p.game, draw, p.prizeClass, p.currency}] = p.cents;
  }
}

std::optional<int64_t> PrizeIndex::Of(const GameRules& game, size_t n, const Published& facts, int prizeClass,
                                      const std::string& currency) const {
  if (facts.date.Known()) {
    if (const auto at = amounts_.find({&game, DateKey(facts.date), prizeClass, currency}); at != amounts_.end()) {
      return at->second;
    }
  }
  const auto at = amounts_.find({&game, -static_cast<int>(n + 1), prizeClass, currency});
  return at != amounts_.end() ? std::optional<int64_t>(at->second) : std::nullopt;
}

TicketResult JudgeTicket(const TicketEntry& ticket, const GameDraws& stored, size_t n, const PrizeIndex& prizes) {
  const GameRules& game = *ticket.game;
  const Published& facts = FactsOf(stored.facts, n);
  TicketResult result;
  result.ticket = &ticket;
  result.draw = n;
  result.version = &VersionOn(game, facts.date);
  result.bonusKnown = KnownBonus(facts).has_value();
  result.fault = TicketVersionFault(game, *result.version, ticket.pools);
  if (!result.fault.empty()) return result;
  EntryClasses classes = CountEntryClasses(TicketShape(*result.version), ticket.pools, stored.draws[n],
                                           KnownBonus(facts));
  result.classCounts = std::move(classes.counts);
  result.bestHits = std::move(classes.bestHits);
  result.bonusUnknownMatters = classes.bonusUnknownMatters;
  for (size_t c = 0; c < result.classCounts.size(); ++c) {
    if (result.classCounts[c] == 0) continue;
    const auto amount = prizes.Of(game, n, facts, static_cast<int>(c + 1), ticket.currency);
    if (amount) {
      result.wonCents += *amount * result.classCounts[c];
    } else {
      result.unpricedWins += result.classCounts[c];
    }
  }
  return result;
}

namespace {

// What one combination expects to win at the draw's amounts (chances: of
// each class, for one combination in one draw); nullopt
// unless the book gives every class's.
std::optional<long double> ExpectedWin(const PrizeIndex& prizes, const TicketEntry& ticket, size_t n,
                                       const Published& facts, const std::vector<long double>& chances) {
  long double expected = 0;
  for (size_t c = 0; c < chances.size(); ++c) {
    const auto amount = prizes.Of(*ticket.game, n, facts, static_cast<int>(c + 1), ticket.currency);
    if (!amount) return std::nullopt;
    expected += chances[c] * static_cast<long double>(*amount);
  }
  return expected;
}

// The ledger's sums as the entries and their draws come.
class LedgerCounts {
 public:
  explicit LedgerCounts(const TicketBook& book) : prizes_(book.prizes) {}

  void AddEntry(const TicketEntry& ticket, const GameDraws& stored) {
    const PlayedDraws draws = DrawsPlayed(ticket.draws, stored);
    toCome_ += draws.toCome;
    // Paid on the first draw's day where it is known, else on the day named.
    const CalendarDate first = draws.drawn.empty() ? CalendarDate{} : FactsOf(stored.facts, draws.drawn[0]).date;
    Book(tables_, first.Known() ? first : ticket.draws.from, ticket.currency, ticket.stakeCents, 0, 0);
    returns_[ticket.currency].currency = ticket.currency;
    for (const size_t n : draws.drawn) AddDraw(ticket, stored, n);
  }

  Ledger Sums() {
    Ledger ledger;
    ledger.months = Rows(tables_[0]);
    ledger.years = Rows(tables_[1]);
    ledger.totals = Rows(tables_[2]);
    for (const auto& [key, classes] : won_) {
      const auto [known, unknown] = played_[key.second];
      const std::vector<long double> expected = ExpectedTicketClasses(TicketShape(*key.second), known, unknown);
      for (size_t c = 0; c < expected.size(); ++c) {
        ledger.classes.push_back({key.first.second, key.second, static_cast<int>(c + 1), classes[c], expected[c]});
      }
    }
    for (const auto& [currency, figures] : returns_) ledger.returns.push_back(figures);
    ledger.toCome = toCome_;
    ledger.unfit = unfit_;
    return ledger;
  }

 private:
  void AddDraw(const TicketEntry& ticket, const GameDraws& stored, size_t n) {
    const Published& facts = FactsOf(stored.facts, n);
    const TicketResult result = JudgeTicket(ticket, stored, n, prizes_);
    ReturnFigures& figures = returns_[ticket.currency];
    ++figures.drawsPlayed;
    if (!result.fault.empty()) {
      ++unfit_;
      return;
    }
    Book(tables_, facts.date, ticket.currency, 0, result.wonCents, result.unpricedWins);
    const GameVersion* version = result.version;
    const auto combinations = static_cast<long double>(CombinationCount(*ticket.game, ticket.pools));
    (KnownBonus(facts) ? played_[version].first : played_[version].second) += combinations;
    std::vector<int64_t>& classes = won_[{{GameOrder(*ticket.game), ticket.game}, version}];
    classes.resize(result.classCounts.size());
    for (size_t c = 0; c < classes.size(); ++c) classes[c] += result.classCounts[c];
    std::vector<long double>& chances = chances_[version];
    if (chances.empty()) chances = ExpectedTicketClasses(TicketShape(*version), 1, 0);
    const std::optional<long double> expected = ExpectedWin(prizes_, ticket, n, facts, chances);
    if (!expected) return;
    ++figures.draws;
    figures.staked += static_cast<long double>(ticket.stakeCents) / ticket.draws.count;
    figures.expected += combinations * *expected;
    figures.won += result.wonCents;
  }

  // The table's games in its order, a game of the user's after them.
  static size_t GameOrder(const GameRules& game) {
    const size_t at = GameIndex(game);
    return at < kGames.size() ? at : kGames.size();
  }

  const PrizeIndex prizes_;
  Periods tables_[3];
  // combinations in draws with, without the bonus
  std::map<const GameVersion*, std::pair<long double, long double>> played_;
  // by game in the table's order, then version (oldest first: they are one array)
  using GameKey = std::pair<size_t, const GameRules*>;
  std::map<std::pair<GameKey, const GameVersion*>, std::vector<int64_t>> won_;
  std::map<std::string, ReturnFigures> returns_;
  std::map<const GameVersion*, std::vector<long double>> chances_;  // of each class, for one combination and draw
  int64_t toCome_ = 0;
  int64_t unfit_ = 0;
};

}  // namespace

Ledger MakeLedger(const TicketBook& book, std::span<const GameDraws> games) {
  LedgerCounts counts(book);
  for (const TicketEntry& ticket : book.tickets) {
    const GameDraws* stored = DrawsOf(games, ticket.game);
    counts.AddEntry(ticket, stored != nullptr ? *stored : GameDraws{ticket.game, {}, {}});
  }
  return counts.Sums();
}
