#include "cli/StatsChart.h"

#include <algorithm>
#include <cstdio>
#include <numeric>

#include "charts/Charts.h"
#include "core/NumberChances.h"
#include "core/Plural.h"
#include "core/Translation.h"

namespace {

// On a page: the verdict beside the chart and the title over it.
ChartTexts TextsOf(const GameRules& rules, const std::string& statistic, const DrawRange& range,
                   const StatisticResult& result, bool onPage) {
  ChartTexts texts{StatisticTitle(rules, statistic, range),
                   onPage ? "" : Verdict(result.test),
                   "",
                   _(result.table.columns[0].c_str()),
                   _("count"),
                   _("count"),
                   _("expected of a fair draw"),
                   "",
                   onPage};
  if (result.test.tested) texts.description = MethodLine(rules, range, result.test) + " ";
  return texts;
}

// Several tickets: each one's rows named by the ticket, not their sum.
bool SeveralTickets(const ResultTable& table) {
  const size_t ticket = ColumnOf(table, "ticket");
  return ticket < table.columns.size() && std::any_of(table.rows.begin(), table.rows.end(),
                                                      [&](const auto& r) { return CellText(r[ticket]) == "all"; });
}

BarChart RowsOf(ChartTexts texts, const ResultTable& table) {
  BarChart chart{std::move(texts), {}, {}, {}, {}};
  const size_t count = ColumnOf(table, "count"), expected = ColumnOf(table, "expected");
  const size_t ticket = ColumnOf(table, "ticket");
  const bool byTicket = SeveralTickets(table);
  if (byTicket) chart.texts.classAxis = _("ticket · hits");
  for (const auto& row : table.rows) {
    if (byTicket && CellText(row[ticket]) == "all") continue;
    chart.labels.push_back(byTicket ? CellText(row[ticket]) + " · " + CellText(row[0]) : CellText(row[0]));
    chart.counts.push_back(std::get<int64_t>(row[count]));
    chart.expected.push_back(CellValue(row[expected]));
  }
  return chart;
}

// "45 bars from 10 to 42, counts from 7 to 21".
std::string BarsText(const BarChart& chart, const std::string& what) {
  const auto [fewest, most] = std::minmax_element(chart.counts.begin(), chart.counts.end());
  return Fmt(_("{} bars from {} to {}, {} from {} to {}"), chart.counts.size(), chart.labels.front(),
             chart.labels.back(), what, *fewest, *most);
}

std::string BarsOf(ChartTexts texts, const ResultTable& table) {
  BarChart chart = RowsOf(std::move(texts), table);
  if (chart.counts.empty()) {
    chart.texts.description += _("No rows.");
    return BarChartSvg(chart);
  }
  const auto [lowest, highest] = std::minmax_element(chart.expected.begin(), chart.expected.end());
  chart.texts.description += Fmt(_("Bar chart of the count of each {}, {}; a dashed line with diamonds marks the "
                                   "count expected of a fair draw, from {} to {}."),
                                 chart.texts.classAxis, BarsText(chart, _("counts")), ReadableFixed(*lowest, 2),
                                 ReadableFixed(*highest, 2));
  return BarChartSvg(chart);
}

// Each number's count less its expected count, inside the band that one
// number's count keeps to in 95 of 100 fair draws.
std::string DifferenceOf(ChartTexts texts, const GameRules& rules, const DrawRange& range, const ResultTable& table) {
  BarChart chart = RowsOf(std::move(texts), table);
  const NumberCountBand band = FairCountBand(ShapeOf(rules), static_cast<int64_t>(range.count));
  chart.bands.assign(chart.counts.size(), {static_cast<double>(band.low), static_cast<double>(band.high)});
  chart.texts.countAxis = _("count less expected");
  chart.texts.countLegend = _("count less expected");
  chart.texts.bandLegend = _("95 % of fair draws, one number (1 in 20 falls outside)");
  if (chart.counts.empty()) {
    chart.texts.description += _("No rows.");
    return BarChartSvg(chart);
  }
  const auto outside = std::count_if(chart.counts.begin(), chart.counts.end(),
                                     [&](int64_t c) { return c < band.low || c > band.high; });
  chart.texts.description += Fmt(
      PluralForm(static_cast<long>(outside),
                 "Bar chart of each number's count less the {1} a fair draw gives, {2}; a grey band marks the "
                 "counts {3} to {4} that one number keeps to in 95 of 100 fair draws; {5} falls outside it, darker.",
                 "Bar chart of each number's count less the {1} a fair draw gives, {2}; a grey band marks the "
                 "counts {3} to {4} that one number keeps to in 95 of 100 fair draws; {5} fall outside it, darker."),
      ReadableFixed(chart.expected.front(), 2), BarsText(chart, _("counts")), band.low, band.high, outside);
  return BarChartSvg(chart);
}

std::string HeatMapOf(ChartTexts texts, const GameRules& rules, const ResultTable& table) {
  const int highest = rules.HighestNumber;
  HeatMap chart{std::move(texts), highest, std::vector<int64_t>(static_cast<size_t>(highest * highest)), 0};
  const size_t count = ColumnOf(table, "count"), expected = ColumnOf(table, "expected");
  int64_t most = 0;
  for (const auto& row : table.rows) {
    int a = 0, b = 0;
    if (std::sscanf(CellText(row[0]).c_str(), "%d-%d", &a, &b) != 2 || a < 1 || b < 1 || a > highest || b > highest) {
      continue;
    }
    const int64_t drawn = std::get<int64_t>(row[count]);
    chart.counts[static_cast<size_t>((a - 1) * highest + b - 1)] = drawn;
    chart.counts[static_cast<size_t>((b - 1) * highest + a - 1)] = drawn;
    chart.expected = CellValue(row[expected]);
    most = std::max(most, drawn);
  }
  chart.texts.classAxis = _("numbers of the pair");
  chart.texts.countLegend = _("draws with both");
  chart.texts.expectedLegend = Fmt(_("expected of a fair draw: {}"), ReadableFixed(chart.expected, 2));
  chart.texts.description += Fmt(_("Heat map of how often each pair of the numbers 1 to {} was drawn together: row "
                                   "and column are the pair's numbers, darker is more often, up to {} draws; a fair "
                                   "draw gives each pair {}."),
                                 highest, most, ReadableFixed(chart.expected, 2));
  return HeatMapSvg(chart);
}

std::string SinceTitle(const GameRules& rules, const DrawRange& range) {
  return StatisticTitle(rules, N_("draws since each number was last drawn"), range);
}

std::string SinceOf(ChartTexts texts, const GameRules& rules, const DrawRange& range, const ResultTable& table) {
  const size_t since = ColumnOf(table, "since");
  std::vector<size_t> order(table.rows.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return std::get<int64_t>(table.rows[a][since]) > std::get<int64_t>(table.rows[b][since]);
  });
  const std::vector<double> waits = FairLongestWaits(ShapeOf(rules), static_cast<int64_t>(range.count));
  texts.title = SinceTitle(rules, range);
  texts.subtitle.clear();  // the frequency's test is not of these
  texts.classAxis = _("number, longest wait first");
  texts.countAxis = _("draws since");
  texts.countLegend = _("draws since last drawn");
  texts.expectedLegend = _("a fair draw's wait of the same rank");
  BarChart chart{std::move(texts), {}, {}, {}, {}};
  for (size_t k = 0; k < order.size() && k < waits.size(); ++k) {
    chart.labels.push_back(CellText(table.rows[order[k]][0]));
    chart.counts.push_back(std::get<int64_t>(table.rows[order[k]][since]));
    chart.expected.push_back(waits[k]);
  }
  chart.texts.description = _("Bar chart of the draws since each number was last drawn, longest first");
  if (!chart.counts.empty()) {
    chart.texts.description += ", " + Fmt(_("{}; a dashed line with diamonds marks the wait a fair draw gives the "
                                            "number of the same rank, from {} down to {}"),
                                          BarsText(chart, _("waits")), ReadableFixed(waits.front(), 2),
                                          ReadableFixed(waits[chart.counts.size() - 1], 2));
  }
  chart.texts.description += ".";
  return BarChartSvg(chart);
}

