#pragma once
// Games the user adds to a store beside the built-in ones (the store keeps
// them in games.txt, core/GamesFile.h). Each is a record that owns its
// texts and tables and hands out a GameRules whose pointers and spans
// point into it, so that everything that takes a built-in game takes one
// of these alike. The records live at stable addresses until the next
// SetUserGames, which the command line calls once, before it parses.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/Fault.h"
#include "core/GameRules.h"
#include "core/GameShape.h"

// One game as the user gave it.
struct UserGameSpec {
  std::string name;       // what --game takes, in any letter case
  std::string title;      // what a player calls it; "" for the name
  std::string firstDraw;  // "YYYY-MM-DD": the rules hold from that draw on; "" for every draw
  std::vector<PoolShape> pools;
  bool bonus = false;               // one bonus number from the first pool, after its draw
  std::vector<std::string> prizes;  // best first: "6", "5+bonus", "5+2"
  bool operator==(const UserGameSpec&) const = default;
};

constexpr size_t kMostUserGames = 50;
constexpr size_t kLongestGameName = 24;
constexpr size_t kLongestGameTitle = 60;
constexpr size_t kMostPrizeClasses = 16;

// "6/1-45" read as 6 numbers drawn from 1 to 45; "" when it reads, else why not.
std::string ReadPoolText(std::string_view text, PoolShape& pool);
std::string PoolText(const PoolShape& pool);

// Why the game cannot be kept, in the core's words; "" when it can. It may
// take no built-in game's name nor any of `others`' in any letter case.
std::string UserGameFault(const UserGameSpec& game, std::span<const UserGameSpec> others);

// The name's fault alone (letters, digits, - and _; no built-in game's).
std::string GameNameFault(std::string_view name);

// The names of a user's game's files, from its name alone: lower case, a
// dot after the name, so that no two games' (nor a built-in game's,
// whose names hold no dot there) meet in any letter case.
struct UserGameFiles {
  std::string counter;     // "at645b.count"
  std::string drawPrefix;  // "at645b.col.": draw N is "at645b.col.N"
  std::string published;   // "at645b.published.txt"
  std::string index;       // "tizo.at645b.idx"
};
UserGameFiles FilesOfUserGame(std::string_view name);

// The user's games from now on, in place of any before; `fault` is why
// the file they came from was read only in part (see UserGamesFault).
void SetUserGames(std::span<const UserGameSpec> games, std::optional<Fault> fault = std::nullopt);
std::span<const UserGameSpec> UserGameSpecs();
const std::optional<Fault>& UserGamesFault();
