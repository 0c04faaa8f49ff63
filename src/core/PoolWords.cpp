#include "core/PoolWords.h"

#include <string_view>

#include "core/Plural.h"
#include "core/Translation.h"

namespace {

struct Words {
  std::string_view name;
  const char* many;
  const char* one;
};

// Every name a pool of a built-in or a user's game can have.
constexpr Words kWords[] = {{"numbers", N_("numbers"), N_("number")},
                            {"extra numbers", N_("extra numbers"), N_("extra number")},
                            {"euro numbers", N_("euro numbers"), N_("euro number")},
                            {"lucky stars", N_("lucky stars"), N_("lucky star")},
                            {"Superzahl", N_("Superzahl"), N_("Superzahl")}};

const Words* WordsOf(const PoolRow& pool) {
  for (const Words& words : kWords) {
    if (words.name == pool.name) return &words;
  }
  return nullptr;
}

}  // namespace

std::string PoolWord(const PoolRow& pool) {
  const Words* words = WordsOf(pool);
  return words ? _(words->many) : pool.name;
}

std::string NumberWord(const PoolRow& pool) {
  if (const Words* words = WordsOf(pool)) return _(words->one);
  std::string name = pool.name;
  if (name.ends_with('s')) name.pop_back();
  return name;
}

std::string PoolCount(const PoolRow& pool, long count) {
  const std::string_view name = pool.name;
  if (count == 1) return "1 " + NumberWord(pool);
  if (name == "numbers") return Plural(count, "{} different number", "{} different numbers");
  if (name == "extra numbers") return Plural(count, "{} different extra number", "{} different extra numbers");
  if (name == "euro numbers") return Plural(count, "{} different euro number", "{} different euro numbers");
  if (name == "lucky stars") return Plural(count, "{} different lucky star", "{} different lucky stars");
  return Fmt("{} {}", count, PoolWord(pool));
}
