#include "core/TicketBook.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <string_view>
#include <tuple>

#include "core/AsciiText.h"
#include "core/FileAccess.h"
#include "core/StoreDirectory.h"
#include "core/TicketGame.h"
#include "core/Translation.h"
#include "core/TrustedFile.h"

namespace {

constexpr std::string_view kVersionLine = "tizo tickets 1";
// The largest book of kMostTicketsInBook tickets of 20 numbers.
constexpr size_t kMostBookBytes = size_t{32} << 20;

Fault BookFault(const std::string& name, int line, const std::string& reason) {
  return {FaultKind::Refused, name, line, reason};
}

// Tizo alone writes the file, in lower case; another case is only looked
// for in a directory already listed.
std::string BookName(StoreDirectory& directory) {
  if (faccessat(directory.Descriptor(), kTicketBookFile, F_OK, 0) == 0) return kTicketBookFile;
  return directory.Listing().IsListed() ? directory.ExistingFileName(kTicketBookFile) : "";
}

// The whole file, or the fault of one that cannot be believed.
std::optional<Fault> ReadWhole(StoreDirectory& directory, const std::string& name, std::string& text) {
  if (auto problem = ReadTrustedFile(directory, name, kMostBookBytes, _(": its tickets are not believed"), text)) {
    return BookFault(name, 0, *problem);
  }
  return std::nullopt;
}

bool ReadNumber(std::string_view text, int lowest, int highest, int& value) {
  if (text.empty() || text[0] == '0') return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && value >= lowest && value <= highest;
}

// A draw as a ticket or a prize names it: YYYY-MM-DD or #N.
std::string ReadDrawField(std::string_view text, CalendarDate& date, int& draw) {
  if (text.starts_with('#')) {
    if (!ReadNumber(text.substr(1), 1, kMostDraws, draw)) return _("no draw #1 to #32767");
    return "";
  }
  const DateReading reading = ReadDate(text);
  if (reading.form != DateForm::Valid || DateText(reading.date) != text) {
    return _("the draw is no YYYY-MM-DD of the calendar or #N");
  }
  date = reading.date;
  return "";
}

std::string DrawField(CalendarDate date, int draw) {
  return date.Known() ? DateText(date) : "#" + std::to_string(draw);
}

std::string ReadMoney(std::string_view amount, std::string_view currency, int64_t& cents, std::string& code) {
  const auto read = ReadAmount(amount);
  if (!read || amount.find(',') != std::string_view::npos) return _("the amount is no sum such as 12.50");
  if (!IsCurrency(currency)) return _("the currency is not three capital letters");
  cents = *read;
  code = currency;
  return "";
}

std::string ReadTicketLine(const std::vector<std::string_view>& f, TicketEntry& ticket) {
  if (f.size() != 8) return _("a ticket line is eight fields apart by tabs");
  if (!ReadNumber(f[1], 1, kMostTicketsInBook * 100, ticket.id)) return _("no ticket number");
  ticket.game = FindGame(f[2]);
  if (ticket.game == nullptr || f[2] != ticket.game->Name || !TicketsPlayable(*ticket.game)) {
    return _("no game the ticket book takes");
  }
  // Pools apart by " + ", each ascending, as TicketNumbersText writes them.
  std::vector<int> typed;
  const size_t pools = ticket.game->Pools.size();
  for (std::string_view rest = f[3]; !rest.empty();) {
    const size_t blank = rest.find(' ');
    const std::string_view field = rest.substr(0, blank);
    int number = 0;
    if (field == "+" && pools > 1) {
      typed.push_back(kPoolMark);
    } else if (field == "0" && pools > 1) {
      typed.push_back(0);  // a pool such as the Superzahl starts at 0
    } else if (!ReadNumber(field, 1, kMostHighestNumber, number)) {
      return Fmt(_("the numbers do not read: \"{}\" is not a number of the game"), field);
    } else {
      typed.push_back(number);
    }
    rest.remove_prefix(blank == std::string_view::npos ? rest.size() : blank + 1);
  }
  if (pools > 1 && std::count(typed.begin(), typed.end(), kPoolMark) != static_cast<std::ptrdiff_t>(pools - 1)) {
    return _("the numbers are not each pool's apart by \" + \"");
  }
  TypedTicket read = ReadTicketNumbers(*ticket.game, typed);
  if (!read.fault.empty()) return read.fault;
  for (size_t p = 0, k = 0; p < read.pools.size(); ++p, ++k) {
    const auto begin = typed.begin() + static_cast<std::ptrdiff_t>(k);
    k += read.pools[p].size();
    if (!std::is_sorted(begin, begin + static_cast<std::ptrdiff_t>(read.pools[p].size()))) {
      return _("the numbers are not ascending");
    }
  }
  ticket.pools = std::move(read.pools);
  if (const std::string fault = ReadDrawField(f[4], ticket.draws.from, ticket.draws.firstDraw); !fault.empty())
    return fault;
  if (!ReadNumber(f[5], 1, kMostDraws, ticket.draws.count)) return _("no count of draws from 1 to 32767");
  return ReadMoney(f[6], f[7], ticket.stakeCents, ticket.currency);
}

std::string ReadPrizeLine(const std::vector<std::string_view>& f, PrizeAmount& prize) {
  if (f.size() != 6) return _("a prize line is six fields apart by tabs");
  prize.game = FindGame(f[1]);
  if (prize.game == nullptr || f[1] != prize.game->Name || !TicketsPlayable(*prize.game)) {
    return _("no game the ticket book takes");
  }
  if (const std::string fault = ReadDrawField(f[2], prize.date, prize.draw); !fault.empty()) return fault;
  if (!ReadNumber(f[3], 1, static_cast<int>(TicketClassCount(*prize.game)), prize.prizeClass)) {
    return Fmt(_("no prize class from 1 to {}"), TicketClassCount(*prize.game));
  }
  return ReadMoney(f[4], f[5], prize.cents, prize.currency);
}

// The line's content into the book, or why it does not read.
std::string ReadBookLine(std::string_view line, TicketBook& book, bool& sawNext) {
  const std::vector<std::string_view> f = SplitAt(line, '\t');
  if (f[0] == "next") {
    if (f.size() != 2 || sawNext || !ReadNumber(f[1], 1, kMostTicketsInBook * 100, book.nextId))
      return _("the next ticket number does not read");
    sawNext = true;
    return "";
  }
  if (f[0] == "ticket") {
    TicketEntry ticket;
    if (std::string fault = ReadTicketLine(f, ticket); !fault.empty()) return fault;
    if (!book.tickets.empty() && book.tickets.back().id >= ticket.id)
      return _("the tickets are not in ascending order");
    if (book.tickets.size() >= static_cast<size_t>(kMostTicketsInBook)) return _("more tickets than the book holds");
    book.tickets.push_back(std::move(ticket));
    return "";
  }
  if (f[0] == "prize") {
    PrizeAmount prize;
    if (std::string fault = ReadPrizeLine(f, prize); !fault.empty()) return fault;
    book.prizes.push_back(std::move(prize));
    return "";
  }
  return _("neither a ticket, a prize nor the next number");
}

}  // namespace

