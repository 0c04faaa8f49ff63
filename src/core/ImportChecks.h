#pragma once
// The checks every reader of a history makes of a draw it read, whatever
// the file's form; each fault goes to the collector with the draw's line.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "core/Draw.h"
#include "core/ImportCollector.h"
#include "core/ParsedHistory.h"

// Checks the range and the repeats of a draw's numbers, pool by pool;
// returns the draw, each pool ascending, when they are sound. Sorts each
// pool's values.
std::optional<Draw> CheckNumbers(ImportCollector& collector, std::span<int64_t> values, int line);

// One of its pool's numbers and not one drawn from it.
bool CheckBonus(ImportCollector& collector, int64_t value, const Draw& draw, int line);

// A dated draw is held to the rules of its day: a 7/39 draw after the
// game turned 7/35 is no draw of it.
bool CheckVersion(ImportCollector& collector, const ParsedDraw& parsed);

// No store takes more draws, so no more are kept; every line is still
// checked and counted for the fault about the whole file.
inline bool HasRoom(size_t kept) { return kept < static_cast<size_t>(kMostDraws); }
