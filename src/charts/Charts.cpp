#include "charts/Charts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>

#include "charts/Svg.h"
#include "core/Translation.h"

namespace {

constexpr double kPlotLeft = 64;
constexpr double kPlotRight = kChartWidth - 16;
constexpr double kPlotHeight = 266;
constexpr double kCharWidth = 7;        // about, at the labels' 11 px
constexpr double kLegendCharWidth = 7;  // about, at the legend's 12 px
constexpr size_t kTitleWidth = 78;      // characters of 16 px bold on a line
constexpr size_t kSubtitleWidth = 100;  // of 13 px
constexpr double kLineHeight = 14;      // of a label turned on its side
constexpr double kWidestDiamond = 5;
constexpr double kThinnestDiamondSlot = 9;  // narrower bars get the dashed line alone

constexpr const char* kBarColour = "#4a78b5";
constexpr const char* kOutsideColour = "#1b3a66";  // a difference beyond the band
constexpr const char* kBandColour = "#e2e2e2";
constexpr const char* kBandEdgeColour = "#8a8a8a";
constexpr const char* kExpectedColour = "#c2410c";
constexpr const char* kGridColour = "#d8d8d8";
constexpr const char* kInkColour = "#222222";
// Light to dark, so that the order shows in black and white too.
constexpr const char* kLevelColours[] = {"#f7fbff", "#deebf7", "#c6dbef", "#9ecae1",
                                         "#6baed6", "#4292c6", "#2171b5", "#084594"};
constexpr int kLevels = std::size(kLevelColours);

// A whole count as it is, anything else with two places.
std::string Amount(double value) { return ReadableFixed(value, value == std::floor(value) ? 0 : 2); }

size_t Characters(const std::string& text) {
  return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char ch) { return (ch & 0xC0) != 0x80; }));
}

// The baseline of the heading's last line.
double HeadingBottom(const ChartTexts& texts) {
  const size_t titleLines = texts.captioned ? 0 : std::max<size_t>(1, WrappedLines(texts.title, kTitleWidth).size());
  const auto subtitleLines = static_cast<double>(WrappedLines(texts.subtitle, kSubtitleWidth).size());
  return (titleLines > 0 ? 4 + 20 * static_cast<double>(titleLines) : 4) +
         (subtitleLines > 0 ? 4 + 18 * subtitleLines : 0);
}

// The title and the subtitle, wrapped.
void Heading(SvgWriter& svg, const ChartTexts& texts) {
  double y = 24;
  for (const std::string& line :
       texts.captioned ? std::vector<std::string>() : WrappedLines(texts.title, kTitleWidth)) {
    svg.Element("text", {{"x", "16"}, {"y", SvgNumber(y)}, {"font-size", "16"}, {"font-weight", "bold"}}, line);
    y += 20;
  }
  y += 2;
  for (const std::string& line : WrappedLines(texts.subtitle, kSubtitleWidth)) {
    svg.Element("text", {{"x", "16"}, {"y", SvgNumber(y)}, {"font-size", "13"}}, line);
    y += 18;
  }
}

std::string Diamond(double x, double y, double half) {
  return "M" + SvgNumber(x) + " " + SvgNumber(y - half) + "l" + SvgNumber(half) + " " + SvgNumber(half) + " " +
         SvgNumber(-half) + " " + SvgNumber(half) + " " + SvgNumber(-half) + " " + SvgNumber(-half) + "z";
}

void ExpectedStyle(SvgWriter& svg, const char* fill) {
  svg.Open("g", {{"stroke", kExpectedColour}, {"stroke-width", "2"}, {"fill", fill}});
}

void Swatch(SvgWriter& svg, double x, double y, const char* fill) {
  svg.Element("rect",
              {{"x", SvgNumber(x)}, {"y", SvgNumber(y - 10)}, {"width", "14"}, {"height", "12"}, {"fill", fill}});
}

void ExpectedSwatch(SvgWriter& svg, double x, double y) {
  ExpectedStyle(svg, "#ffffff");
  svg.Element("path", {{"d", "M" + SvgNumber(x) + " " + SvgNumber(y - 4) + "h28"}, {"stroke-dasharray", "6 3"}});
  svg.Element("path", {{"d", Diamond(x + 14, y - 4, kWidestDiamond)}});
  svg.Close();
}

