#include "core/GameRules.h"

#include <strings.h>

namespace {

bool SameName(std::string_view name, std::string_view wanted) {
  return name.size() == wanted.size() && strncasecmp(name.data(), wanted.data(), name.size()) == 0;
}

}  // namespace

const GameRules* FindGame(std::string_view name) {
  for (const GameRules& rules : AllGames()) {
    if (SameName(name, rules.Name) || SameName(name, rules.ShortName)) return &rules;
    for (std::string_view other : rules.OtherNames) {
      if (SameName(name, other)) return &rules;
    }
  }
  return nullptr;
}
