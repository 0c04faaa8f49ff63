#include "cli/HtmlReport.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <map>
#include <optional>

#include "charts/Charts.h"
#include "charts/Svg.h"
#include "cli/StatsChart.h"
#include "core/Plural.h"
#include "core/Translation.h"
#include "core/Version.h"

namespace {

// Tables longer than this are cut into blocks side by side, at most four,
// so that they fit a printed page beside their chart.
constexpr size_t kRowsPerBlock = 40;
constexpr size_t kMostBlocks = 4;
// Tables of whole-number classes longer than two blocks (the sums) are
// shown in bands of classes, at most kMostBands, the whole table behind a
// <details>.
constexpr size_t kLongestTable = 2 * kRowsPerBlock;
constexpr size_t kMostBands = 24;

constexpr const char* kStyle = R"(
body { font-family: sans-serif; color: #222; line-height: 1.4; margin: 0 auto; max-width: 1100px; padding: 8px 16px; }
h1 { font-size: 1.6em; margin: 0.4em 0; }
h2 { font-size: 1.3em; margin: 1.2em 0 0.3em; border-bottom: 2px solid #4a78b5; }
svg { display: block; width: 100%; height: auto; }
figure { margin: 0.5em 0; }
figcaption { font-weight: bold; }
.chart { overflow-x: auto; }
.chart svg { min-width: CHART_WIDTHpx; }
.verdict { font-weight: bold; margin: 0.3em 0; }
.method, .note, .help { margin: 0.2em 0; color: #444; }
.tables { display: flex; flex-wrap: wrap; gap: 4px 16px; align-items: flex-start; margin-top: 0.5em; }
.scroll { overflow-x: auto; max-width: 100%; }
table { border-collapse: collapse; font-size: 0.85em; font-variant-numeric: tabular-nums; }
th, td { padding: 1px 6px; text-align: right; border-bottom: 1px solid #ddd; white-space: nowrap; }
th { background: #eef2f8; }
dl.summary { display: grid; grid-template-columns: max-content 1fr; gap: 2px 12px; }
dl.summary dt { font-weight: bold; }
dl.summary dd { margin: 0; }
nav ol { padding-left: 2.5em; }
details summary { cursor: pointer; margin: 0.3em 0; }
.warning { font-size: 1.1em; }
@page { size: A4; margin: 10mm; }
@media print {
  body { max-width: none; padding: 0; font-size: 9pt; }
  section { break-before: page; }
  h2 { margin-top: 0; }
  figure, svg { break-inside: avoid; }
  .chart { overflow: visible; }
  figure svg { min-width: 0; max-height: 80mm; }
  figure.several svg { max-height: 54mm; }
  .table-page { break-before: page; }
  figure.heat-map svg { max-height: 150mm; }
  .tables { gap: 2px 8px; }
  .scroll { overflow: visible; }
  table { font-size: 6.5pt; line-height: 1.1; }
  th, td { padding: 0 3px; border-bottom-width: 0.5px; }
  a { color: inherit; text-decoration: none; }
}
)";

std::string Escaped(const std::string& text) { return XmlEscaped(text); }

std::string Style() {
  std::string style = kStyle;
  const std::string mark = "CHART_WIDTH";
  style.replace(style.find(mark), mark.size(), SvgNumber(kChartWidth));
  return style;
}

std::string Paragraph(const char* kind, const std::string& text) {
  return "<p class=\"" + std::string(kind) + "\">" + Escaped(text) + "</p>\n";
}

std::string TableBlock(const ResultTable& table, size_t begin, size_t end) {
  std::string html = "<div class=\"scroll\"><table>\n<thead><tr>";
  for (const std::string& column : table.columns) html += "<th scope=\"col\">" + Escaped(_(column.c_str())) + "</th>";
  html += "</tr></thead>\n<tbody>\n";
  for (size_t r = begin; r < end; ++r) {
    html += "<tr>";
    for (const Cell& cell : table.rows[r]) {
      html += "<td>" +
              Escaped(std::holds_alternative<Decimal>(cell) ? ReadableNumber(CellText(cell)) : CellText(cell)) +
              "</td>";
    }
    html += "</tr>\n";
  }
  return html + "</tbody></table></div>\n";
}

// The rows in blocks of about kRowsPerBlock, evenly filled.
std::string Tables(const ResultTable& table) {
  const size_t rows = table.rows.size();
  const size_t blocks = std::clamp<size_t>((rows + kRowsPerBlock - 1) / kRowsPerBlock, 1, kMostBlocks);
  const size_t perBlock = (rows + blocks - 1) / blocks;
  std::string html = "<div class=\"tables\">\n";
  size_t begin = 0;
  do {
    html += TableBlock(table, begin, std::min(rows, begin + perBlock));
    begin += perBlock;
  } while (begin < rows);
  return html + "</div>\n";
}

// A long table of whole-number classes (the sums) in bands of 2, 5, 10,
// ... classes: each band's count and expected count, its classes' sums.
std::optional<ResultTable> Banded(const ResultTable& table) {
  const size_t count = ColumnOf(table, "count"), expected = ColumnOf(table, "expected");
  const auto whole = [](const std::vector<Cell>& row) { return std::holds_alternative<int64_t>(row[0]); };
  if (table.rows.size() <= kLongestTable || count >= table.columns.size() || expected >= table.columns.size() ||
      !std::all_of(table.rows.begin(), table.rows.end(), whole)) {
    return std::nullopt;
  }
  int64_t width = 1;
  for (const int64_t step : {2, 5, 10, 20, 50, 100}) {
    width = step;
    if (table.rows.size() <= kMostBands * static_cast<size_t>(width)) break;
  }
  ResultTable bands{{table.columns[0], N_("count"), N_("expected")}, {}, -1};
  std::map<int64_t, std::pair<int64_t, double>> sums;
  for (const auto& row : table.rows) {
    auto& [drawn, fair] = sums[std::get<int64_t>(row[0]) / width];
    drawn += std::get<int64_t>(row[count]);
    fair += CellValue(row[expected]);
  }
  // The first and last bands from the table's own lowest and highest class.
  const auto [low, high] = std::minmax_element(table.rows.begin(), table.rows.end(), [](const auto& a, const auto& b) {
    return std::get<int64_t>(a[0]) < std::get<int64_t>(b[0]);
  });
  const int64_t lowest = std::get<int64_t>((*low)[0]), highest = std::get<int64_t>((*high)[0]);
  for (const auto& [band, totals] : sums) {
    const int64_t first = std::max(lowest, band * width), last = std::min(highest, band * width + width - 1);
    bands.rows.push_back({std::to_string(first) + "-" + std::to_string(last), totals.first,
                          Decimal{std::llround(totals.second * 100), 2}});
  }
  return bands;
}

// "3672 draws (draws 1 to 3672, 1986-09-07 to 2021-11-10)": every draw
// counted says which and, where both ends have one, from which date.
std::string CountedText(const DrawRange& range) {
  if (!range.words.empty() || range.count == 0) return WindowText(range);
  std::string text = Plural(range.count, "{} draw", "{} draws") + " (" +
                     Fmt(_("draws {} to {}"), range.first, range.last);
  if (!range.firstDate.empty() && !range.lastDate.empty()) {
    text += ", " + Fmt(_("{} to {}"), ReadableDate(ReadDate(range.firstDate).date),
                       ReadableDate(ReadDate(range.lastDate).date));
  }
  return text + ")";
}

std::string Summary(const ReportInput& input) {
  const std::string game = GameName(input.rules);
  std::string html = "<header id=\"summary\">\n<h1>" + Escaped(Fmt(_("Tizo report: {}"), game)) + "</h1>\n";
  html += "<dl class=\"summary\">\n";
  const auto item = [&](const std::string& term, const std::string& value) {
    html += "<dt>" + Escaped(term) + "</dt><dd>" + Escaped(value) + "</dd>\n";
  };
  item(_("Game"),
       game + ": " + Fmt(_("{} numbers from 1 to {}"), input.rules.NumbersPerDraw, input.rules.HighestNumber));
  item(_("Stored"), Plural(input.stored, "{} draw", "{} draws"));
  item(_("Counted"), CountedText(input.range));
  item(_("Made by"), std::string("tizo ") + kTizoVersion);
  html += "</dl>\n";
  if (!input.latest.rows.empty()) {
    html += "<h2 id=\"latest\">" + Escaped(_("Latest draws")) + "</h2>\n" +
            TableBlock(input.latest, 0, input.latest.rows.size());
  }
  html += "<nav>\n<h2>" + Escaped(_("Contents")) + "</h2>\n<ol>\n";
  for (const ReportSection& section : input.sections) {
    html += "<li><a href=\"#" + Escaped(section.name) + "\">" + Escaped(_(section.name.c_str())) +
            "</a>: " + Escaped(Verdict(section.result.test)) +
            (section.holm.empty() ? "" : " " + Escaped(section.holm)) + "</li>\n";
  }
  if (input.tickets) html += "<li><a href=\"#tickets\">" + std::string(_("Your tickets")) + "</a></li>\n";
  html += "<li><a href=\"#chance\">" + Escaped(_("What the tests cannot say")) +
          "</a></li>\n</ol>\n</nav>\n</header>\n";
  return html;
}

std::string Section(const ReportInput& input, const ReportSection& section) {
  const FairnessResult& test = section.result.test;
  std::string html = "<section id=\"" + Escaped(section.name) + "\">\n<h2>" + Escaped(_(section.name.c_str())) +
                     "</h2>\n";
  html += Paragraph("help", _(section.help.c_str()));
  html += Paragraph("verdict", Verdict(test) + (section.holm.empty() ? "" : " " + section.holm));
  if (section.result.extreme && section.result.extreme->tested) {
    html += Paragraph("verdict", ExtremeLine(*section.result.extreme));
  }
  if (section.result.change && section.result.change->tested) {
    html += Paragraph("verdict", ChangeLine(*section.result.change, section.result.kind) +
                                     (section.changeHolm.empty() ? "" : " " + section.changeHolm));
  }
  if (section.result.givenNumbers && section.result.givenNumbers->tested) {
    html += Paragraph("verdict", GivenNumbersLine(ShapeOf(input.rules), *section.result.givenNumbers) +
                                     (section.givenHolm.empty() ? "" : " " + section.givenHolm));
  }
  for (const std::string& note : section.result.notes) html += Paragraph("note", note);
  const char* kind = section.result.kind == TableKind::Pairs ? " class=\"heat-map\""
                     : section.charts.size() > 1             ? " class=\"several\""
                                                             : "";
  for (const PageChart& chart : section.charts) {
    html += std::string("<figure") + kind + ">\n<figcaption>" + Escaped(chart.caption) +
            "</figcaption>\n<div class=\"chart\">\n" + chart.svg + "</div>\n</figure>\n";
  }
  if (test.tested) html += Paragraph("method", MethodLine(input.rules, input.range, test));
  if (section.result.bonusKnown) html += Paragraph("note", BonusLine(input.range, *section.result.bonusKnown));
  if (!section.tableNote.empty()) html += Paragraph("note", section.tableNote);
  const ResultTable& table = section.result.table;
  // Printed, more than two charts fill a page: the table goes on the next.
  html += section.charts.size() > 2 ? "<div class=\"table-page\">\n" : "<div>\n";
  if (const auto bands = Banded(table)) {
    html += Tables(*bands) + "<details>\n<summary>" +
            Escaped(Plural(table.rows.size(), "The whole table, {} rows", "The whole table, {} rows")) +
            "</summary>\n" + Tables(table) + "</details>\n";
  } else {
    html += Tables(table);
  }
  return html + "</div>\n</section>\n";
}

std::string TicketsSection(const TicketSection& tickets) {
  const auto heading = [](const char* text) { return "<h3>" + std::string(text) + "</h3>\n"; };
  std::string html = "<section id=\"tickets\">\n<h2>" + std::string(_("Your tickets")) + "</h2>\n";
  html += Paragraph("help", _("What the tickets of the book won in the draws counted, and what they cost."));
  html += heading(_("Won")) + Paragraph("note", tickets.wonNote);
  if (!tickets.won.rows.empty()) html += Tables(tickets.won);
  html += heading(_("Stakes and winnings")) + Tables(tickets.periods);
  html += heading(_("Prize classes won against their expected counts")) + Tables(tickets.classes);
  if (!tickets.returns.rows.empty()) html += heading(_("Return per 1 staked")) + Tables(tickets.returns);
  for (const std::string& note : tickets.notes) html += Paragraph("note", note);
  return html + "</section>\n";
}

}  // namespace

std::string HtmlReport(const ReportInput& input) {
  std::string html = "<!DOCTYPE html>\n<html xmlns=\"http://www.w3.org/1999/xhtml\" lang=\"" +
                     // TRANSLATORS: the language's code in the report's HTML, "hr" for Croatian.
                     std::string(TranslateIn("HTML language", "en")) +
                     "\">\n<head>\n<meta charset=\"utf-8\"/>\n"
                     "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"/>\n<title>" +
                     Escaped(Fmt(_("Tizo report: {}"), GameName(input.rules) + ", " + WindowText(input.range))) +
                     "</title>\n<style>" + Style() + "</style>\n</head>\n<body>\n";
  html += Summary(input);
  for (const ReportSection& section : input.sections) html += Section(input, section);
  if (input.tickets) html += TicketsSection(*input.tickets);
  html += "<section id=\"chance\">\n<h2>" + Escaped(_("What the tests cannot say")) + "</h2>\n";
  html += Paragraph("warning", ChanceLine(input.rules));
  if (const std::string window = WindowLine(input.range); !window.empty()) html += Paragraph("note", window);
  html += Paragraph("note", input.manyTests);
  return html + "</section>\n</body>\n</html>\n";
}
