#include "core/Layout.h"

#include <strings.h>

#include <algorithm>
#include <iterator>

#include "core/Draw.h"
#include "core/LockFile.h"

namespace {

bool SameName(std::string_view name, std::string_view wanted) {
  return name.size() == wanted.size() && strncasecmp(name.data(), wanted.data(), name.size()) == 0;
}

bool StartsWith(std::string_view name, std::string_view prefix) {
  return name.size() >= prefix.size() && strncasecmp(name.data(), prefix.data(), prefix.size()) == 0;
}

bool EndsWith(std::string_view name, std::string_view suffix) {
  return name.size() >= suffix.size() && SameName(name.substr(name.size() - suffix.size()), suffix);
}

// 1 to 32767, no sign, no leading zero; 0 for anything else.
int DrawNumber(std::string_view digits) {
  if (digits.empty() || digits.size() > 5 || digits[0] == '0') return 0;
  int n = 0;
  for (const char ch : digits) {
    if (ch < '0' || ch > '9') return 0;
    n = n * 10 + (ch - '0');
  }
  return n <= kMostDraws ? n : 0;
}

int DrawNumberOf(std::string_view name, const GameRules& rules) {
  const std::string_view prefix = rules.DrawFilePrefix;
  // The first letter alone turns most other names away.
  if (name.size() <= prefix.size() || (name[0] | 0x20) != (prefix[0] | 0x20) || !StartsWith(name, prefix)) return 0;
  return DrawNumber(name.substr(prefix.size()));
}

std::string Settings(const GameRules*) { return SettingsFile; }
std::string Counter(const GameRules* game) { return game->CounterFileName; }
std::string SideFile(const GameRules* game) { return game->PublishedFileName; }
std::string Tickets(const GameRules*) { return kTicketBookFile; }
std::string Games(const GameRules*) { return kGamesFile; }
std::string Index(const GameRules* game) { return IndexFileName(*game); }
std::string StoreLock(const GameRules*) { return kStoreLockFile; }
std::string ProgramLock(const GameRules*) { return kProgramLockFile; }

bool IsDrawFile(std::string_view name, const GameRules* game, int& number) {
  number = DrawNumberOf(name, *game);
  return number > 0;
}

// Any replacement's: the settings', a counter's, the index's...
bool IsTemporary(std::string_view name, const GameRules*, int&) {
  return name.size() > 5 && name[0] == '.' && EndsWith(name, ".new");
}

// What a repair put aside: a draw file's or the side file's name, then
// ".damaged" or ".damaged.K".
bool IsDamaged(std::string_view name, const GameRules* game, int& number) {
  constexpr std::string_view kSuffix = ".damaged";
  size_t at = name.size();
  for (size_t dot = name.rfind('.'); dot != std::string_view::npos && dot > 0; dot = name.rfind('.', dot - 1)) {
    if (StartsWith(name.substr(dot), kSuffix)) {
      at = dot;
      break;
    }
  }
  if (at == name.size()) return false;
  const std::string_view rest = name.substr(at + kSuffix.size());
  if (!rest.empty() && (rest[0] != '.' || DrawNumber(rest.substr(1)) < 2)) return false;
  const std::string_view kept = name.substr(0, at);
  number = DrawNumberOf(kept, *game);
  return number > 0 || SameName(kept, game->PublishedFileName);
}

// Draw files first: they are most of any store's names.
constexpr StoreFileRow kLayout[] = {
    {StoreFileKind::DrawFile, true, true, false, nullptr, IsDrawFile},
    {StoreFileKind::Settings, false, true, true, Settings, nullptr},
    {StoreFileKind::Counter, true, true, true, Counter, nullptr},
    {StoreFileKind::SideFile, true, true, false, SideFile, nullptr},
    {StoreFileKind::TicketBook, false, true, false, Tickets, nullptr},
    {StoreFileKind::UserGames, false, true, false, Games, nullptr},
    {StoreFileKind::Index, true, false, false, Index, nullptr},
    {StoreFileKind::StoreLock, false, false, false, StoreLock, nullptr},
    {StoreFileKind::ProgramLock, false, false, false, ProgramLock, nullptr},
    {StoreFileKind::Temporary, false, false, false, nullptr, IsTemporary},
    {StoreFileKind::Damaged, true, true, false, nullptr, IsDamaged},
};

bool Matches(const StoreFileRow& row, std::string_view name, const GameRules* game, int& number) {
  return row.name != nullptr ? SameName(name, row.name(game)) : row.matches(name, game, number);
}

}  // namespace

std::span<const StoreFileRow> StoreLayout() { return kLayout; }

const StoreFileRow& LayoutRow(StoreFileKind kind) {
  return *std::find_if(std::begin(kLayout), std::end(kLayout),
                       [&](const StoreFileRow& row) { return row.kind == kind; });
}

std::optional<StoreFile> StoreFileOf(std::string_view name) {
  for (const StoreFileRow& row : kLayout) {
    StoreFile file{row.kind};
    if (!row.perGame) {
      if (Matches(row, name, nullptr, file.number)) return file;
      continue;
    }
    for (const GameRules& rules : AllGames()) {
      file.game = &rules;
      if (Matches(row, name, &rules, file.number)) return file;
    }
  }
  return std::nullopt;
}

std::optional<StoreFile> DrawFileOf(std::string_view name) {
  for (const GameRules& rules : AllGames()) {
    if (const int n = DrawNumberOf(name, rules); n > 0) return StoreFile{StoreFileKind::DrawFile, &rules, n};
  }
  return std::nullopt;
}

std::string DrawFileName(const GameRules& rules, int n) { return rules.DrawFilePrefix + std::to_string(n); }

std::string IndexFileName(const GameRules& rules) { return std::string("tizo.") + rules.ShortName + ".idx"; }

std::string TemporaryName(std::string_view name) { return "." + std::string(name) + ".new"; }

std::string DamagedName(std::string_view name, int k) {
  return std::string(name) + ".damaged" + (k > 1 ? "." + std::to_string(k) : "");
}
