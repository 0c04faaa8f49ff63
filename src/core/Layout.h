#pragma once
// Every kind of file a store holds, each with its name rule in any letter
// case: the one table that the directory listing, the checks and their
// leftovers, `init` and the refusal of outputs read. A new kind of file is
// one row of it (Layout.cpp).

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/GameRules.h"

constexpr char SettingsFile[] = "tizo.ini";
constexpr char kTicketBookFile[] = "tickets.txt";
constexpr char kGamesFile[] = "games.txt";

enum class StoreFileKind {
  Settings,     // tizo.ini: the user's name and password
  Counter,      // max6.col: how many draws are stored
  DrawFile,     // 6col.N: draw N, N from 1 to 32767 written without leading zeros
  SideFile,     // published6.txt: what was published of each draw
  TicketBook,   // tickets.txt: the tickets played and the prizes they could win
  UserGames,    // games.txt: the games the user added, each with its own files
  Index,        // tizo.645.idx: the draws again in one file, derived from the others
  StoreLock,    // tizo.lck: taken to read and to change the store
  ProgramLock,  // tizo.run: one full-screen program per store
  Temporary,    // .NAME.new: a replacement that was interrupted
  Damaged,      // 6col.N.damaged, 6col.N.damaged.K: a damaged draw file kept aside
};

// What a name is in the store.
struct StoreFile {
  StoreFileKind kind;
  const GameRules* game = nullptr;  // nullptr for a file of the whole store
  int number = 0;                   // a draw file's N, for draw files and the damaged
};

struct StoreFileRow {
  StoreFileKind kind;
  bool perGame;
  // Facts the user keeps, which `init` never lays a store beside.
  bool holdsFacts;
  // Where one is, a directory is a store (its presence alone tells).
  bool marksStore;
  // A kind of one file: its name (for the game, when per game).
  std::string (*name)(const GameRules* game);
  // A kind of many files instead: whether the name (in any letter case) is
  // one, for the game when per game; sets number where the kind has one.
  bool (*matches)(std::string_view name, const GameRules* game, int& number);
};

std::span<const StoreFileRow> StoreLayout();
const StoreFileRow& LayoutRow(StoreFileKind kind);

// The kind of file the name is in a store; nullopt for a stranger.
std::optional<StoreFile> StoreFileOf(std::string_view name);
// The same for draw files alone, fast enough for every name of a listing.
std::optional<StoreFile> DrawFileOf(std::string_view name);

// The names the program writes (lower case).
std::string DrawFileName(const GameRules& rules, int n);
std::string IndexFileName(const GameRules& rules);
// The replacement of a file is written under this name first.
std::string TemporaryName(std::string_view name);
// The k-th name under which a damaged file is kept aside (k from 1).
std::string DamagedName(std::string_view name, int k);