// The legend's two marks, each with its words.
struct LegendItem {
  double markWidth;
  const std::string& words;
  double Width() const { return markWidth + 6 + kLegendCharWidth * static_cast<double>(Characters(words)); }
};

std::pair<LegendItem, LegendItem> LegendItems(const BarChart& chart) {
  const ChartTexts& texts = chart.texts;
  return {{14, texts.countLegend}, {28, chart.bands.empty() ? texts.expectedLegend : texts.bandLegend}};
}

// Whether the second mark goes under the first, as both do not fit a line.
bool LegendWraps(const BarChart& chart) {
  const auto [first, second] = LegendItems(chart);
  return kPlotLeft + first.Width() + 24 + second.Width() > kPlotRight;
}

void Legend(SvgWriter& svg, const BarChart& chart, double y) {
  const auto [first, second] = LegendItems(chart);
  Swatch(svg, kPlotLeft, y, kBarColour);
  svg.Element("text", {{"x", SvgNumber(kPlotLeft + 20)}, {"y", SvgNumber(y)}, {"font-size", "12"}}, first.words);
  double x = kPlotLeft + first.Width() + 24;
  if (LegendWraps(chart)) {
    x = kPlotLeft;
    y += 18;
  }
  if (chart.bands.empty()) {
    ExpectedSwatch(svg, x, y);
  } else {
    svg.Element("rect", {{"x", SvgNumber(x)},
                         {"y", SvgNumber(y - 11)},
                         {"width", "28"},
                         {"height", "14"},
                         {"fill", kBandColour},
                         {"stroke", kBandEdgeColour}});
  }
  svg.Element("text", {{"x", SvgNumber(x + 34)}, {"y", SvgNumber(y)}, {"font-size", "12"}}, second.words);
}

// The plot's box and the values at its bottom and top.
struct Frame {
  double top, bottom;
  double lowest, highest;
  double Y(double value) const { return bottom - (bottom - top) * (value - lowest) / (highest - lowest); }
};

void CountAxisLines(SvgWriter& svg, const ChartTexts& texts, const Frame& frame, double step) {
  svg.Open("g", {{"font-size", "11"}, {"text-anchor", "end"}, {"fill", kInkColour}});
  const auto steps = static_cast<int>(std::lround((frame.highest - frame.lowest) / step));
  for (int k = 0; k <= steps; ++k) {
    const double value = frame.lowest + step * k;
    const std::string y = SvgNumber(frame.Y(value));
    svg.Element("path", {{"d", "M" + SvgNumber(kPlotLeft) + " " + y + "H" + SvgNumber(kPlotRight)},
                         {"stroke", std::abs(value) < step / 2 ? kInkColour : kGridColour}});
    svg.Element("text", {{"x", SvgNumber(kPlotLeft - 6)}, {"y", SvgNumber(frame.Y(value) + 4)}},
                ReadableFixed(std::abs(value) < step / 2 ? 0 : value, step < 1 ? 1 : 0));
  }
  svg.Close();
  const std::string middle = SvgNumber((frame.top + frame.bottom) / 2);
  svg.Element("text",
              {{"x", "16"},
               {"y", middle},
               {"font-size", "12"},
               {"text-anchor", "middle"},
               {"transform", "rotate(-90 16 " + middle + ")"}},
              texts.countAxis);
}

// How the bars are named: side by side where they fit, else turned on
// their side, and only where even that is too narrow every 2nd, 5th,
// 10th, ... bar, the axis' title saying which.
struct ClassNaming {
  bool turned = false;
  size_t every = 1;
  double depth = 0;  // below the plot
};

ClassNaming NamingOf(const BarChart& chart, double slot) {
  size_t widest = 1;
  for (const std::string& label : chart.labels) widest = std::max(widest, Characters(label));
  const double length = kCharWidth * static_cast<double>(widest);
  if (length + 6 <= slot) return {false, 1, 22};
  ClassNaming naming{true, 1, length + 12};
  for (const size_t every : std::initializer_list<size_t>{2, 5, 10, 20, 50, 100, 200, 500, 1000}) {
    if (slot * static_cast<double>(naming.every) >= kLineHeight) break;
    naming.every = every;
  }
  return naming;
}

