#include "cli/StatisticColumns.h"

#include <algorithm>

#include <boost/math/distributions/binomial.hpp>

#include "core/ChangeOverTime.h"
#include "core/ClassResiduals.h"
#include "core/Counting.h"
#include "core/DrawClasses.h"
#include "core/Translation.h"

namespace {

// The draws' years where every draw counted has its facts, else none.
std::vector<int> YearsOf(const StatsInput& input) {
  std::vector<int> years;
  if (input.published.size() == input.draws.size()) {
    for (const Published& published : input.published) years.push_back(published.date.year);
  }
  return years;
}

}  // namespace

Cell CellOf(const ClassName& name) {
  if (const auto* value = std::get_if<int64_t>(&name)) return *value;
  return std::get<std::string>(name);
}

// The count's exact percentage of what was counted, one decimal, half up.
Decimal Share(int64_t count, int64_t base) { return {base > 0 ? (count * 2000 + base) / (2 * base) : 0, 1}; }

Decimal Expected(long double expected) {
  Decimal shown = Rounded(expected, 2);
  shown.exact = expected;
  return shown;
}

int64_t Whole(const Cell& cell) { return std::get<int64_t>(cell); }

// The class, count, share and expected columns of any statistic.
StatisticResult ClassResult(const StatisticCounting& counting, const StatsInput& input) {
  const TallyInput tallyInput{ShapeOf(input.rules), input.draws, input.tickets};
  const Tally tally = counting.count(tallyInput);
  StatisticResult result{{{counting.classColumn, N_("count"), N_("share"), N_("expected")}, {}, 1},
                         TestFairness(counting, tallyInput, tally),
                         tally};
  for (size_t c = 0; c < tally.counts.size(); ++c) {
    result.table.rows.push_back({CellOf(counting.className(tallyInput.shape, c)), tally.counts[c],
                                 Share(tally.counts[c], tally.base), Expected(tally.expected[c])});
  }
  return result;
}

// The exact (Clopper-Pearson) 95 % interval of a share of the draws.
std::pair<double, double> ShareInterval(int64_t count, size_t draws) {
  using boost::math::binomial_distribution;
  if (draws == 0) return {0, 1};
  const auto n = static_cast<double>(draws), k = static_cast<double>(count);
  return {binomial_distribution<>::find_lower_bound_on_p(n, k, 0.025),
          binomial_distribution<>::find_upper_bound_on_p(n, k, 0.025)};
}

// z, then share_low and share_high, at the end of the table, so that the
// columns before them stay where scripts read them. The interval only where
// a class's count is binomial (a draw adds one to it at most): where a draw
// can add several, how they hang together within a draw decides its spread,
// and no interval keeps its coverage without assuming the fair draw it is
// there to question.
void AddResiduals(StatisticResult& result, const StatisticCounting& counting, const StatsInput& input) {
  const std::vector<double> z = StandardisedResiduals(counting, ShapeOf(input.rules), result.observed);
  const bool binomial = CountsDrawsOnce(counting);
  result.table.columns.emplace_back("z");
  if (binomial) result.table.columns.insert(result.table.columns.end(), {N_("share_low"), N_("share_high")});
  for (size_t c = 0; c < result.table.rows.size(); ++c) {
    auto& row = result.table.rows[c];
    row.emplace_back(Rounded(z[c], 2));
    if (!binomial) continue;
    const auto [low, high] = ShareInterval(result.observed.counts[c], static_cast<size_t>(result.observed.base));
    row.emplace_back(Rounded(100 * low, 1));
    row.emplace_back(Rounded(100 * high, 1));
  }
}

// The table's change between the periods of the draws, where it has one.
void AddChange(StatisticResult& result, const StatisticCounting& counting, const StatsInput& input) {
  if (HasDrawClasses(counting)) {
    result.change = TestTableChange(counting, ShapeOf(input.rules), input.draws, YearsOf(input));
  }
}

// A table of classes with their residuals and its change over time.
StatisticResult TableResult(const StatisticCounting& counting, const StatsInput& input) {
  StatisticResult result = ClassResult(counting, input);
  AddResiduals(result, counting, input);
  AddChange(result, counting, input);
  return result;
}

// The percent column as the screens compute it, so both front ends agree.
void AddPercent(ResultTable& table, size_t drawCount) {
  table.columns.emplace_back(N_("percent"));
  for (auto& row : table.rows) row.emplace_back(Percentage(Whole(row[1]), static_cast<int32_t>(drawCount)));
}

StatisticResult ResultWithPercent(const StatisticCounting& counting, const StatsInput& input) {
  StatisticResult result = ClassResult(counting, input);
  AddPercent(result.table, input.draws.size());
  return result;
}

StatisticResult TableWithPercent(const StatisticCounting& counting, const StatsInput& input) {
  StatisticResult result = ResultWithPercent(counting, input);
  AddResiduals(result, counting, input);
  AddChange(result, counting, input);
  return result;
}

void SortDescending(ResultTable& table, const std::string& column) {
  const size_t c = ColumnOf(table, column);
  std::stable_sort(table.rows.begin(), table.rows.end(),
                   [&](const auto& a, const auto& b) { return Whole(a[c]) > Whole(b[c]); });
}
