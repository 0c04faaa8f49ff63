#include "core/UserGames.h"

#include <strings.h>

#include <algorithm>
#include <charconv>
#include <memory>

#include "core/DirectoryListing.h"
#include "core/Published.h"
#include "core/Translation.h"

namespace {

inline constexpr std::string_view kExtraColumns[] = {"e", "x", "extra"};

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

bool ReadSmall(std::string_view text, int16_t& value) {
  int number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error != std::errc() || end != text.data() + text.size() || number < 0 || number > 99) return false;
  value = static_cast<int16_t>(number);
  return true;
}

// "5+2+bonus": the hits in each pool and whether the bonus must be hit;
// "" when it reads as a class of the game, else why not.
std::string ReadPrize(std::string_view text, const UserGameSpec& game, std::vector<int16_t>& hits, bool& bonus) {
  hits.clear();
  bonus = false;
  const std::string invalid = Fmt(_("prize class {} is not hits per pool apart by + (\"5+2\", \"5+bonus\")"), text);
  for (std::string_view rest = text; !rest.empty() || hits.empty();) {
    const size_t plus = rest.find('+');
    const std::string_view part = rest.substr(0, plus);
    rest = plus == std::string_view::npos ? std::string_view() : rest.substr(plus + 1);
    if (plus != std::string_view::npos && rest.empty()) return invalid;
    if (part == "bonus" && !hits.empty() && rest.empty()) {
      if (!game.bonus) return Fmt(_("prize class {} needs a bonus number, and the game draws none"), text);
      bonus = true;
      break;
    }
    int16_t value = 0;
    if (!ReadSmall(part, value)) return invalid;
    hits.push_back(value);
  }
  if (hits.size() != game.pools.size()) {
    return Fmt(_("prize class {} names {} pools; the game has {}"), text, hits.size(), game.pools.size());
  }
  for (size_t p = 0; p < hits.size(); ++p) {
    if (hits[p] > game.pools[p].drawn)
      return Fmt(_("prize class {}: more hits than the pool draws ({})"), text, game.pools[p].drawn);
  }
  return "";
}

// A game's owned tables and the GameRules that views them.
struct UserGame {
  explicit UserGame(const UserGameSpec& given) : spec(given) {
    key = LowerCaseName(spec.name);
    UserGameFiles files = FilesOfUserGame(spec.name);
    counter = std::move(files.counter);
    prefix = std::move(files.drawPrefix);
    published = std::move(files.published);
    for (size_t p = 0; p < spec.pools.size(); ++p) {
      const PoolShape& pool = spec.pools[p];
      pools.push_back({pool.drawn, pool.lowest, pool.highest, p == 0 ? "numbers" : "extra numbers",
                       p == 0 ? std::span<const std::string_view>(games::kNumberColumns) : kExtraColumns});
    }
    std::vector<std::pair<std::vector<int16_t>, bool>> read;
    for (const std::string& text : spec.prizes) {
      read.emplace_back();
      ReadPrize(text, spec, read.back().first, read.back().second);
    }
    for (size_t c = 0; c < read.size(); ++c) {
      PrizeRow row{spec.prizes[c].c_str(), {}};
      for (size_t p = 0; p < read[c].first.size(); ++p) row.hits[p] = read[c].first[p];
      // "5" beside "5+bonus" is 5 without the bonus; alone, with or without.
      const bool withBonusToo = std::any_of(
          read.begin(), read.end(), [&](const auto& other) { return other.second && other.first == read[c].first; });
      row.bonus = read[c].second ? BonusNeed::Hit : withBonusToo ? BonusNeed::Missed : BonusNeed::Ignored;
      prizes.push_back(row);
    }
    versions[0] = {spec.firstDraw.c_str(), pools, static_cast<int16_t>(spec.bonus ? 0 : -1), spec.bonus ? "bonus" : "",
                   prizes};
    int16_t perDraw = 0;
    int16_t highest = 0;
    for (const PoolShape& pool : spec.pools) {
      perDraw = static_cast<int16_t>(perDraw + pool.drawn);
      highest = std::max(highest, pool.highest);
    }
    rules = {spec.name.c_str(),
             key.c_str(),
             perDraw,
             highest,
             counter.c_str(),
             prefix.c_str(),
             published.c_str(),
             static_cast<int16_t>((spec.pools[0].drawn + 1) / 2),
             {},
             spec.title.empty() ? spec.name.c_str() : spec.title.c_str(),
             {},
             pools,
             versions,
             "",
             ""};
  }
  UserGame(const UserGame&) = delete;
  UserGame& operator=(const UserGame&) = delete;

  UserGameSpec spec;
  std::string key, counter, prefix, published;
  std::vector<PoolRow> pools;
  std::vector<PrizeRow> prizes;
  GameVersion versions[1]{};
  GameRules rules{};
};

struct Registry {
  std::vector<std::unique_ptr<UserGame>> games;
  std::vector<UserGameSpec> specs;
  GameList all{kGames.begin(), kGames.end()};
  std::optional<Fault> fault;
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

bool IsNameCharacter(char ch) {
  return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '-' || ch == '_';
}

}  // namespace

