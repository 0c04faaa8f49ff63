#include "core/GamesFile.h"

#include <fcntl.h>

#include <algorithm>

#include "core/AsciiText.h"
#include "core/DirectoryListing.h"
#include "core/Plural.h"
#include "core/TicketBook.h"
#include "core/Translation.h"
#include "core/TrustedFile.h"

namespace {

constexpr std::string_view kVersionLine = "tizo games 1";
// Far more than kMostUserGames games of the longest lines take.
constexpr size_t kMostGamesBytes = size_t{64} << 10;

Fault GamesFault(const std::string& name, int line, const std::string& reason) {
  return {FaultKind::Refused, name, line, reason};
}

std::optional<Fault> ReadWhole(StoreDirectory& directory, const std::string& name, std::string& text) {
  if (auto problem = ReadTrustedFile(directory, name, kMostGamesBytes, _(": its games are not believed"), text)) {
    return GamesFault(name, 0, *problem);
  }
  return std::nullopt;
}

// One game's line; "" when it reads, else why not.
std::string ReadGameLine(std::string_view line, UserGameSpec& game) {
  const std::vector<std::string_view> fields = SplitAt(line, '\t');
  if (fields.size() != 6) return Fmt(_("{} fields where a game has 6, apart by tabs"), fields.size());
  game.name = fields[0];
  game.title = fields[1];
  game.firstDraw = fields[2];
  for (std::string_view text : SplitAt(fields[3], ' ')) {
    PoolShape pool;
    if (std::string fault = ReadPoolText(text, pool); !fault.empty()) return fault;
    game.pools.push_back(pool);
  }
  if (fields[4] != "bonus" && fields[4] != "none") return Fmt(_("{} is neither bonus nor none"), fields[4]);
  game.bonus = fields[4] == "bonus";
  for (std::string_view prize : SplitAt(fields[5], ',')) game.prizes.emplace_back(prize);
  return "";
}

}  // namespace

std::string GamesFileName(StoreDirectory& directory) {
  // Every command asks, so a store without the file costs no search of
  // the directory: lower case as Tizo writes it, or capitals as another
  // system may have copied it; another case only in a listed directory.
  for (const char* name : {kGamesFile, "GAMES.TXT"}) {
    if (faccessat(directory.Descriptor(), name, F_OK, AT_SYMLINK_NOFOLLOW) == 0) return name;
  }
  return directory.Listing().IsListed() ? directory.ExistingFileName(kGamesFile) : "";
}

GamesFileReading ReadGamesFile(StoreDirectory& directory) {
  const std::string name = GamesFileName(directory);
  if (name.empty()) return {};
  std::string text;
  if (auto fault = ReadWhole(directory, name, text)) return {{}, true, std::move(fault)};
  return ReadGamesText(name, text);
}

GamesFileReading ReadGamesText(const std::string& name, std::string_view text) {
  GamesFileReading reading;
  reading.exists = true;
  std::string_view rest = text;
  for (int number = 1; !rest.empty() || number == 1; ++number) {
    const size_t end = rest.find('\n');
    if (end == std::string_view::npos) {
      reading.fault = GamesFault(name, number, _("the last line has no line end: the file was cut short"));
      return reading;
    }
    const std::string_view line = rest.substr(0, end);
    rest.remove_prefix(end + 1);
    if (number == 1) {
      if (line != kVersionLine) {
        reading.fault = GamesFault(
            name, 1, Fmt(_("not a games file of this version (its first line is not \"{}\")"), kVersionLine));
        return reading;
      }
      continue;
    }
    if (line.empty() || line[0] == '#') continue;
    UserGameSpec game;
    std::string fault = ReadGameLine(line, game);
    if (fault.empty()) fault = UserGameFault(game, reading.games);
    if (fault.empty() && reading.games.size() == kMostUserGames) fault = Fmt(_("more than {} games"), kMostUserGames);
    if (!fault.empty()) {
      reading.fault = GamesFault(name, number, fault);
      return reading;
    }
    reading.games.push_back(std::move(game));
  }
  return reading;
}