TicketBookReading ReadTicketBook(StoreDirectory& directory) {
  const std::string name = BookName(directory);
  if (name.empty()) return {};
  std::string text;
  if (auto fault = ReadWhole(directory, name, text)) return {{}, true, std::move(fault)};
  return ReadTicketBookText(name, text);
}

TicketBookReading ReadTicketBookText(const std::string& name, std::string_view text) {
  TicketBookReading reading;
  reading.exists = true;
  if (text.empty()) {
    reading.fault = BookFault(name, 0, _("is empty: not even its version line is there"));
    return reading;
  }
  std::string_view rest = text;
  bool sawNext = false;
  for (int number = 1; !rest.empty(); ++number) {
    const size_t end = rest.find('\n');
    if (end == std::string_view::npos) {
      reading.fault = BookFault(name, number, "the last line has no line end: the file was cut short");
      return reading;
    }
    const std::string_view line = rest.substr(0, end);
    rest.remove_prefix(end + 1);
    if (number == 1) {
      if (line != kVersionLine) {
        reading.fault = BookFault(name, 1,
                                  "not a ticket book of this version (its first line is not \"" +
                                      std::string(kVersionLine) + "\")");
        return reading;
      }
      continue;
    }
    if (line.empty() || line[0] == '#') continue;
    if (const std::string fault = ReadBookLine(line, reading.book, sawNext); !fault.empty()) {
      reading.fault = BookFault(name, number, fault);
      return reading;
    }
  }
  const int highest = reading.book.tickets.empty() ? 0 : reading.book.tickets.back().id;
  if (reading.book.nextId <= highest) reading.book.nextId = highest + 1;
  return reading;
}

