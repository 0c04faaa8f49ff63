#include "cli/DrawCharts.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>

#include "charts/Charts.h"
#include "core/Translation.h"

namespace {

// At most this many periods of draws, so that each is named.
constexpr size_t kMostBlocks = 20;

ChartTexts PageTexts(std::string title, std::string classAxis, std::string countLegend, std::string expectedLegend,
                     bool captioned) {
  return {std::move(title),          "", "",       std::move(classAxis), _("count"), std::move(countLegend),
          std::move(expectedLegend), "", captioned};
}

// Draws by year, or in blocks: a period's name and its first draw's index.
struct Period {
  std::string name;
  size_t first;
};

std::vector<Period> PeriodsOf(std::span<const Published> published, std::span<const int> drawNumbers) {
  std::vector<Period> periods;
  const bool dated = published.size() == drawNumbers.size() &&
                     std::all_of(published.begin(), published.end(),
                                 [](const Published& p) { return p.date.Known(); });
  if (dated) {
    for (size_t n = 0; n < published.size(); ++n) {
      if (n == 0 || published[n].date.year != published[n - 1].date.year) {
        periods.push_back({std::to_string(published[n].date.year), n});
      }
    }
    return periods;
  }
  size_t block = 1;
  for (const size_t size : std::initializer_list<size_t>{1, 2, 5, 10, 20, 50, 100, 200, 500, 1000, 2000}) {
    block = size;
    if ((drawNumbers.size() + size - 1) / size <= kMostBlocks) break;
  }
  for (size_t first = 0; first < drawNumbers.size(); first += block) {
    const size_t last = std::min(drawNumbers.size(), first + block) - 1;
    periods.push_back({std::to_string(drawNumbers[first]) + "-" + std::to_string(drawNumbers[last]), first});
  }
  return periods;
}

}  // namespace

std::optional<PageChart> BonusChart(const GameRules& rules, const DrawRange& range,
                                    std::span<const Published> published, bool captioned) {
  const auto known = std::count_if(published.begin(), published.end(),
                                   [&](const Published& p) { return p.bonus >= 1 && p.bonus <= rules.HighestNumber; });
  if (known == 0) return std::nullopt;
  const std::string title = StatisticTitle(rules, N_("the bonus number"), range);
  const double fair = static_cast<double>(known) / rules.HighestNumber;
  BarChart chart{
      PageTexts(title, _("bonus number"), _("draws with it as the bonus"), _("expected of a fair draw"), captioned),
      {},
      std::vector<int64_t>(static_cast<size_t>(rules.HighestNumber)),
      std::vector<double>(static_cast<size_t>(rules.HighestNumber), fair),
      {}};
  for (int number = 1; number <= rules.HighestNumber; ++number) chart.labels.push_back(std::to_string(number));
  for (const Published& p : published) {
    if (p.bonus >= 1 && p.bonus <= rules.HighestNumber) ++chart.counts[static_cast<size_t>(p.bonus - 1)];
  }
  chart.texts.description = Fmt(_("Bar chart of how often each number was the bonus number, over the {} draws whose "
                                  "bonus is known; a dashed line marks the {} a fair draw gives each."),
                                known, ReadableFixed(fair, 2));
  return PageChart{title, BarChartSvg(chart)};
}

PageChart NumberOverTimeChart(const GameRules& rules, const DrawRange& range, std::span<const Draw> draws,
                              std::span<const Published> published, std::span<const int> drawNumbers, int number,
                              bool captioned) {
  const std::vector<Period> periods = PeriodsOf(published, drawNumbers);
  const bool byYear = !periods.empty() && FactsOf(published, 0).date.Known();
  const std::string title = StatisticTitle(
      rules, Fmt(byYear ? _("number {} by year") : _("number {} by block of draws"), number), range);
  const double share = static_cast<double>(rules.NumbersPerDraw) / rules.HighestNumber;
  BarChart chart{
      PageTexts(title, byYear ? _("year") : _("draws"), Fmt(_("draws with {}"), number),
                Fmt(_("expected of a fair draw, {} % of the period's draws"), ReadableFixed(100 * share, 2)),
                captioned),
      {},
      {},
      {},
      {}};
  for (size_t p = 0; p < periods.size(); ++p) {
    const size_t end = p + 1 < periods.size() ? periods[p + 1].first : draws.size();
    int64_t held = 0;
    for (size_t n = periods[p].first; n < end; ++n) {
      const auto numbers = draws[n].Numbers();
      held += std::find(numbers.begin(), numbers.end(), number) != numbers.end() ? 1 : 0;
    }
    chart.labels.push_back(periods[p].name);
    chart.counts.push_back(held);
    chart.expected.push_back(share * static_cast<double>(end - periods[p].first));
  }
  chart.texts.description = Fmt(
      byYear ? _("Bar chart of how many draws held the number {} in each year, {} of them; a dashed line marks "
                 "what a fair draw gives, {} % of the period's draws.")
             : _("Bar chart of how many draws held the number {} in each block of draws, {} of them; a dashed "
                 "line marks what a fair draw gives, {} % of the period's draws."),
      number, periods.size(), ReadableFixed(100 * share, 2));
  return {title, BarChartSvg(chart)};
}
