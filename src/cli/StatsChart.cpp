#include "cli/StatsChart.h"

#include <algorithm>
#include <cstdio>

#include "charts/Charts.h"

namespace {

size_t ColumnOf(const ResultTable& table, const std::string& name) {
  return static_cast<size_t>(std::find(table.columns.begin(), table.columns.end(), name) - table.columns.begin());
}

double Value(const Cell& cell) {
  if (const auto* whole = std::get_if<int64_t>(&cell)) return static_cast<double>(*whole);
  if (const auto* decimal = std::get_if<Decimal>(&cell)) {
    double value = static_cast<double>(decimal->units);
    for (int k = 0; k < decimal->places; ++k) value /= 10;
    return value;
  }
  return 0;
}

std::string TwoPlaces(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

ChartTexts TextsOf(const GameRules& rules, const std::string& statistic, const DrawRange& range,
                   const StatisticResult& result) {
  ChartTexts texts{StatisticTitle(rules, statistic, range),
                   Verdict(result.test),
                   "",
                   result.table.columns[0],
                   "count",
                   "count",
                   "expected of a fair draw"};
  if (result.test.tested) texts.description = MethodLine(rules, range, result.test) + " ";
  return texts;
}

// Several tickets: their sum, the rows named "all".
bool Charted(const ResultTable& table, const std::vector<Cell>& row) {
  const size_t ticket = ColumnOf(table, "ticket");
  if (ticket >= table.columns.size()) return true;
  const bool several = std::any_of(table.rows.begin(), table.rows.end(),
                                   [&](const auto& r) { return CellText(r[ticket]) == "all"; });
  return !several || CellText(row[ticket]) == "all";
}

std::string BarsOf(ChartTexts texts, const ResultTable& table) {
  BarChart chart{std::move(texts), {}, {}, {}};
  const size_t count = ColumnOf(table, "count"), expected = ColumnOf(table, "expected");
  for (const auto& row : table.rows) {
    if (!Charted(table, row)) continue;
    chart.labels.push_back(CellText(row[0]));
    chart.counts.push_back(std::get<int64_t>(row[count]));
    chart.expected.push_back(Value(row[expected]));
  }
  if (chart.counts.empty()) {
    chart.texts.description += "No rows.";
    return BarChartSvg(chart);
  }
  const auto [fewest, most] = std::minmax_element(chart.counts.begin(), chart.counts.end());
  const auto [lowest, highest] = std::minmax_element(chart.expected.begin(), chart.expected.end());
  chart.texts.description += "Bar chart of the count of each " + chart.texts.classAxis + ", " +
                             std::to_string(chart.counts.size()) + " bars from " + chart.labels.front() + " to " +
                             chart.labels.back() + ", counts from " + std::to_string(*fewest) + " to " +
                             std::to_string(*most) + "; a dashed line with diamonds marks the count expected of a " +
                             "fair draw, from " + TwoPlaces(*lowest) + " to " + TwoPlaces(*highest) + ".";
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
    chart.expected = Value(row[expected]);
    most = std::max(most, drawn);
  }
  chart.texts.classAxis = "numbers of the pair";
  chart.texts.countLegend = "draws with both";
  chart.texts.expectedLegend = "expected of a fair draw: " + TwoPlaces(chart.expected);
  chart.texts.description += "Heat map of how often each pair of the numbers 1 to " + std::to_string(highest) +
                             " was drawn together: row and column are the pair's numbers, darker is more often, " +
                             "from 0 to " + std::to_string(most) + " draws; a fair draw gives each pair " +
                             TwoPlaces(chart.expected) + ".";
  return HeatMapSvg(chart);
}

}  // namespace

bool DrawnAsHeatMap(const std::string& statistic) { return statistic == "pairs"; }

std::string StatisticSvg(const GameRules& rules, const std::string& statistic, const DrawRange& range,
                         const StatisticResult& result) {
  ChartTexts texts = TextsOf(rules, statistic, range, result);
  if (DrawnAsHeatMap(statistic)) return HeatMapOf(std::move(texts), rules, result.table);
  return BarsOf(std::move(texts), result.table);
}
