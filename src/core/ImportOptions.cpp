#include "core/ImportOptions.h"

#include <utility>

#include "core/GameVersions.h"
#include "core/Plural.h"
#include "core/Translation.h"

namespace {

// "field 8 is the bonus number's and the date's column" and the like; ""
// when every chosen field has one role.
std::string ColumnTakenTwice(const ImportOptions& options) {
  std::vector<std::pair<std::string, int>> chosen;
  for (int column : options.columns) chosen.emplace_back(N_("the numbers'"), column);
  for (const auto& [name, column] : {std::pair<const char*, int>{N_("the date's"), options.dateColumn},
                                     {N_("the bonus number's"), options.bonusColumn},
                                     {N_("the label's"), options.labelColumn}}) {
    if (column == 0) continue;
    for (const auto& [other, taken] : chosen) {
      if (taken == column) return Fmt(_("field {} is {} and {} column"), column, _(other.c_str()), _(name));
    }
    chosen.emplace_back(name, column);
  }
  return "";
}

}  // namespace

std::string OptionsFault(const ImportOptions& options, const GameRules& rules) {
  if (!options.columns.empty() && options.columns.size() != static_cast<size_t>(rules.NumbersPerDraw)) {
    return Plural(options.columns.size(), "--numbers names {} field", "--numbers names {} fields") +
           Fmt(_(", expected {}"), rules.NumbersPerDraw);
  }
  if (std::string twice = ColumnTakenTwice(options); !twice.empty()) return twice;
  // Every line would give the same fault with its own number.
  if (options.bonusColumn != 0 && LatestVersion(rules).bonusPool < 0) {
    return Fmt(_("--bonus {}: {} draws no bonus number"), options.bonusColumn, rules.Name);
  }
  return "";
}
