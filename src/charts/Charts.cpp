#include "charts/Charts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "charts/Svg.h"

namespace {

constexpr double kWidth = 800;
constexpr double kHeight = 420;
constexpr double kPlotLeft = 64;
constexpr double kPlotRight = 784;
constexpr double kPlotTop = 84;
constexpr double kPlotBottom = 350;
constexpr double kCharWidth = 7;  // about, at the labels' 11 px
constexpr double kWidestDiamond = 5;
constexpr double kThinnestDiamondSlot = 9;  // narrower bars get the dashed line alone

constexpr const char* kBarColour = "#4a78b5";
constexpr const char* kExpectedColour = "#c2410c";
constexpr const char* kGridColour = "#d8d8d8";
constexpr const char* kInkColour = "#222222";
// Light to dark, so that the order shows in black and white too.
constexpr const char* kLevelColours[] = {"#f7fbff", "#deebf7", "#c6dbef", "#9ecae1",
                                         "#6baed6", "#4292c6", "#2171b5", "#084594"};
constexpr int kLevels = std::size(kLevelColours);

std::string Fixed(double value, int places) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", places, value);
  return text;
}

void Heading(SvgWriter& svg, const ChartTexts& texts) {
  svg.Element("text", {{"x", "16"}, {"y", "24"}, {"font-size", "16"}, {"font-weight", "bold"}}, texts.title);
  svg.Element("text", {{"x", "16"}, {"y", "46"}, {"font-size", "13"}}, texts.subtitle);
}

std::string Diamond(double x, double y, double half) {
  return "M" + SvgNumber(x) + " " + SvgNumber(y - half) + "l" + SvgNumber(half) + " " + SvgNumber(half) + " " +
         SvgNumber(-half) + " " + SvgNumber(half) + " " + SvgNumber(-half) + " " + SvgNumber(-half) + "z";
}

void ExpectedStyle(SvgWriter& svg, const char* fill) {
  svg.Open("g", {{"stroke", kExpectedColour}, {"stroke-width", "2"}, {"fill", fill}});
}

// A swatch of the bars and the expected line with its diamond, left to right.
void Legend(SvgWriter& svg, const ChartTexts& texts) {
  constexpr double y = 66;
  svg.Element("rect", {{"x", SvgNumber(kPlotLeft)},
                       {"y", SvgNumber(y - 10)},
                       {"width", "14"},
                       {"height", "12"},
                       {"fill", kBarColour}});
  svg.Element("text", {{"x", SvgNumber(kPlotLeft + 20)}, {"y", SvgNumber(y)}, {"font-size", "12"}}, texts.countLegend);
  const double x = kPlotLeft + 44 + kCharWidth * static_cast<double>(texts.countLegend.size());
  ExpectedStyle(svg, "#ffffff");
  svg.Element("path", {{"d", "M" + SvgNumber(x) + " " + SvgNumber(y - 4) + "h28"}, {"stroke-dasharray", "6 3"}});
  svg.Element("path", {{"d", Diamond(x + 14, y - 4, kWidestDiamond)}});
  svg.Close();
  svg.Element("text", {{"x", SvgNumber(x + 34)}, {"y", SvgNumber(y)}, {"font-size", "12"}}, texts.expectedLegend);
}

void CountAxisLines(SvgWriter& svg, const ChartTexts& texts, AxisSteps axis, double (*yOf)(double, double)) {
  svg.Open("g", {{"font-size", "11"}, {"text-anchor", "end"}, {"fill", kInkColour}});
  for (double value = 0; value <= axis.top + axis.step / 2; value += axis.step) {
    const std::string y = SvgNumber(yOf(value, axis.top));
    svg.Element("path", {{"d", "M" + SvgNumber(kPlotLeft) + " " + y + "H" + SvgNumber(kPlotRight)},
                         {"stroke", value == 0 ? kInkColour : kGridColour}});
    svg.Element("text", {{"x", SvgNumber(kPlotLeft - 6)}, {"y", SvgNumber(yOf(value, axis.top) + 4)}},
                Fixed(value, axis.step < 1 ? 1 : 0));
  }
  svg.Close();
  const std::string middle = SvgNumber((kPlotTop + kPlotBottom) / 2);
  svg.Element("text",
              {{"x", "16"},
               {"y", middle},
               {"font-size", "12"},
               {"text-anchor", "middle"},
               {"transform", "rotate(-90 16 " + middle + ")"}},
              texts.countAxis);
}

double PlotY(double value, double top) { return kPlotBottom - (kPlotBottom - kPlotTop) * value / top; }

