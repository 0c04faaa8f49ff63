#pragma once
// Reading a history of draws from a file someone else wrote: a spreadsheet
// export, a lottery's archive, or our own export read back. Pure: text in,
// draws and faults out; the caller decides what to store.
//
// Text: ASCII or UTF-8 (core/TextEncoding.h), lines as any program ends
// them (core/TextLines.h). A text whose first non-blank character is { is
// our JSON export (core/JsonHistory.h); any other is delimited text
// (core/DelimitedHistory.h), whose columns have roles: the numbers, the
// date, the bonus number and the label (the lottery's own draw number).
// Options choose them (core/ImportOptions.h); without one, the header
// names the role (core/HeaderRoles.h).
//
// Memory stays bounded whatever the text: a line of more than 9999
// fields is refused, and so is JSON past its limits (core/JsonScan.h);
// only the first faults are kept, and no more draws than a store holds.
// The caller keeps the text within kMostHistoryBytes; reading it then
// adds at most about three times that.

#include <cstddef>
#include <string_view>

#include "core/ColumnList.h"
#include "core/GameRules.h"
#include "core/HeaderRoles.h"
#include "core/ImportOptions.h"
#include "core/ParsedHistory.h"

// 32767 draws with dates, draw numbers and a few more columns take a few
// MiB; a larger file is no history of draws.
constexpr size_t kMostHistoryBytes = size_t{64} << 20;

// Every data line is checked and every fault counted; a fault that decides
// how all lines read (the JSON's game or limits, a header's number columns
// that do not fit the game, the options) is reported alone. A file of
// more than kMostDraws data lines is refused as a whole (line 0, after the
// faults of its lines): no store could take it. Warnings are looked for
// only in a file without faults.
ParsedHistory ParseHistory(std::string_view text, const GameRules& rules, const ImportOptions& options);
