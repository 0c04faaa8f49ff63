#include "cli/DrawsTable.h"

#include "core/HeaderRoles.h"
#include "core/Translation.h"

NumberList NumbersCell(const GameRules& rules, const Draw& draw) {
  NumberList list;
  for (const int16_t number : draw.Numbers()) list.values.push_back(number);
  if (rules.Pools.size() > 1) list.secondPool = PoolStart(rules.Pools, 1);
  return list;
}

ResultTable DrawsTable(const GameRules& rules, const ChosenDraws& chosen, DrawColumns columns) {
  // A game that draws no bonus number has no column for one.
  const bool bonus = columns.alwaysBonus || rules.Versions.back().bonusPool >= 0;
  ResultTable table{{N_("draw"), N_("label"), N_("date")}, {}, -1};
  if (columns.numbersApart) {
    for (const std::string& header : NumberColumnHeaders(rules)) table.columns.push_back(header);
  } else {
    table.columns.emplace_back(N_("numbers"));
  }
  if (bonus) table.columns.emplace_back(N_("bonus"));
  for (size_t n = 0; n < chosen.draws.size(); ++n) {
    const Published& facts = FactsOf(chosen.published, n);
    std::vector<Cell> row{int64_t{chosen.numbers[n]}, facts.label, DateText(facts.date)};
    if (columns.numbersApart) {
      for (const int16_t number : chosen.draws[n].Numbers()) row.emplace_back(int64_t{number});
    } else {
      row.emplace_back(NumbersCell(rules, chosen.draws[n]));
    }
    if (bonus) row.emplace_back(facts.bonus != 0 ? Cell(int64_t{facts.bonus}) : Cell(std::string()));
    table.rows.push_back(std::move(row));
  }
  return table;
}
