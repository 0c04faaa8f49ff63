#include "cli/StatsReport.h"

#include <algorithm>
#include <cstdio>
#include <ostream>

#include "cli/StatsChart.h"
#include "core/ExpectedCounts.h"
#include "core/GameVersions.h"
#include "core/Plural.h"
#include "core/PrizeRules.h"
#include "core/Translation.h"

namespace {

std::string MethodName(const FairnessResult& test) {
  switch (test.method) {
    case TestMethod::ChiSquare: return "chi-square";
    case TestMethod::ScaledChiSquare: return "scaled chi-square";
    case TestMethod::WeightedChiSquare: return "weighted chi-square";
    case TestMethod::MonteCarlo: break;
  }
  return "monte carlo";
}

nlohmann::ordered_json JsonTest(const GameRules& rules, const FairnessResult& test) {
  nlohmann::ordered_json json{{"method", MethodName(test)}};
  json["statistic"] = test.tested ? nlohmann::ordered_json(test.statistic) : nullptr;
  const bool chiSquare = test.method == TestMethod::ChiSquare || test.method == TestMethod::ScaledChiSquare;
  json["df"] = test.tested && chiSquare ? nlohmann::ordered_json(test.degrees) : nullptr;
  json["p_value"] = test.tested ? nlohmann::ordered_json(test.pValue) : nullptr;
  if (test.method == TestMethod::MonteCarlo) json["histories"] = test.histories;
  json["verdict"] = Verdict(test);
  json["note"] = ChanceLine(rules);
  return json;
}

void WriteJson(std::ostream& out, const GameRules& rules, const std::string& statistic, const DrawRange& range,
               const StatisticResult& result) {
  nlohmann::ordered_json json{{"game", GameName(rules)},
                              {"statistic", statistic},
                              {"draws", range.count},
                              {"first_draw", range.first},
                              {"last_draw", range.last}};
  auto date = [](const std::string& text) {
    return text.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(text);
  };
  json["first_date"] = date(range.firstDate);
  json["last_date"] = date(range.lastDate);
  json["rows"] = JsonRows(result.table);
  if (result.bonusKnown) json["bonus_known"] = *result.bonusKnown;
  if (result.drawsHit) json["draws_hit"] = JsonRows(*result.drawsHit);
  json["test"] = JsonTest(rules, result.test);
  if (!result.notes.empty()) json["test"]["notes"] = result.notes;
  if (result.extreme && result.extreme->tested) {
    json["extreme"] = {{"number", result.extreme->number},
                       {"z", result.extreme->z},
                       {"p_value", result.extreme->pValue},
                       {"histories", result.extreme->histories},
                       {"verdict", ExtremeLine(*result.extreme)}};
  }
  if (result.change && result.change->tested) {
    const ChangeResult& change = *result.change;
    const bool byYears = change.firstYear != 0;
    json["change"] = {
        {"first_half", byYears ? nlohmann::ordered_json() : nlohmann::ordered_json(change.sizes.front())},
        {"statistic", change.statistic},
        {"p_value", change.pValue},
        {"histories", change.histories > 0 ? nlohmann::ordered_json(change.histories) : nlohmann::ordered_json()},
        {"verdict", ChangeLine(change, result.kind)},
        {"periods", change.sizes},
        {"first_year", byYears ? nlohmann::ordered_json(change.firstYear) : nlohmann::ordered_json()},
        {"last_year", byYears ? nlohmann::ordered_json(change.lastYear) : nlohmann::ordered_json()}};
  }
  if (result.givenNumbers && result.givenNumbers->tested) {
    const PairsGivenNumbersResult& given = *result.givenNumbers;
    json["given_numbers"] = {{"pair", std::get<std::string>(PairName(ShapeOf(rules), given.largest.pair))},
                             {"count", given.largest.count},
                             {"given", given.largest.given},
                             {"z", given.largest.z},
                             {"p_value", given.pValue},
                             {"histories", given.histories},
                             {"verdict", GivenNumbersLine(ShapeOf(rules), given)}};
  }
  if (const std::string window = WindowLine(range); !window.empty()) json["test"]["window_note"] = window;
  out << json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
}

void WriteForAPerson(std::ostream& out, const GameRules& rules, const std::string& statistic, const DrawRange& range,
                     const StatisticResult& result) {
  out << StatisticTitle(rules, statistic, range) << '\n';
  WritePersonTable(out, result.table);
  if (result.bonusKnown) out << BonusLine(range, *result.bonusKnown) << '\n';
  out << '\n';
  if (result.test.tested) out << MethodLine(rules, range, result.test) << '\n';
  out << Verdict(result.test) << '\n';
  if (result.extreme && result.extreme->tested) out << ExtremeLine(*result.extreme) << '\n';
  if (result.change && result.change->tested) out << ChangeLine(*result.change, result.kind) << '\n';
  if (result.givenNumbers && result.givenNumbers->tested) {
    out << GivenNumbersLine(ShapeOf(rules), *result.givenNumbers) << '\n';
  }
  for (const std::string& note : result.notes) out << note << '\n';
  if (const std::string window = WindowLine(range); !window.empty()) out << window << '\n';
  out << ChanceLine(rules) << '\n';
  if (result.drawsHit) {
    out << '\n';
    WritePersonTable(out, *result.drawsHit);
  }
}

}  // namespace

