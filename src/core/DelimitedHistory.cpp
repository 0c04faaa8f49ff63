#include "core/DelimitedHistory.h"

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/AsciiText.h"
#include "core/ColumnList.h"
#include "core/CsvFields.h"
#include "core/GameVersions.h"
#include "core/HeaderRoles.h"
#include "core/HistoryWarnings.h"
#include "core/ImportChecks.h"
#include "core/Plural.h"
#include "core/ShownText.h"
#include "core/TextLines.h"
#include "core/Translation.h"
#include "core/WholeNumberField.h"

namespace {

constexpr const char* kColumnsHint = N_(" (choose the columns with --numbers)");

// Bytes past ASCII count as letters: a header in UTF-8 holds them.
bool IsLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || static_cast<unsigned char>(c) >= 0x80;
}

bool HoldsLetter(std::string_view line) { return std::any_of(line.begin(), line.end(), IsLetter); }

struct DelimitedReader {
  ImportCollector& collector;
  const ImportOptions& options;
  Roles roles;
  std::optional<Delimiter> delimiter = std::nullopt;
  Fields fields = {};
  std::vector<int64_t> values = {};
  std::vector<int> valueColumns = {};
  std::vector<ParsedDraw> draws = {};
  bool ownExport = false;  // the header is our export's: the file's order is the store's
  bool bonusLeftOut = false;

  const GameRules& Rules() const { return collector.rules; }
  size_t Count() const { return static_cast<size_t>(Rules().NumbersPerDraw); }

  explicit DelimitedReader(ImportCollector& c, const ImportOptions& o) : collector(c), options(o) {
    roles.numbers = o.columns;
    roles.date = o.dateColumn;
    roles.bonus = o.bonusColumn;
    roles.label = o.labelColumn;
  }

  // The roles the header names, where no option chose them; number
  // columns that are not exactly 1 to K belong to another game or layout.
  // False after a fault that would repeat on every line.
  bool TakeHeader(std::string_view header, int line) {
    SplitFields(header, *delimiter, fields);
    // One word ("Kolo") is a title, not the names of columns.
    if (fields.views.size() < 2) return true;
    const HeaderRoles named = ReadHeaderRoles(fields.views, Rules());
    const Roles& found = named.roles;
    ownExport = found.draw == 1;
    roles.draw = found.draw;
    if (roles.date == 0) roles.date = found.date;
    if (roles.bonus == 0 && found.bonus != 0) TakeHeaderBonus(found.bonus, line);
    if (roles.label == 0) roles.label = found.label;
    if (!options.columns.empty() || !named.namesNumbers) return true;
    if (named.numbers.empty()) {
      collector.Fault(line, (Rules().Pools.size() == 1
                                 ? Fmt(_("the header's number columns are not n1 to n{}"), Count())
                                 : Fmt(_("the header's number columns are not {}"), NumberColumnsText(Rules()))) +
                                _(kColumnsHint));
      return false;
    }
    roles.numbers = named.numbers;
    return true;
  }

  // A game that draws no bonus number has no place for one: an archive's
  // Zusatzzahl beside the Superzahl is left out, once, and kept out of the
  // numbers; a field --numbers chose is one of them whatever its name.
  void TakeHeaderBonus(int column, int line) {
    if (LatestVersion(Rules()).bonusPool >= 0) {
      roles.bonus = column;
      return;
    }
    if (std::find(options.columns.begin(), options.columns.end(), column) != options.columns.end()) return;
    roles.bonus = column;
    bonusLeftOut = true;
    collector.history.fileWarnings.push_back({line, Fmt(_("field {} {} is left out: {} draws no bonus number"), column,
                                                        ShownField(Field(column)), Rules().Name)});
  }

  bool IsRoleColumn(int column) const {
    return column == roles.date || column == roles.bonus || column == roles.label || column == roles.draw;
  }

  std::string_view Field(int column) const {
    const auto index = static_cast<size_t>(column - 1);
    return column >= 1 && index < fields.views.size() ? fields.views[index] : std::string_view();
  }

  // The numbers of the chosen columns into values; false after a fault.
  bool ChosenNumbers(int line) {
    values.clear();
    for (int column : roles.numbers) {
      const auto index = static_cast<size_t>(column - 1);
      if (column < 1 || index >= fields.views.size()) {
        collector.Fault(line, [&] {
          return Fmt(_("there is no field {} ({})"), column,
                     Plural(fields.views.size(), "the line has {} field", "the line has {} fields"));
        });
        return false;
      }
      const int64_t value = ReadWholeNumber(fields.views[index]);
      if (value == kNoNumber) {
        collector.Fault(
            line, [&] { return Fmt(_("field {} {} is not a number"), column, ShownField(fields.views[index])); });
        return false;
      }
      values.push_back(value);
    }
    return true;
  }