std::string Ordinal(size_t n) {
  // TRANSLATORS: "{}." in a language that writes ordinals with a dot; the
  // English suffixes follow from the number.
  if (const std::string_view form = TranslateIn("ordinal", "{}th"); form != "{}th") return Fmt(form, n);
  const size_t tens = n % 100, ones = n % 10;
  const char* suffix = (tens >= 11 && tens <= 13) ? "th"
                       : ones == 1                ? "st"
                       : ones == 2                ? "nd"
                       : ones == 3                ? "rd"
                                                  : "th";
  return std::to_string(n) + suffix;
}

void ClassAxis(SvgWriter& svg, const BarChart& chart, const Frame& frame, double slot, const ClassNaming& naming) {
  svg.Open("g", {{"font-size", "11"}, {"text-anchor", naming.turned ? "end" : "middle"}, {"fill", kInkColour}});
  for (size_t k = 0; k < chart.labels.size(); k += naming.every) {
    const double x = kPlotLeft + slot * (static_cast<double>(k) + 0.5);
    svg.Element("path", {{"d", "M" + SvgNumber(x) + " " + SvgNumber(frame.bottom) + "v4"}, {"stroke", kInkColour}});
    if (naming.turned) {
      const std::string at = SvgNumber(x + 4) + " " + SvgNumber(frame.bottom + 8);
      svg.Element(
          "text",
          {{"x", SvgNumber(x + 4)}, {"y", SvgNumber(frame.bottom + 8)}, {"transform", "rotate(-90 " + at + ")"}},
          chart.labels[k]);
    } else {
      svg.Element("text", {{"x", SvgNumber(x)}, {"y", SvgNumber(frame.bottom + 17)}}, chart.labels[k]);
    }
  }
  svg.Close();
  std::string title = chart.texts.classAxis;
  if (naming.every > 1) {
    title += Fmt(_(" (every {} named; each in its tooltip and the table)"), Ordinal(naming.every));
  }
  svg.Element("text",
              {{"x", SvgNumber((kPlotLeft + kPlotRight) / 2)},
               {"y", SvgNumber(frame.bottom + naming.depth + 16)},
               {"font-size", "12"},
               {"text-anchor", "middle"}},
              title);
}

double BarWidth(double slot) { return slot >= 5 ? slot * 0.8 : slot; }

std::string Tooltip(const BarChart& chart, size_t k) {
  std::string text = chart.labels[k] + ": " +
                     Fmt(_("{}, expected {}"), chart.counts[k], ReadableFixed(chart.expected[k], 2));
  if (!chart.bands.empty()) {
    text += Fmt(_(", 95 % of fair draws {} to {}"), Amount(chart.bands[k].low), Amount(chart.bands[k].high));
  }
  return text;
}

void Bars(SvgWriter& svg, const BarChart& chart, const Frame& frame, double slot) {
  const double width = BarWidth(slot);
  const bool difference = !chart.bands.empty();
  svg.Open("g", {{"fill", kBarColour}});
  for (size_t k = 0; k < chart.counts.size(); ++k) {
    const auto count = static_cast<double>(chart.counts[k]);
    const double value = difference ? count - chart.expected[k] : count;
    const double y = frame.Y(std::max(value, 0.0)), base = frame.Y(std::min(value, 0.0));
    const double x = kPlotLeft + slot * static_cast<double>(k) + (slot - width) / 2;
    const bool outside = difference && (count < chart.bands[k].low || count > chart.bands[k].high);
    if (outside) svg.Open("g", {{"fill", kOutsideColour}});
    svg.Rect(x, y, width, base - y, Tooltip(chart, k));
    if (outside) svg.Close();
  }
  svg.Close();
}