std::string ChartOf(const GameRules& rules, const std::string& statistic, const DrawRange& range,
                    const StatisticResult& result, bool onPage) {
  ChartTexts texts = TextsOf(rules, statistic, range, result, onPage);
  switch (result.kind) {
    case TableKind::Pairs: return HeatMapOf(std::move(texts), rules, result.table);
    case TableKind::NumberCounts: return DifferenceOf(std::move(texts), rules, range, result.table);
    case TableKind::Classes:
    case TableKind::HitClasses: break;
  }
  return BarsOf(std::move(texts), result.table);
}

}  // namespace

std::string StatisticSvg(const GameRules& rules, const std::string& statistic, const DrawRange& range,
                         const StatisticResult& result) {
  return ChartOf(rules, statistic, range, result, false);
}

std::string SinceSvg(const GameRules& rules, const std::string& statistic, const DrawRange& range,
                     const StatisticResult& result) {
  return SinceOf(TextsOf(rules, statistic, range, result, false), rules, range, result.table);
}

std::vector<PageChart> PageCharts(const GameRules& rules, const std::string& statistic, const DrawRange& range,
                                  const StatisticResult& result) {
  std::vector<PageChart> charts{
      {StatisticTitle(rules, statistic, range), ChartOf(rules, statistic, range, result, true)}};
  if (result.kind == TableKind::NumberCounts) {
    charts.push_back({SinceTitle(rules, range),
                      SinceOf(TextsOf(rules, statistic, range, result, true), rules, range, result.table)});
  }
  return charts;
}
