#pragma once
// Fields of a delimited line as spreadsheets quote them, both ways: a
// field in quotes may hold the delimiter, and "" in it is a quote. What is
// quoted keeps its blanks; what is not is trimmed.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/FieldDelimiter.h"

// No history has more; more would only take memory.
constexpr size_t kMostFields = 9999;

// The fields of one line: views into the line, or into unquoted for
// quoted fields. unquoted is reserved to the line's length first, so it
// never moves while views point into it.
struct Fields {
  std::vector<std::string_view> views;
  std::string unquoted;
};

enum class Split { Done, OpenQuote, TooManyFields };

// Splits a line into trimmed, unquoted fields; for OpenQuote the field
// after views is the one whose quote is not closed. Text after a closing
// quote belongs to the field.
Split SplitFields(std::string_view line, Delimiter delimiter, Fields& fields);

// A field to write with commas: a text with a comma, a quote, a line end
// or blanks at either end in quotes, its quotes doubled.
std::string CsvField(const std::string& text);
