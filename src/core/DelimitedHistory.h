#pragma once
// A history as delimited text: a spreadsheet's export or a lottery's
// archive, one draw a line.
//
// Empty lines and lines starting with # are skipped; the first other line
// is a header when it holds a letter and not the draw's numbers (it would
// not read as a data line). One field delimiter per file, taken from its
// first data line. Without an option or a header's name for its role, the
// first field in a date form is the date and every other whole number is
// one of the draw's numbers. A date must be a day of the calendar; either
// every draw has one or none does (our export excepted, whose draws keep
// the store's order).

#include <string_view>

#include "core/ImportCollector.h"
#include "core/ImportOptions.h"

void ReadDelimitedHistory(std::string_view text, ImportCollector& collector, const ImportOptions& options);