// Every label where they fit, else every k-th, the first one always.
void ClassAxis(SvgWriter& svg, const BarChart& chart, double slot) {
  size_t widest = 1;
  for (const std::string& label : chart.labels) widest = std::max(widest, label.size());
  const double room = kCharWidth * static_cast<double>(widest) + 8;
  const auto every = static_cast<size_t>(std::max(1.0, std::ceil(room / slot)));
  svg.Open("g", {{"font-size", "11"}, {"text-anchor", "middle"}, {"fill", kInkColour}});
  for (size_t k = 0; k < chart.labels.size(); k += every) {
    const double x = kPlotLeft + slot * (static_cast<double>(k) + 0.5);
    svg.Element("path", {{"d", "M" + SvgNumber(x) + " " + SvgNumber(kPlotBottom) + "v4"}, {"stroke", kInkColour}});
    svg.Element("text", {{"x", SvgNumber(x)}, {"y", SvgNumber(kPlotBottom + 17)}}, chart.labels[k]);
  }
  svg.Close();
  svg.Element("text",
              {{"x", SvgNumber((kPlotLeft + kPlotRight) / 2)},
               {"y", SvgNumber(kPlotBottom + 42)},
               {"font-size", "12"},
               {"text-anchor", "middle"}},
              chart.texts.classAxis);
}

void Bars(SvgWriter& svg, const BarChart& chart, double slot, double top) {
  const double width = slot >= 5 ? slot * 0.8 : slot;
  svg.Open("g", {{"fill", kBarColour}});
  for (size_t k = 0; k < chart.counts.size(); ++k) {
    const auto count = static_cast<double>(chart.counts[k]);
    const double y = PlotY(count, top);
    svg.Rect(kPlotLeft + slot * static_cast<double>(k) + (slot - width) / 2, y, width, kPlotBottom - y,
             chart.labels[k] + ": " + std::to_string(chart.counts[k]) + ", expected " + Fixed(chart.expected[k], 2));
  }
  svg.Close();
}

// The expected counts as a dashed line through the bars' middles, with a
// diamond on each bar where the bars are wide enough for one.
void ExpectedMarks(SvgWriter& svg, const BarChart& chart, double slot, double top) {
  std::string line, diamonds;
  const double half = std::min(kWidestDiamond, slot * 0.35);
  for (size_t k = 0; k < chart.expected.size(); ++k) {
    const double x = kPlotLeft + slot * (static_cast<double>(k) + 0.5);
    const double y = PlotY(chart.expected[k], top);
    line += (k == 0 ? "M" : "L") + SvgNumber(x) + " " + SvgNumber(y);
    if (slot >= kThinnestDiamondSlot || chart.expected.size() == 1) diamonds += Diamond(x, y, half);
  }
  ExpectedStyle(svg, "none");
  if (chart.expected.size() > 1) svg.Element("path", {{"d", line}, {"stroke-dasharray", "6 3"}});
  svg.Close();
  ExpectedStyle(svg, "#ffffff");
  if (!diamonds.empty()) svg.Element("path", {{"d", diamonds}, {"stroke-width", "1.5"}});
  svg.Close();
}

int LevelOf(int64_t count, int64_t largest) {
  return static_cast<int>(std::min<int64_t>(kLevels - 1, count * kLevels / (largest + 1)));
}

// The counts that fall in a level: "12-15", or "" when none can.
std::string LevelRange(int level, int64_t largest) {
  const int64_t lowest = (level * (largest + 1) + kLevels - 1) / kLevels;
  const int64_t highest = level == kLevels - 1 ? largest : ((level + 1) * (largest + 1) + kLevels - 1) / kLevels - 1;
  if (lowest > highest) return "";
  return lowest == highest ? std::to_string(lowest) : std::to_string(lowest) + "-" + std::to_string(highest);
}

}  // namespace

AxisSteps CountAxis(double largest) {
  if (largest <= 0) return {1, 1};
  const double rough = largest / 5;
  const double power = std::pow(10.0, std::floor(std::log10(rough)));
  double step = power * 10;
  for (double factor : {1.0, 2.0, 5.0}) {
    if (power * factor >= rough) {
      step = power * factor;
      break;
    }
  }
  return {step, std::ceil(largest / step - 1e-9) * step};
}