std::string WindowText(const DrawRange& range) {
  if (range.words.empty() || range.count == 0) return Plural(range.count, "{} draw", "{} draws");
  const long count = static_cast<long>(range.count);
  return Fmt(range.latest ? PluralForm(count, "the last {1} draw ({2})", "the last {1} draws ({2})")
                          : PluralForm(count, "{1} draw ({2})", "{1} draws ({2})"),
             range.count, range.words);
}

std::string StatisticTitle(const GameRules& rules, const std::string& statistic, const DrawRange& range) {
  return GameName(rules) + ": " + Fmt(_("{} over {}"), _(statistic.c_str()), WindowText(range));
}

// Two significant digits, or three where two would round up to 0.05 and
// read as the opposite of the verdict.
std::string PValueText(double p) {
  if (p < 0.001) return ReadableNumber("p < 0.001");
  int places = p >= 0.1 ? 2 : p >= 0.01 ? 3 : 4;
  if (p < kUnlikelyBelow && std::stod(ReadableFixed(p, places)) >= kUnlikelyBelow) ++places;
  return "p = " + ReadableFixed(p, places);
}

std::string Verdict(const FairnessResult& test) {
  if (!test.tested) return _("Too few draws for a test.");
  return Fmt(Unlikely(test) ? _("A difference this large is rare under a fair draw ({}).")
                            : _("A difference this large is not rare under a fair draw ({})."),
             PValueText(test.pValue));
}

std::string MethodLine(const GameRules& rules, const DrawRange& range, const FairnessResult& test) {
  const std::string merged = _("classes that expect fewer than 5 merged");
  const std::string degrees = Plural(test.degrees, "{} degrees of freedom", "{} degrees of freedom");
  switch (test.method) {
    case TestMethod::ChiSquare:
      return Fmt(_("Chi-square test: {} on {}, {}."), ReadableFixed(test.statistic, 2), degrees, merged);
    case TestMethod::ScaledChiSquare:
      return Fmt(_("Chi-square test, scaled by {}/{} as no number comes twice in a draw: {} on {}, {}."),
                 rules.HighestNumber - 1, rules.HighestNumber - rules.NumbersPerDraw, ReadableFixed(test.statistic, 2),
                 degrees, merged);
    case TestMethod::WeightedChiSquare:
      return Fmt(_("Large-sample test: chi-square distance {} ({}), against its distribution over many draws, a "
                   "weighted sum of chi-squares from the exact covariance of one draw's classes."),
                 ReadableFixed(test.statistic, 2), merged);
    case TestMethod::MonteCarlo: break;
  }
  return Fmt(_("Monte Carlo test: chi-square distance {} ({}), against {} simulated fair histories of {} draws."),
             ReadableFixed(test.statistic, 2), merged, test.histories, range.count);
}

