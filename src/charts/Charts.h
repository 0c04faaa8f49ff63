#pragma once
// A statistic's table drawn: a bar per row for the count with the count a
// fair draw gives marked over it, or for pairs of numbers a heat map. The
// texts come worded from the front end; the charts only place them.

#include <cstdint>
#include <string>
#include <vector>

struct ChartTexts {
  std::string title;        // the game, the statistic and the draws
  std::string subtitle;     // the test in words
  std::string description;  // what the picture shows, for a screen reader
  std::string classAxis;    // what a bar is: "number", "sum", ...
  std::string countAxis;    // what its height is: "draws", ...
  std::string countLegend;
  std::string expectedLegend;
};

struct BarChart {
  ChartTexts texts;
  std::vector<std::string> labels;  // a bar's class, as the table's first column
  std::vector<int64_t> counts;
  std::vector<double> expected;
};

// Numbers 1 to highest against each other: counts[(a - 1) * highest + b - 1]
// for the pair a, b, the same for b, a; the diagonal is unused.
struct HeatMap {
  ChartTexts texts;
  int highest = 0;
  std::vector<int64_t> counts;
  double expected = 0;  // every pair's
};

std::string BarChartSvg(const BarChart& chart);
std::string HeatMapSvg(const HeatMap& chart);

// The steps of a count axis from 0: 1, 2 or 5 times a power of ten, about
// five of them up to at least largest.
struct AxisSteps {
  double step;
  double top;
};
AxisSteps CountAxis(double largest);