// The band less the expected count, a row's slot wide, edged above and below.
void Band(SvgWriter& svg, const BarChart& chart, const Frame& frame, double slot) {
  std::string area, edges;
  for (size_t k = 0; k < chart.bands.size(); ++k) {
    const double x = kPlotLeft + slot * static_cast<double>(k);
    const double high = frame.Y(chart.bands[k].high - chart.expected[k]);
    const double low = frame.Y(chart.bands[k].low - chart.expected[k]);
    area += "M" + SvgNumber(x) + " " + SvgNumber(high) + "h" + SvgNumber(slot) + "V" + SvgNumber(low) + "h" +
            SvgNumber(-slot) + "z";
    edges += "M" + SvgNumber(x) + " " + SvgNumber(high) + "h" + SvgNumber(slot) + "M" + SvgNumber(x) + " " +
             SvgNumber(low) + "h" + SvgNumber(slot);
  }
  svg.Element("path", {{"d", area}, {"fill", kBandColour}});
  svg.Element("path", {{"d", edges}, {"fill", "none"}, {"stroke", kBandEdgeColour}});
}

// The expected counts as a dashed line through the bars' middles, with a
// diamond on each bar where the bars are wide enough for one.
void ExpectedMarks(SvgWriter& svg, const BarChart& chart, const Frame& frame, double slot) {
  std::string line, diamonds;
  const double half = std::min(kWidestDiamond, slot * 0.35);
  for (size_t k = 0; k < chart.expected.size(); ++k) {
    const double x = kPlotLeft + slot * (static_cast<double>(k) + 0.5);
    const double y = frame.Y(chart.expected[k]);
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

// The shade of a count among the levels that share lowest to largest evenly.
int LevelOf(int64_t count, int64_t lowest, int64_t largest) {
  return static_cast<int>(std::clamp<int64_t>((count - lowest) * kLevels / (largest - lowest + 1), 0, kLevels - 1));
}

// The counts that fall in a level: "12-15", or "" when none can.
std::string LevelRange(int level, int64_t lowest, int64_t largest) {
  const int64_t span = largest - lowest + 1;
  const int64_t first = lowest + (level * span + kLevels - 1) / kLevels;
  const int64_t last = level == kLevels - 1 ? largest : lowest + ((level + 1) * span + kLevels - 1) / kLevels - 1;
  if (first > last) return "";
  return first == last ? std::to_string(first) : std::to_string(first) + "-" + std::to_string(last);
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

std::vector<std::string> WrappedLines(const std::string& text, size_t width) {
  std::vector<std::string> lines;
  std::string line;
  size_t at = 0;
  while (at < text.size()) {
    const size_t space = std::min(text.find(' ', at), text.size());
    const std::string word = text.substr(at, space - at);
    if (!line.empty() && Characters(line) + 1 + Characters(word) > width) {
      lines.push_back(std::move(line));
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
    at = space + 1;
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

std::string BarChartSvg(const BarChart& chart) {
  const bool difference = !chart.bands.empty();
  double largest = 0;
  for (size_t k = 0; k < chart.counts.size(); ++k) {
    const auto count = static_cast<double>(chart.counts[k]);
    if (difference) {
      largest = std::max({largest, std::abs(count - chart.expected[k]), chart.bands[k].high - chart.expected[k],
                          chart.expected[k] - chart.bands[k].low});
    } else {
      largest = std::max({largest, count, chart.expected[k]});
    }
  }
  const AxisSteps axis = CountAxis(largest);
  const double slot = (kPlotRight - kPlotLeft) / static_cast<double>(std::max<size_t>(chart.counts.size(), 1));
  const ClassNaming naming = NamingOf(chart, slot);
  const double legendY = HeadingBottom(chart.texts) + 20;
  const double top = legendY + (LegendWraps(chart) ? 36 : 18);
  const Frame frame{top, top + kPlotHeight, difference ? -axis.top : 0, axis.top};
  const double height = frame.bottom + naming.depth + 28;
  SvgWriter svg(kChartWidth, height, chart.texts.title + ". " + chart.texts.subtitle, chart.texts.description);
  Heading(svg, chart.texts);
  Legend(svg, chart, legendY);
  CountAxisLines(svg, chart.texts, frame, axis.step);
  if (chart.counts.empty()) return svg.Finish();
  if (difference) Band(svg, chart, frame, slot);
  Bars(svg, chart, frame, slot);
  if (!difference) ExpectedMarks(svg, chart, frame, slot);
  ClassAxis(svg, chart, frame, slot, naming);
  return svg.Finish();
}

std::string HeatMapSvg(const HeatMap& chart) {
  constexpr double left = 48, legendWidth = 200;
  const int n = chart.highest;
  const double cell = std::min(14.0, (kChartWidth - left - 24 - legendWidth) / std::max(n, 1));
  const double side = cell * n;
  const double legendX = left + side + 24;
  const double top = HeadingBottom(chart.texts) + 38;
  SvgWriter svg(kChartWidth, top + side + 44, chart.texts.title + ". " + chart.texts.subtitle,
                chart.texts.description);
  Heading(svg, chart.texts);
  int64_t lowest = INT64_MAX, largest = 0;
  for (int a = 0; a < n; ++a) {
    for (int b = 0; b < n; ++b) {
      if (a == b) continue;
      lowest = std::min(lowest, chart.counts[static_cast<size_t>(a * n + b)]);
      largest = std::max(largest, chart.counts[static_cast<size_t>(a * n + b)]);
    }
  }
  if (lowest > largest) lowest = 0;
  std::string paths[kLevels];
  for (int a = 0; a < n; ++a) {
    for (int b = 0; b < n; ++b) {
      if (a == b) continue;
      const int64_t count = chart.counts[static_cast<size_t>(a * n + b)];
      paths[LevelOf(count, lowest, largest)] += "M" + SvgNumber(left + cell * b) + " " + SvgNumber(top + cell * a) +
                                                "h" + SvgNumber(cell) + "v" + SvgNumber(cell) + "h" +
                                                SvgNumber(-cell) + "z";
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
  svg.Open("g", {{"font-size", "11"}, {"fill", kInkColour}, {"text-anchor", "middle"}});
  for (int number = 1; number <= n; number = number == 1 ? 5 : number + 5) {
    const double middle = cell * (number - 0.5);
    svg.Element("text", {{"x", SvgNumber(left + middle)}, {"y", SvgNumber(top - 5)}}, std::to_string(number));
    svg.Element("text", {{"x", SvgNumber(left - 14)}, {"y", SvgNumber(top + middle + 4)}}, std::to_string(number));
  }
  svg.Close();
  svg.Element("text",
              {{"x", SvgNumber(left + side / 2)},
               {"y", SvgNumber(top + side + 28)},
               {"font-size", "12"},
               {"text-anchor", "middle"}},
              chart.texts.classAxis);
  // The levels, light to dark, and beside their words a diamond on the one
  // that holds the expected count.
  svg.Element("text", {{"x", SvgNumber(legendX)}, {"y", SvgNumber(top + 8)}, {"font-size", "12"}},
              chart.texts.countLegend);
  const int expectedLevel = LevelOf(std::llround(chart.expected), lowest, largest);
  size_t widest = 1;
  for (int level = 0; level < kLevels; ++level) widest = std::max(widest, LevelRange(level, lowest, largest).size());
  const double diamondX = legendX + 24 + kCharWidth * static_cast<double>(widest) + 12;
  double y = top + 18;
  for (int level = 0; level < kLevels; ++level) {
    const std::string range = LevelRange(level, lowest, largest);
    if (range.empty()) continue;
    svg.Element("rect", {{"x", SvgNumber(legendX)},
                         {"y", SvgNumber(y)},
                         {"width", "18"},
                         {"height", "14"},
                         {"fill", kLevelColours[level]},
                         {"stroke", kInkColour},
                         {"stroke-width", "0.5"}});
    svg.Element("text", {{"x", SvgNumber(legendX + 24)}, {"y", SvgNumber(y + 11)}, {"font-size", "11"}}, range);
    if (level == expectedLevel && chart.expected >= static_cast<double>(lowest) &&
        chart.expected <= static_cast<double>(largest)) {
      ExpectedStyle(svg, "#ffffff");
      svg.Element("path", {{"d", Diamond(diamondX, y + 7, kWidestDiamond)}, {"stroke-width", "1.5"}});
      svg.Close();
    }
    y += 18;
  }
  for (const std::string& line : WrappedLines(chart.texts.expectedLegend, 26)) {
    svg.Element("text", {{"x", SvgNumber(legendX)}, {"y", SvgNumber(y + 14)}, {"font-size", "11"}}, line);
    y += 15;
  }
  return svg.Finish();
}
