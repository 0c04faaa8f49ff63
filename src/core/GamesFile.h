#pragma once
// The user's games of a store, in one file of it, "games.txt". Plain
// text, LF line ends, its first line the version; a line starting with #
// is a comment; a game a line, its fields apart by tabs:
//
//   tizo games 1
//   at645b	Lotto 6 aus 45 (mine)	1986-09-07	6/1-45	bonus	6,5+bonus,5,4,3
//
// name, title ("" for the name), the first draw its rules hold for ("" for
// every draw), its pools apart by blanks ("5/1-50 2/1-12"), "bonus" or
// "none", its prize classes best first apart by commas. A store without
// the file has no games of the user's. A file that does not read is never
// rewritten: every change of the games refuses it until it is mended.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Fault.h"
#include "core/Store.h"
#include "core/StoreDirectory.h"
#include "core/UserGames.h"

struct GamesFileReading {
  std::vector<UserGameSpec> games;  // every sound game before the first fault
  bool exists = false;
  // Why it cannot be believed: the file's (line 0) or its first bad line's.
  std::optional<Fault> fault;
};

// The file's name as it stands in the directory; "" where there is none.
std::string GamesFileName(StoreDirectory& directory);
GamesFileReading ReadGamesFile(StoreDirectory& directory);
GamesFileReading ReadGamesText(const std::string& name, std::string_view text);
std::string GamesFileContent(std::span<const UserGameSpec> games);

// The games read, changed and replaced atomically under the store's write
// lock; a file that does not read is refused, and so is a change that
// returns a fault.
using GamesChange = std::function<std::optional<Fault>(StoreWriter&, std::vector<UserGameSpec>&)>;
std::optional<Fault> ChangeGamesFile(Store& store, const GamesChange& change);

// The game added to the store's games: refused where it could not be kept
// beside them or where files of its names are there already.
std::optional<Fault> AddUserGame(Store& store, const UserGameSpec& game);

// What a removal took with the game.
struct RemovedGame {
  UserGameSpec game;
  int16_t draws = 0;
};

// The user's game of that name (any letter case) taken out of the store:
// refused while it holds draws or what was published of them, unless
// withDraws, and while the ticket book holds tickets or prizes of it.
// `rules` is the game as this process took it, whose files go.
std::optional<Fault> RemoveUserGame(Store& store, const GameRules& rules, bool withDraws, RemovedGame& removed);
