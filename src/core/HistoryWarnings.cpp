#include "core/HistoryWarnings.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/Counting.h"
#include "core/KnownDraws.h"
#include "core/Translation.h"

namespace {

// The direction of a dated file and the lines whose date breaks it: a line
// is out of order when it does not lie between neighbours that are in
// order themselves, so that one wrong line is named and not its
// neighbours; a break that no such line explains names the later line.
std::vector<bool> OutOfOrder(std::span<const ParsedDraw> draws) {
  const size_t n = draws.size();
  size_t rising = 0, falling = 0;
  for (size_t k = 1; k < n; ++k) {
    rising += draws[k - 1].published.date < draws[k].published.date ? 1 : 0;
    falling += draws[k].published.date < draws[k - 1].published.date ? 1 : 0;
  }
  const bool newestFirst = falling > rising;
  auto inOrder = [&](size_t a, size_t b) {
    const CalendarDate& first = draws[a].published.date;
    const CalendarDate& second = draws[b].published.date;
    return newestFirst ? !(first < second) : !(second < first);
  };
  std::vector<bool> out(n, false);
  for (size_t k = 1; k + 1 < n; ++k) {
    out[k] = !(inOrder(k - 1, k) && inOrder(k, k + 1)) && inOrder(k - 1, k + 1);
  }
  if (n >= 2 && !inOrder(0, 1) && !out[1]) out[0] = true;
  if (n >= 3 && !inOrder(n - 2, n - 1) && !out[n - 2]) out[n - 1] = true;
  for (size_t k = 1; k < n; ++k) {
    if (!inOrder(k - 1, k) && !out[k - 1] && !out[k]) out[k] = true;
  }
  return out;
}

}  // namespace

void WarnOfDraws(std::span<const ParsedDraw> draws, bool allDated, ImportCollector& collector) {
  const std::vector<bool> out = allDated ? OutOfOrder(draws) : std::vector<bool>(draws.size(), false);
  std::unordered_map<int32_t, int> dates;
  std::unordered_map<uint64_t, int> numbers;
  dates.reserve(draws.size());
  numbers.reserve(draws.size());
  for (size_t k = 0; k < draws.size(); ++k) {
    const ParsedDraw& draw = draws[k];
    const CalendarDate date = draw.published.date;
    if (out[k]) {
      collector.Warning(draw.line, [&] {
        const std::string before = k > 0 ? ReadableDate(draws[k - 1].published.date) : "";
        const std::string after = k + 1 < draws.size() ? ReadableDate(draws[k + 1].published.date) : "";
        const std::string where = !before.empty() && !after.empty() ? Fmt(_("between {} and {}"), before, after)
                                                                    : Fmt(_("next to {}"), before + after);
        return Fmt(_("{} is out of the file's order ({})"), ReadableDate(date), where);
      });
    }
    if (date.Known()) {
      const int32_t day = date.year * 10000 + date.month * 100 + date.day;
      if (const auto [first, added] = dates.try_emplace(day, draw.line); !added) {
        const auto firstLine = first->second;
        collector.Warning(draw.line,
                          [&] { return Fmt(_("{} is also the date of line {}"), ReadableDate(date), firstLine); });
      }
    }
    if (const auto [first, added] = numbers.try_emplace(NumbersKey(draw.draw), draw.line); !added) {
      const auto firstLine = first->second;
      collector.Warning(draw.line, [&] {
        return Fmt(_("the numbers {} are also those of line {}"), NumbersText(draw.draw), firstLine);
      });
    }
  }
}
