// A ticket book of any bytes: what reads is a book the program could have
// written (each ticket a ticket of its game, numbered in ascending order
// below the next number), and written out and read again it is the same
// book, byte for byte the second time.
#include <algorithm>
#include <string_view>

#include "FuzzSupport.h"
#include "core/TicketBook.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const TicketBookReading reading = ReadTicketBookText("tickets.txt", text);
  if (reading.fault) {
    FuzzCheck(reading.fault->file == "tickets.txt", "a fault names the book");
    return 0;
  }
  const TicketBook& book = reading.book;
  int previous = 0;
  for (const TicketEntry& ticket : book.tickets) {
    FuzzCheck(TicketNumbersFault(*ticket.game, ticket.pools).empty(), "a ticket of its game");
    for (const std::vector<int16_t>& pool : ticket.pools) {
      FuzzCheck(std::is_sorted(pool.begin(), pool.end()), "ascending numbers");
    }
    FuzzCheck(ticket.id > previous, "ascending ticket numbers");
    FuzzCheck(ticket.draws.from.Known() != (ticket.draws.firstDraw > 0), "a date or a draw number");
    FuzzCheck(IsCurrency(ticket.currency), "a currency");
    previous = ticket.id;
  }
  FuzzCheck(book.nextId > previous, "the next number after every ticket's");
  const std::string content = TicketBookContent(book);
  const TicketBookReading again = ReadTicketBookText("tickets.txt", content);
  FuzzCheck(!again.fault && again.book == book, "written out, the same book reads back");
  FuzzCheck(TicketBookContent(again.book) == content, "and writes the same bytes");
  return 0;
}