std::string Grouped(uint64_t value) {
  // TRANSLATORS: the separator of thousands in numbers meant for reading.
  const std::string separator = TranslateIn("thousands separator", ",");
  std::string digits = std::to_string(value);
  for (size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, separator);
  return digits;
}

std::string ChanceLine(const GameRules& rules) {
  // Over every pool of the rules counted, also when one pool is shown.
  const Chance top = TopClassChance(ShapeOfVersion(LatestVersion(rules)));
  const uint64_t ways = top.possible / std::max<uint64_t>(top.ways, 1);
  return Fmt(_("Every combination has the same chance, 1 in {}, whatever the past draws were; with many tables, "
               "about one in twenty falls below {} by chance alone."),
             Grouped(ways), ReadableNumber("0.05"));
}

std::string BonusLine(const DrawRange& range, int64_t known) {
  return Fmt(_("Draws with a known bonus number: {} of {}; only those can count in a +bonus class."), known,
             range.count);
}

std::string ExtremeLine(const ExtremeNumberResult& extreme) {
  const std::string z = (extreme.z >= 0 ? "+" : "") + ReadableFixed(extreme.z, 2);
  return Fmt(extreme.pValue < kUnlikelyBelow
                 ? _("Most extreme number: {} (z = {}); a largest |z| this large among all the numbers is rare under "
                     "a fair draw ({}, {} fair histories).")
                 : _("Most extreme number: {} (z = {}); a largest |z| this large among all the numbers is not rare "
                     "under a fair draw ({}, {} fair histories)."),
             extreme.number, z, PValueText(extreme.pValue), extreme.histories);
}

std::string ChangeLine(const ChangeResult& change, TableKind kind) {
  const bool joined = change.years > static_cast<int>(change.sizes.size());
  const std::string periods =
      change.firstYear == 0
          ? Fmt(PluralForm(static_cast<long>(change.sizes.front()), "The first {1} draw against the last {2}",
                           "The first {1} draws against the last {2}"),
                change.sizes.front(), change.sizes.back())
      : joined ? Fmt(_("The years {} to {} against one another ({} periods, a year too short for a test counted with "
                       "the next)"),
                     change.firstYear, change.lastYear, change.sizes.size())
               : Fmt(_("The years {} to {} against one another ({} periods)"), change.firstYear, change.lastYear,
                     change.sizes.size());
  const std::string how = change.histories > 0
                              ? (change.firstYear == 0 ? Fmt(_("{} random halvings"), change.histories)
                                                       : Fmt(_("{} random deals"), change.histories))
                              : std::string(_("from random deals' large-sample distribution"));
  const bool rare = change.pValue < kUnlikelyBelow;
  const char* words =
      kind == TableKind::NumberCounts
          ? (rare
                 ? _("{}: a change this large in the numbers' counts is rare when the order of the draws does not "
                     "matter ({}, {}).")
                 : _("{}: a change this large in the numbers' counts is not rare when the order of the draws does not "
                     "matter ({}, {})."))
          : (rare ? _("{}: a change this large in this table's counts is rare when the order of the draws does not "
                      "matter ({}, {}).")
                  : _("{}: a change this large in this table's counts is not rare when the order of the draws does "
                      "not matter ({}, {})."));
  return Fmt(words, periods, PValueText(change.pValue), how);
}

std::string GivenNumbersLine(DrawShape shape, const PairsGivenNumbersResult& given) {
  const PairExcess& pair = given.largest;
  const std::string z = (pair.z >= 0 ? "+" : "") + ReadableFixed(pair.z, 2);
  const std::string how = given.limit ? Fmt(_("{} samples of the counts' normal limit given the numbers' counts"),
                                            given.histories)
                                      : Fmt(_("{} tables of the same draws traded at random"), given.histories);
  return Fmt(
      given.pValue < kUnlikelyBelow
          ? _("Against the numbers' own counts: pair {}, counted {}, where its numbers' counts give {} (z = {}); "
              "a largest excess this large is rare when every number keeps its count ({}, {}).")
          : _("Against the numbers' own counts: pair {}, counted {}, where its numbers' counts give {} (z = {}); "
              "a largest excess this large is not rare when every number keeps its count ({}, {})."),
      std::get<std::string>(PairName(shape, pair.pair)), pair.count, ReadableFixed(pair.given, 2), z,
      PValueText(given.pValue), how);
}

