// A games file of any bytes: what reads is games the program could have
// added (each one it would keep beside the others), each handed out as
// rules whose draws fit a store, and written out and read again they are
// the same games, byte for byte the second time.
#include <string_view>

#include "FuzzSupport.h"
#include "core/GamesFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const GamesFileReading reading = ReadGamesText("games.txt", text);
  if (reading.fault) FuzzCheck(reading.fault->file == "games.txt" && reading.fault->line > 0, "a fault has its line");
  for (size_t k = 0; k < reading.games.size(); ++k) {
    FuzzCheck(UserGameFault(reading.games[k], std::span(reading.games).first(k)).empty(), "a game it would keep");
  }
  SetUserGames(reading.games);
  FuzzCheck(AllGames().size() == kGames.size() + reading.games.size(), "every game handed out");
  for (const UserGameSpec& game : reading.games) {
    const GameRules* rules = FindGame(game.name);
    FuzzCheck(rules != nullptr && rules->NumbersPerDraw <= kMostNumbersPerDraw &&
                  rules->HighestNumber <= kMostHighestNumber,
              "rules whose draws fit a store");
  }
  const std::string content = GamesFileContent(reading.games);
  const GamesFileReading again = ReadGamesText("games.txt", content);
  FuzzCheck(!again.fault && again.games == reading.games, "written out, the same games read back");
  FuzzCheck(GamesFileContent(again.games) == content, "and write the same bytes");
  SetUserGames({});
  return 0;
}
