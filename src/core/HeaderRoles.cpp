#include "core/HeaderRoles.h"

#include <algorithm>
#include <cstdint>

#include "core/AsciiText.h"
#include "core/WholeNumberField.h"

namespace {

enum class Role { None, Date, Bonus, Label, Draw };

Role RoleOfName(const std::string& name) {
  if (name == "date" || name == "datum") return Role::Date;
  if (name == "bonus" || name == "dopunski" || name == "zusatzzahl" || name == "zz") return Role::Bonus;
  if (name == "kolo" || name == "label" || name == "round") return Role::Label;
  if (name == "draw") return Role::Draw;
  return Role::None;
}

// The draw's number column the name heads, 1-based over every pool: n3,
// b3, br3, broj3 the main pool's third, e1 or euro1 the euro numbers' first,
// superzahl a pool of one number alone; -1 for a number past its pool's,
// 0 for any other name.
int64_t NumberColumnName(const GameRules& rules, const std::string& name) {
  for (size_t p = 0; p < rules.Pools.size(); ++p) {
    const PoolRow& pool = rules.Pools[p];
    const auto start = static_cast<int64_t>(PoolStart(rules.Pools, p));
    for (std::string_view prefix : pool.columnNames) {
      if (pool.drawn == 1 && name == prefix) return start + 1;
      if (name.size() > prefix.size() && name.starts_with(prefix) &&
          name.find_first_not_of("0123456789", prefix.size()) == std::string::npos) {
        const int64_t number = ReadWholeNumber(std::string_view(name).substr(prefix.size()));
        if (number == 0) return 0;  // "n0" names no number
        return number >= 1 && number <= pool.drawn ? start + number : -1;
      }
    }
  }
  return 0;
}

}  // namespace

HeaderRoles ReadHeaderRoles(std::span<const std::string_view> names, const GameRules& rules) {
  HeaderRoles header;
  Roles& found = header.roles;
  std::vector<int> named(static_cast<size_t>(rules.NumbersPerDraw), 0);
  bool fits = true;
  for (size_t f = 0; f < names.size(); ++f) {
    const std::string name = LowerCaseName(names[f]);
    const auto column = static_cast<int>(f + 1);
    if (const int64_t number = NumberColumnName(rules, name); number != 0) {
      header.namesNumbers = true;
      const auto index = static_cast<size_t>(number - 1);
      if (number < 1 || index >= named.size() || named[index] != 0) fits = false;
      else named[index] = column;
      continue;
    }
    switch (RoleOfName(name)) {
      case Role::Date: found.date = found.date != 0 ? found.date : column; break;
      case Role::Bonus: found.bonus = found.bonus != 0 ? found.bonus : column; break;
      case Role::Label: found.label = found.label != 0 ? found.label : column; break;
      case Role::Draw: found.draw = found.draw != 0 ? found.draw : column; break;
      case Role::None: break;
    }
  }
  if (fits && std::find(named.begin(), named.end(), 0) == named.end()) header.numbers = std::move(named);
  return header;
}

std::string NumberColumnsText(const GameRules& rules) {
  std::string text;
  for (const PoolRow& pool : rules.Pools) {
    const std::string prefix(pool.columnNames.front());
    text += (text.empty() ? "" : ", ") +
            (pool.drawn == 1 ? prefix : prefix + "1 to " + prefix + std::to_string(pool.drawn));
  }
  return text;
}

std::vector<std::string> NumberColumnHeaders(const GameRules& rules) {
  std::vector<std::string> headers;
  for (const PoolRow& pool : rules.Pools) {
    const std::string prefix(pool.columnNames.front());
    for (int k = 1; k <= pool.drawn; ++k) headers.push_back(pool.drawn == 1 ? prefix : prefix + std::to_string(k));
  }
  return headers;
}