std::string WindowLine(const DrawRange& range) {
  if (range.words.empty()) return "";
  return _(
      "These draws are a window: a window chosen after looking at the draws is another test in disguise, and "
      "its p holds only for a window fixed beforehand.");
}

std::string HolmLine(double adjusted, size_t tests) {
  return Fmt(
      PluralForm(static_cast<long>(tests), "Holm-adjusted for {1} test: {2}.", "Holm-adjusted for {1} tests: {2}."),
      tests, PValueText(adjusted));
}

std::string ManyTestsText(std::span<const std::string> names, std::span<const double> pValues,
                          std::span<const double> holm, const FamilyResult& family, size_t draws) {
  if (pValues.empty()) return _("No statistic had draws enough for a test.");
  const auto smallest = static_cast<size_t>(std::min_element(pValues.begin(), pValues.end()) - pValues.begin());
  const auto below = [](std::span<const double> p) {
    return std::count_if(p.begin(), p.end(), [](double value) { return value < kUnlikelyBelow; });
  };
  const double chance = static_cast<double>(pValues.size()) * kUnlikelyBelow;
  const auto stays = below(holm);
  const std::string staying = stays == 0 ? std::string(_("none stays")) : Plural(stays, "{} stays", "{} stay");
  std::string text = Fmt(
      PluralForm(static_cast<long>(pValues.size()),
                 "Of the {1} test in this report, {2} fell below {5}, where fair draws give {3} on average; after "
                 "Holm's correction for {1}, {4} below {5}. ",
                 "Of the {1} tests in this report, {2} fell below {5}, where fair draws give {3} on average; after "
                 "Holm's correction for {1}, {4} below {5}. "),
      pValues.size(), below(pValues), ReadableFixed(chance, 2), staying, ReadableNumber("0.05"));
  const bool rare = family.pValue < kUnlikelyBelow;
  const long histories = static_cast<long>(draws);
  return text + Fmt(rare ? PluralForm(histories,
                                      "Taken together, the smallest p ({1}, {2}) is matched or beaten by some test in "
                                      "{3} % of {4} fair histories of {5} draw, the tests' correlation included: a "
                                      "result this extreme is rare under a fair draw (overall {6}).",
                                      "Taken together, the smallest p ({1}, {2}) is matched or beaten by some test in "
                                      "{3} % of {4} fair histories of {5} draws, the tests' correlation included: a "
                                      "result this extreme is rare under a fair draw (overall {6}).")
                         : PluralForm(histories,
                                      "Taken together, the smallest p ({1}, {2}) is matched or beaten by some test in "
                                      "{3} % of {4} fair histories of {5} draw, the tests' correlation included: a "
                                      "result this extreme is not rare under a fair draw (overall {6}).",
                                      "Taken together, the smallest p ({1}, {2}) is matched or beaten by some test in "
                                      "{3} % of {4} fair histories of {5} draws, the tests' correlation included: a "
                                      "result this extreme is not rare under a fair draw (overall {6})."),
                    _(names[smallest].c_str()), PValueText(pValues[smallest]), ReadableFixed(100 * family.pValue, 1),
                    family.histories, draws, PValueText(family.pValue));
}

void WriteStatistic(std::ostream& out, const GameRules& rules, const std::string& statistic, OutputFormat format,
                    const DrawRange& range, const StatisticResult& result) {
  switch (format) {
    case OutputFormat::Csv:
      WriteCsv(out, result.table);
      if (result.drawsHit) {
        out << '\n';
        WriteCsv(out, *result.drawsHit);
      }
      return;
    case OutputFormat::Json: WriteJson(out, rules, statistic, range, result); return;
    case OutputFormat::Svg: out << StatisticSvg(rules, statistic, range, result); return;
    case OutputFormat::Table: break;
  }
  WriteForAPerson(out, rules, statistic, range, result);
}