  // Whether values[first, first + K) are the draw's numbers and the one
  // after them, if any, a bonus number beside them.
  bool Fits(size_t first) const {
    const size_t count = Count();
    std::vector<int> numbers;
    for (size_t k = first; k < first + count; ++k) {
      if (values[k] < 0 || values[k] > kMostHighestNumber) return false;
      numbers.push_back(static_cast<int>(values[k]));
    }
    const std::optional<Draw> draw = MakeDraw(Rules(), numbers);
    if (!draw) return false;
    return first + count >= values.size() || FitOfBonus(Rules(), *draw, values[first + count]) == BonusFit::Fits;
  }

  // The columns that more whole numbers than K most likely hold: the
  // bonus last, a label first (or one out of the numbers' range); only a
  // choice that reads this line as a draw is offered.
  std::string GuessedOptions() const {
    const size_t count = Count(), found = values.size();
    const std::string choose = _("choose the columns with --numbers");
    if (found != count + 1 && found != count + 2) return choose;
    bool labelFirst = found == count + 2 || values[0] < 1 || values[0] > Rules().HighestNumber;
    if (!Fits(labelFirst ? 1 : 0)) {
      if (found != count + 1 || !Fits(labelFirst ? 0 : 1)) return choose;
      labelFirst = !labelFirst;
    }
    const size_t first = labelFirst ? 1 : 0;
    std::string guess = labelFirst ? "--label " + std::to_string(valueColumns[0]) + " " : "";
    guess += "--numbers " + ColumnListText(std::span(valueColumns).subspan(first, count));
    if (first + count < found) guess += " --bonus " + std::to_string(valueColumns[first + count]);
    return Fmt(_("perhaps {}"), guess);
  }

  // Every whole-number field no role takes, which must be exactly the
  // draw's numbers.
  bool AllNumbers(int line) {
    values.clear();
    valueColumns.clear();
    for (size_t f = 0; f < fields.views.size(); ++f) {
      if (IsRoleColumn(static_cast<int>(f + 1))) continue;
      if (const int64_t value = ReadWholeNumber(fields.views[f]); value != kNoNumber) {
        values.push_back(value);
        valueColumns.push_back(static_cast<int>(f + 1));
      }
    }
    if (values.size() == Count()) return true;
    collector.Fault(line, [&] {
      std::string reason = Plural(values.size(), "found {} whole number", "found {} whole numbers") +
                           Fmt(_(", expected {}"), Count());
      if (values.size() > Count()) reason += Fmt(_(" (a draw number or a bonus number? {})"), GuessedOptions());
      return reason;
    });
    return false;
  }

  // A first line with a letter is still a draw when it holds the draw's
  // numbers where the data lines do: "sub;3;12;17;25;33;41" with a weekday.
  bool HoldsNumbers(std::string_view text) {
    if (SplitFields(text, ChooseDelimiter(text), fields) != Split::Done) return false;
    auto isNumber = [](std::string_view field) { return ReadWholeNumber(field) != kNoNumber; };
    if (roles.numbers.empty()) {
      size_t numbers = 0;
      for (size_t f = 0; f < fields.views.size(); ++f) {
        numbers += !IsRoleColumn(static_cast<int>(f + 1)) && isNumber(fields.views[f]) ? 1 : 0;
      }
      return numbers == Count();
    }
    return std::all_of(roles.numbers.begin(), roles.numbers.end(), [&](int column) {
      const auto index = static_cast<size_t>(column - 1);
      return index < fields.views.size() && isNumber(fields.views[index]);
    });
  }

  // The line's fields; false after a fault.
  bool SplitLine(std::string_view text, int line) {
    switch (SplitFields(text, *delimiter, fields)) {
      case Split::Done: return true;
      case Split::OpenQuote:
        collector.Fault(line, [&] { return Fmt(_("field {} has no closing quote"), fields.views.size() + 1); });
        return false;
      case Split::TooManyFields:
        collector.Fault(line, [] { return Fmt(_("the line has more than {} fields"), kMostFields); });
        return false;
    }
    return false;
  }

