#pragma once
// The parts of `tizo tickets`: each owns its options and its work, as a
// command does; TicketsCommand.cpp lists them.

#include <memory>
#include <string>

#include "cli/Command.h"
#include "cli/TableOutput.h"
#include "core/Published.h"

class TicketPart {
 public:
  virtual ~TicketPart() = default;
  virtual void AddOptions(CLI::App& part) = 0;
  // What the parser cannot see; throws UsageError.
  virtual void CheckValues() {}
  virtual int Run(const CommandContext& context) = 0;
};

std::unique_ptr<TicketPart> MakeTicketsAdd();
std::unique_ptr<TicketPart> MakeTicketsPrize();
std::unique_ptr<TicketPart> MakeTicketsWon();
std::unique_ptr<TicketPart> MakeTicketsLedger();
std::unique_ptr<TicketPart> MakeTicketsExport();
std::unique_ptr<TicketPart> MakeTicketsImport();

// --date DATE or --draw N, not both: the first draw a ticket was played
// for, or the draw a prize was paid in.
void AddDrawChoice(CLI::App& part, CalendarDate& date, int& draw, const std::string& dateHelp,
                   const std::string& drawHelp);
// Throws the UsageError of a part ("tickets add") given neither.
void NeedDrawChoice(CalendarDate date, int draw, const std::string& part);

// Throws the UsageError of a game whose prize classes the book cannot tell.
void NeedPlayable(const GameRules& rules);

// The table in the chosen format on standard output, under its name in JSON.
void WriteTicketTable(const ResultTable& table, OutputFormat format, const std::string& name);