std::string BarChartSvg(const BarChart& chart) {
  SvgWriter svg(kWidth, kHeight, chart.texts.title + ". " + chart.texts.subtitle, chart.texts.description);
  Heading(svg, chart.texts);
  Legend(svg, chart.texts);
  double largest = 0;
  for (size_t k = 0; k < chart.counts.size(); ++k) {
    largest = std::max({largest, static_cast<double>(chart.counts[k]), chart.expected[k]});
  }
  const AxisSteps axis = CountAxis(largest);
  CountAxisLines(svg, chart.texts, axis, PlotY);
  if (chart.counts.empty()) return svg.Finish();
  const double slot = (kPlotRight - kPlotLeft) / static_cast<double>(chart.counts.size());
  Bars(svg, chart, slot, axis.top);
  ExpectedMarks(svg, chart, slot, axis.top);
  ClassAxis(svg, chart, slot);
  return svg.Finish();
}

std::string HeatMapSvg(const HeatMap& chart) {
  constexpr double left = 48, top = 84;
  const int n = chart.highest;
  const double cell = std::min(14.0, 630.0 / std::max(n, 1));
  const double side = cell * n;
  const double legendX = left + side + 24;
  SvgWriter svg(legendX + 230, top + side + 44, chart.texts.title + ". " + chart.texts.subtitle,
                chart.texts.description);
  Heading(svg, chart.texts);
  const int64_t largest = chart.counts.empty() ? 0 : *std::max_element(chart.counts.begin(), chart.counts.end());
  std::string paths[kLevels];
  for (int a = 0; a < n; ++a) {
    for (int b = 0; b < n; ++b) {
      if (a == b) continue;
      const int64_t count = chart.counts[static_cast<size_t>(a * n + b)];
      paths[LevelOf(count, largest)] += "M" + SvgNumber(left + cell * b) + " " + SvgNumber(top + cell * a) + "h" +
                                        SvgNumber(cell) + "v" + SvgNumber(cell) + "h" + SvgNumber(-cell) + "z";
    }
  }
  for (int level = 0; level < kLevels; ++level) {
    if (!paths[level].empty()) svg.Element("path", {{"d", paths[level]}, {"fill", kLevelColours[level]}});
  }
  svg.Element("path", {{"d", "M" + SvgNumber(left) + " " + SvgNumber(top) + "l" + SvgNumber(side) + " " +
                                 SvgNumber(side) + "M" + SvgNumber(left) + " " + SvgNumber(top) + "h" +
                                 SvgNumber(side) + "v" + SvgNumber(side) + "h" + SvgNumber(-side) + "z"},
                       {"fill", "none"},
                       {"stroke", kInkColour}});
  // Numbers 1, 5, 10, ... along the top and down the left.
  svg.Open("g", {{"font-size", "10"}, {"fill", kInkColour}, {"text-anchor", "middle"}});
  for (int number = 1; number <= n; number = number == 1 ? 5 : number + 5) {
    const double middle = cell * (number - 0.5);
    svg.Element("text", {{"x", SvgNumber(left + middle)}, {"y", SvgNumber(top - 5)}}, std::to_string(number));
    svg.Element("text", {{"x", SvgNumber(left - 12)}, {"y", SvgNumber(top + middle + 3.5)}}, std::to_string(number));
  }
  svg.Close();
  svg.Element("text",
              {{"x", SvgNumber(left + side / 2)},
               {"y", SvgNumber(top + side + 28)},
               {"font-size", "12"},
               {"text-anchor", "middle"}},
              chart.texts.classAxis);
  // The levels, light to dark, and the one that holds the expected count.
  svg.Element("text", {{"x", SvgNumber(legendX)}, {"y", SvgNumber(top + 8)}, {"font-size", "12"}},
              chart.texts.countLegend);
  const int expectedLevel = LevelOf(std::llround(chart.expected), largest);
  double y = top + 18;
  for (int level = 0; level < kLevels; ++level) {
    const std::string range = LevelRange(level, largest);
    if (range.empty()) continue;
    svg.Element("rect", {{"x", SvgNumber(legendX)},
                         {"y", SvgNumber(y)},
                         {"width", "18"},
                         {"height", "14"},
                         {"fill", kLevelColours[level]},
                         {"stroke", kInkColour},
                         {"stroke-width", "0.5"}});
    svg.Element("text", {{"x", SvgNumber(legendX + 24)}, {"y", SvgNumber(y + 11)}, {"font-size", "11"}}, range);
    if (level == expectedLevel) {
      ExpectedStyle(svg, "#ffffff");
      svg.Element("path", {{"d", Diamond(legendX + 70, y + 7, kWidestDiamond)}, {"stroke-width", "1.5"}});
      svg.Close();
    }
    y += 18;
  }
  svg.Element("text", {{"x", SvgNumber(legendX)}, {"y", SvgNumber(y + 14)}, {"font-size", "11"}},
              chart.texts.expectedLegend);
  return svg.Finish();
}