  // The date field's date; a field that is written as a date but is no
  // day of the calendar is a fault, and so is something else in the date
  // column.
  void ReadDateField(Published& published, int line) {
    if (roles.date != 0) {
      const std::string_view field = Field(roles.date);
      if (field.empty()) return;
      const DateReading reading = ReadDate(field);
      if (reading.form == DateForm::Valid) published.date = reading.date;
      else if (reading.form == DateForm::Invalid)
        collector.Fault(line, [&] { return Fmt(_("{} is not a date"), Shown(field)); });
      else collector.Fault(line, [&] { return Fmt(_("field {} {} is not a date"), roles.date, ShownField(field)); });
      return;
    }
    for (const std::string_view field : fields.views) {
      const DateReading reading = ReadDate(field);
      if (reading.form == DateForm::None) continue;
      if (reading.form == DateForm::Invalid)
        collector.Fault(line, [&] { return Fmt(_("{} is not a date"), Shown(field)); });
      published.date = reading.date;
      return;
    }
  }

  void ReadLabel(Published& published, int line) {
    if (roles.label == 0) return;
    const std::string_view field = Field(roles.label);
    if (const std::string fault = LabelFault(field); !fault.empty()) {
      collector.Fault(line, [&] { return Fmt(_("the label {} {}"), ShownField(field), fault); });
      return;
    }
    published.label = field;
  }

  void ReadBonus(Published& published, const Draw& draw, int line) {
    if (roles.bonus == 0 || bonusLeftOut) return;
    const std::string_view field = Field(roles.bonus);
    if (field.empty()) return;
    const int64_t value = ReadWholeNumber(field);
    if (value == kNoNumber) {
      collector.Fault(line,
                      [&] { return Fmt(_("field {} {} is not a bonus number"), roles.bonus, ShownField(field)); });
    } else if (CheckBonus(collector, value, draw, line)) {
      published.bonus = static_cast<int16_t>(value);
    }
  }

  void ReadDataLine(std::string_view text, int line) {
    ++collector.history.dataLines;
    if (!SplitLine(text, line)) return;
    const size_t faultsBefore = collector.Found();
    ParsedDraw parsed{{}, line};
    ReadDateField(parsed.published, line);
    ReadLabel(parsed.published, line);
    if (!(roles.numbers.empty() ? AllNumbers(line) : ChosenNumbers(line))) return;
    const auto numbers = CheckNumbers(collector, values, line);
    if (!numbers) return;
    parsed.draw = *numbers;
    ReadBonus(parsed.published, parsed.draw, line);
    if (!CheckVersion(collector, parsed)) return;
    if (collector.Found() == faultsBefore && HasRoom(draws.size())) draws.push_back(std::move(parsed));
  }

  // Dates on every draw put the draws in date order (same dates keep their
  // file order); some dated and others not is a fault; without dates the
  // file order counts, newest first when asked. Our export keeps its order.
  void PutInOrder() {
    const auto undated = std::find_if(draws.begin(), draws.end(),
                                      [](const ParsedDraw& d) { return !d.published.date.Known(); });
    const auto dated = std::find_if(draws.begin(), draws.end(),
                                    [](const ParsedDraw& d) { return d.published.date.Known(); });
    const bool allDated = !draws.empty() && undated == draws.end();
    if (!ownExport && undated != draws.end() && dated != draws.end()) {
      collector.Fault(undated->line,
                      Fmt(_("no date, while line {} has one (either every line has a date or none)"), dated->line));
    }
    if (collector.Found() == 0) WarnOfDraws(draws, allDated, collector);
    if (allDated && !ownExport) {
      std::stable_sort(draws.begin(), draws.end(),
                       [](const ParsedDraw& a, const ParsedDraw& b) { return a.published.date < b.published.date; });
    } else if (options.reverse && !allDated) {
      std::reverse(draws.begin(), draws.end());
    }
    collector.history.draws = std::move(draws);
  }
};

}  // namespace

void ReadDelimitedHistory(std::string_view text, ImportCollector& collector, const ImportOptions& options) {
  DelimitedReader reader(collector, options);
  std::optional<std::pair<std::string_view, int>> header;
  bool headerPossible = true;
  int line = 0;
  for (size_t pos = 0; pos < text.size();) {
    const std::string_view content = Trim(NextLine(text, pos));
    ++line;
    if (content.empty() || content.front() == '#') continue;
    if (std::exchange(headerPossible, false) && HoldsLetter(content) && !reader.HoldsNumbers(content)) {
      header = {content, line};
      continue;
    }
    if (!reader.delimiter) {
      reader.delimiter = ChooseDelimiter(content);
      if (header && !reader.TakeHeader(header->first, header->second)) return;
    }
    reader.ReadDataLine(content, line);
  }
  reader.PutInOrder();
}