std::string TicketBookContent(const TicketBook& book) {
  std::string content = std::string(kVersionLine) + "\n";
  content +=
      "# Tizo's ticket book. Fields apart by tabs. ticket: number, game, numbers, first draw (YYYY-MM-DD: the first "
      "draw from that day; #N: the store's draw N), draws, stake for the whole entry, currency. prize: game, draw, "
      "class (1 the best), amount for one combination, currency.\n";
  content += "next\t" + std::to_string(book.nextId) + "\n";
  for (const TicketEntry& t : book.tickets) {
    content += "ticket\t" + std::to_string(t.id) + "\t" + t.game->Name + "\t" + TicketNumbersText(t.pools) + "\t" +
               DrawField(t.draws.from, t.draws.firstDraw) + "\t" + std::to_string(t.draws.count) + "\t" +
               AmountText(t.stakeCents) + "\t" + t.currency + "\n";
  }
  for (const PrizeAmount& p : book.prizes) {
    content += std::string("prize\t") + p.game->Name + "\t" + DrawField(p.date, p.draw) + "\t" +
               std::to_string(p.prizeClass) + "\t" + AmountText(p.cents) + "\t" + p.currency + "\n";
  }
  return content;
}

void SetPrizes(TicketBook& book, std::span<const PrizeAmount> prizes) {
  // A publisher's table holds thousands of rows: each is found by its key.
  using Key = std::tuple<const GameRules*, CalendarDate, int, int>;
  std::map<Key, size_t> at;
  for (size_t k = 0; k < book.prizes.size(); ++k) {
    const PrizeAmount& p = book.prizes[k];
    at[{p.game, p.date, p.draw, p.prizeClass}] = k;
  }
  for (const PrizeAmount& prize : prizes) {
    const auto [place, added] = at.try_emplace({prize.game, prize.date, prize.draw, prize.prizeClass},
                                               book.prizes.size());
    if (added) {
      book.prizes.push_back(prize);
    } else {
      book.prizes[place->second] = prize;
    }
  }
}

std::optional<Fault> ChangeTicketBook(Store& store, const std::function<std::optional<Fault>(TicketBook&)>& change) {
  return store.Write([&](StoreWriter&) -> std::optional<Fault> {
    StoreDirectory& directory = store.Directory();
    TicketBookReading reading = ReadTicketBook(directory);
    if (reading.fault) {
      Fault fault = *reading.fault;
      fault.detail += _("; the ticket book is not changed until it is mended");
      return fault;
    }
    if (auto fault = change(reading.book)) return fault;
    const std::string name = reading.exists ? BookName(directory) : kTicketBookFile;
    if (!directory.ReplaceFile(name, TicketBookContent(reading.book), 0600)) {
      return Fault(FaultKind::CannotWrite, name, 0, "", directory.LastFileErrorNumber());
    }
    return std::nullopt;
  });
}