std::string ReadPoolText(std::string_view text, PoolShape& pool) {
  const std::string invalid = Fmt(_("{} is not a pool written as K/LOWEST-HIGHEST (\"6/1-45\")"), text);
  const size_t slash = text.find('/');
  const size_t dash = text.find('-');
  if (slash == std::string_view::npos || dash == std::string_view::npos || dash < slash) return invalid;
  if (!ReadSmall(text.substr(0, slash), pool.drawn) ||
      !ReadSmall(text.substr(slash + 1, dash - slash - 1), pool.lowest) ||
      !ReadSmall(text.substr(dash + 1), pool.highest))
    return invalid;
  return "";
}

UserGameFiles FilesOfUserGame(std::string_view name) {
  const std::string key = LowerCaseName(name);
  return {key + ".count", key + ".col.", key + ".published.txt", "tizo." + key + ".idx"};
}

std::string PoolText(const PoolShape& pool) {
  return std::to_string(pool.drawn) + "/" + std::to_string(pool.lowest) + "-" + std::to_string(pool.highest);
}

std::string GameNameFault(std::string_view name) {
  if (name.empty() || name.size() > kLongestGameName || name[0] == '-' ||
      !std::all_of(name.begin(), name.end(), IsNameCharacter)) {
    return Fmt(_("a game's name is 1 to {} letters, digits, - and _, not starting with -"), kLongestGameName);
  }
  for (const GameRules& rules : kGames) {
    bool taken = SameName(name, rules.Name) || SameName(name, rules.ShortName);
    for (std::string_view other : rules.OtherNames) taken = taken || SameName(name, other);
    if (taken) return Fmt(_("{} is a name of the built-in game {}"), name, rules.Name);
  }
  return "";
}

std::string UserGameFault(const UserGameSpec& game, std::span<const UserGameSpec> others) {
  if (std::string fault = GameNameFault(game.name); !fault.empty()) return fault;
  for (const UserGameSpec& other : others) {
    if (SameName(game.name, other.name)) return Fmt(_("the store already has a game named {}"), other.name);
  }
  if (game.title.size() > kLongestGameTitle || std::any_of(game.title.begin(), game.title.end(), [](char ch) {
        return static_cast<unsigned char>(ch) < 32 || ch == 127;
      }))
    return Fmt(_("a game's title is at most {} characters, none of them a control character"), kLongestGameTitle);
  if (!game.firstDraw.empty() &&
      (ReadDate(game.firstDraw).form != DateForm::Valid || DateText(ReadDate(game.firstDraw).date) != game.firstDraw))
    return Fmt(_("{} is not a date written as YYYY-MM-DD"), game.firstDraw);
  if (game.pools.empty() || game.pools.size() > kMostPools) return Fmt(_("a game has 1 to {} pools"), kMostPools);
  int drawn = 0;
  for (const PoolShape& pool : game.pools) {
    if (pool.lowest > 1 || pool.highest > kMostHighestNumber || pool.drawn < 1 ||
        pool.drawn >= pool.highest - pool.lowest + 1)
      return Fmt(_("pool {} draws 1 or more numbers, not all, from 0 or 1 to at most {}"), PoolText(pool),
                 kMostHighestNumber);
    drawn += pool.drawn;
  }
  if (drawn > kMostNumbersPerDraw) return Fmt(_("a draw holds at most {} numbers of every pool"), kMostNumbersPerDraw);
  if (game.bonus && game.pools[0].drawn + 1 >= game.pools[0].highest - game.pools[0].lowest + 1)
    return _("the first pool leaves too few numbers for a bonus number");
  if (game.prizes.empty() || game.prizes.size() > kMostPrizeClasses)
    return Fmt(_("a game has 1 to {} prize classes"), kMostPrizeClasses);
  std::vector<std::pair<std::vector<int16_t>, bool>> seen;
  for (const std::string& text : game.prizes) {
    std::vector<int16_t> hits;
    bool bonus = false;
    if (std::string fault = ReadPrize(text, game, hits, bonus); !fault.empty()) return fault;
    if (std::find(seen.begin(), seen.end(), std::pair{hits, bonus}) != seen.end())
      return Fmt(_("prize class {} is given twice"), text);
    seen.emplace_back(hits, bonus);
  }
  return "";
}

void SetUserGames(std::span<const UserGameSpec> games, std::optional<Fault> fault) {
  Registry& registry = TheRegistry();
  registry.games.clear();
  registry.specs.clear();
  registry.all.assign(kGames.begin(), kGames.end());
  for (size_t k = 0; k < games.size(); ++k) {
    const UserGameSpec& spec = games[k];
    // Only a game that could be kept gets a record: its tables need its pools.
    if (!UserGameFault(spec, games.first(k)).empty()) continue;
    registry.games.push_back(std::make_unique<UserGame>(spec));
    registry.all.emplace_back(registry.games.back()->rules);
    registry.specs.push_back(spec);
  }
  registry.fault = std::move(fault);
}

std::span<const UserGameSpec> UserGameSpecs() { return TheRegistry().specs; }

const std::optional<Fault>& UserGamesFault() { return TheRegistry().fault; }

const GameList& AllGames() { return TheRegistry().all; }

size_t UserGameIndex(const GameRules& rules) {
  const auto& games = TheRegistry().games;
  for (size_t k = 0; k < games.size(); ++k) {
    if (&games[k]->rules == &rules) return kGames.size() + k;
  }
  return kGames.size() + games.size();
}