std::string GamesFileContent(std::span<const UserGameSpec> games) {
  std::string content = std::string(kVersionLine) + "\n";
  content +=
      "# Tizo's games of the user's own, one a line, fields apart by tabs: name, title, first draw (YYYY-MM-DD or "
      "empty), pools (K/LOWEST-HIGHEST apart by blanks), bonus or none, prize classes best first (apart by commas)\n";
  for (const UserGameSpec& game : games) {
    std::string pools;
    for (const PoolShape& pool : game.pools) pools += (pools.empty() ? "" : " ") + PoolText(pool);
    std::string prizes;
    for (const std::string& prize : game.prizes) prizes += (prizes.empty() ? "" : ",") + prize;
    content += game.name + "\t" + game.title + "\t" + game.firstDraw + "\t" + pools + "\t" +
               (game.bonus ? "bonus" : "none") + "\t" + prizes + "\n";
  }
  return content;
}

std::optional<Fault> ChangeGamesFile(Store& store, const GamesChange& change) {
  return store.Write([&](StoreWriter& writer) -> std::optional<Fault> {
    StoreDirectory& directory = store.Directory();
    GamesFileReading reading = ReadGamesFile(directory);
    if (reading.fault) {
      Fault fault = *reading.fault;
      fault.detail += _("; the games are not changed until it is mended");
      return fault;
    }
    if (auto fault = change(writer, reading.games)) return fault;
    const std::string name = reading.exists ? GamesFileName(directory) : kGamesFile;
    if (!directory.ReplaceFile(name, GamesFileContent(reading.games))) {
      return Fault(FaultKind::CannotWrite, name, 0, "", directory.LastFileErrorNumber());
    }
    return std::nullopt;
  });
}

std::optional<Fault> AddUserGame(Store& store, const UserGameSpec& game) {
  return ChangeGamesFile(store, [&](StoreWriter&, std::vector<UserGameSpec>& games) -> std::optional<Fault> {
    if (std::string fault = UserGameFault(game, games); !fault.empty()) return GamesFault("", 0, fault);
    if (games.size() >= kMostUserGames)
      return GamesFault("", 0,
                        Fmt(_("the store already has {} games of the user's, the most it keeps"), games.size()));
    // A file left by hand or by an earlier game of the name is not taken for the new game's.
    const UserGameFiles files = FilesOfUserGame(game.name);
    std::string found;
    for (const std::string& name : store.Directory().DirectoryNames()) {
      const std::string lower = LowerCaseName(name);
      if (found.empty() && (lower == files.counter || lower == files.published || lower == files.index ||
                            lower.starts_with(files.drawPrefix)))
        found = name;
    }
    if (!found.empty())
      return GamesFault(found, 0, Fmt(_("is there already, and would be taken for a file of {}"), game.name));
    games.push_back(game);
    return std::nullopt;
  });
}

std::optional<Fault> RemoveUserGame(Store& store, const GameRules& rules, bool withDraws, RemovedGame& removed) {
  return ChangeGamesFile(store, [&](StoreWriter& writer, std::vector<UserGameSpec>& games) -> std::optional<Fault> {
    const auto at = std::find_if(games.begin(), games.end(), [&](const UserGameSpec& game) {
      return LowerCaseName(game.name) == LowerCaseName(rules.Name);
    });
    if (at == games.end())
      return GamesFault("", 0, Fmt(_("the store has no game of the user's named {}"), rules.Name));
    const TicketBookReading book = ReadTicketBook(store.Directory());
    if (book.fault) return book.fault;
    const bool ticketed = std::any_of(book.book.tickets.begin(), book.book.tickets.end(),
                                      [&](const auto& t) { return t.game == &rules; }) ||
                          std::any_of(book.book.prizes.begin(), book.book.prizes.end(),
                                      [&](const auto& p) { return p.game == &rules; });
    if (ticketed)
      return GamesFault("", 0,
                        Fmt(_("the ticket book holds tickets or prizes of {}; take them out first"), rules.Name));
    const CounterReading counter = store.ReadCounter(rules);
    if (auto fault = CounterFault(rules, counter)) return fault;
    const bool facts = !store.Directory().ExistingFileName(rules.PublishedFileName).empty();
    if ((counter.count > 0 || facts) && !withDraws) {
      return GamesFault("", 0,
                        Fmt(PluralForm(counter.count, "{1} holds {2} draw; --with-draws removes it with the game",
                                       "{1} holds {2} draws; --with-draws removes them with the game"),
                            rules.Name, counter.count));
    }
    if (auto fault = writer.RemoveGameFiles(rules)) return fault;
    removed = {*at, counter.count};
    games.erase(at);
    return std::nullopt;
  });
}
