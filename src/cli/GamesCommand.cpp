#include <iostream>
#include <sstream>

#include "cli/CliSupport.h"
#include "cli/Command.h"
#include "cli/Output.h"
#include "cli/OutputFormats.h"
#include "cli/StatsReport.h"
#include "cli/TableOutput.h"
#include "core/DirectoryListing.h"
#include "core/GameVersions.h"
#include "core/GamesFile.h"
#include "core/Plural.h"
#include "core/Translation.h"

namespace {

// "5 of 1-50 + 2 of 1-12 (euro numbers)", the bonus after it.
std::string PoolsText(const GameVersion& version) {
  std::string text;
  for (size_t p = 0; p < version.pools.size(); ++p) {
    const PoolRow& pool = version.pools[p];
    text += (p == 0 ? "" : " + ") + Fmt(_("{} of {}-{}"), pool.drawn, pool.lowest, pool.highest) +
            (p == 0 ? "" : std::string(" (") + pool.name + ")");
  }
  if (version.bonusPool >= 0) text += std::string(" + ") + version.bonusName;
  return text;
}

std::string PrizesText(const GameVersion& version) {
  std::string text;
  for (const PrizeRow& prize : version.prizes) text += (text.empty() ? "" : ", ") + std::string(prize.name);
  return text;
}

std::string NamesText(const GameRules& rules) {
  std::string text = LowerCaseName(rules.ShortName) != LowerCaseName(rules.Name) ? rules.ShortName : "";
  for (std::string_view name : rules.OtherNames) text += (text.empty() ? "" : ", ") + std::string(name);
  return text;
}

std::string ChanceText(const GameVersion& version) {
  const std::optional<uint64_t> ways = TopClassWays(version);
  return ways ? Fmt(_("1 in {}"), Grouped(*ways)) : std::string(_("not counted"));
}

ResultTable GamesTable() {
  ResultTable table{{"game", "title", "names", "from", "pools", "prize_classes", "top_class_chance", "screens",
                     "source", "not_confirmed", "added_by_user"},
                    {},
                    -1};
  for (const GameRules& rules : AllGames()) {
    for (const GameVersion& version : rules.Versions) {
      table.rows.push_back(
          {std::string(rules.Name), std::string(rules.Title), NamesText(rules), std::string(version.firstDraw),
           PoolsText(version), PrizesText(version), ChanceText(version), std::string(OnScreens(rules) ? "yes" : "no"),
           std::string(rules.Source), std::string(rules.Uncertain), std::string(IsBuiltIn(rules) ? "no" : "yes")});
    }
  }
  return table;
}

// "from 2022-03-25"; "until 2019-03-06" for rules as old as the game's
// first draws; "" for a game's only rules.
std::string FromText(const GameRules& rules, size_t v) {
  const GameVersion& version = rules.Versions[v];
  if (version.firstDraw[0] == '\0') {
    return v + 1 < rules.Versions.size() ? Fmt(_("until {}"), rules.Versions[v + 1].firstDraw) : "";
  }
  return Fmt(_("from {}"), version.firstDraw) + (version.dateSure ? "" : _(" (date not confirmed)"));
}

// For a person: a block per game, a line per version of its rules.
void WriteGames(std::ostream& out) {
  for (const GameRules& rules : AllGames()) {
    out << rules.Name << ": " << rules.Title << (OnScreens(rules) ? _(", also on the full screen") : "")
        << (IsBuiltIn(rules) ? "" : _(", a game of your own")) << '\n';
    if (const std::string names = NamesText(rules); !names.empty()) out << Fmt(_("  also called {}"), names) << '\n';
    for (size_t v = 0; v < rules.Versions.size(); ++v) {
      const GameVersion& version = rules.Versions[v];
      const std::string from = FromText(rules, v);
      out << Fmt(_("  {1}{2}; prize classes {3}; the top class {4}"), from.empty() ? "" : from + ": ",
                 PoolsText(version), PrizesText(version), ChanceText(version))
          << '\n';
    }
    if (rules.Source[0] != '\0') out << Fmt(_("  rules from {}"), rules.Source) << '\n';
    if (rules.Uncertain[0] != '\0') out << Fmt(_("  not confirmed: {}"), rules.Uncertain) << '\n';
  }
}

// A game of the user's own, kept in the store beside the built-in ones.
class GamesAdd {
 public:
  void AddOptions(CLI::App& add) {
    add.add_option("NAME", game_.name, _("what --game takes (letters, digits, - and _)"))->required();
    add.add_option("--pool", pools_,
                   _("a pool as K/LOWEST-HIGHEST: K numbers drawn from LOWEST (0 or 1) to HIGHEST; a second "
                     "--pool for a second pool (5/1-50 then 2/1-12)"))
        ->required()
        ->type_name("K/LO-HI");
    add.add_flag("--bonus", game_.bonus, _("a bonus number is drawn from the first pool after its numbers"));
    add.add_option("--prize", game_.prizes,
                   _("a prize class as the hits in each pool apart by + (\"6\", \"5+2\"), with +bonus where the "
                     "bonus number must be hit too (\"5+bonus\"); best first, once each"))
        ->required()
        ->type_name("CLASS");
    add.add_option("--title", game_.title, _("what a player calls the game (default: its name)"))->type_name("TEXT");
    add.add_option("--first-draw", game_.firstDraw, _("the date of the first draw held to these rules (YYYY-MM-DD)"))
        ->type_name("DATE");
  }

  void CheckValues() {
    for (const std::string& text : pools_) {
      PoolShape pool;
      if (std::string fault = ReadPoolText(text, pool); !fault.empty()) throw UsageError{fault};
      game_.pools.push_back(pool);
    }
    if (std::string fault = UserGameFault(game_, UserGameSpecs()); !fault.empty()) throw UsageError{fault};
  }

  int Run(Store& store) {
    if (const auto fault = AddUserGame(store, game_)) {
      PrintFault(Describe(*fault));
      return kExitFailure;
    }
    const UserGameFiles files = FilesOfUserGame(game_.name);
    std::cout << Fmt(_("game {} added; its draws are kept in {} and {}N"), game_.name, files.counter, files.drawPrefix)
              << '\n';
    return kExitSuccess;
  }

 private:
  UserGameSpec game_;
  std::vector<std::string> pools_;
};

// A game of the user's taken out of the store, its draws only when asked.
class GamesRemove {
 public:
  void AddOptions(CLI::App& remove) {
    remove.add_option("NAME", name_, _("the game, by its name"))->required();
    remove.add_flag("--with-draws", withDraws_, _("remove the game's draws and their files too"));
  }

  void CheckValues() {
    const GameRules* rules = FindGame(name_);
    if (rules == nullptr) throw UsageError{Fmt(_("the store has no game of the user's named {}"), name_)};
    if (IsBuiltIn(*rules)) throw UsageError{Fmt(_("{} is built in; only a game of the user's is removed"), name_)};
  }

  int Run(Store& store) {
    RemovedGame removed;
    if (const auto fault = RemoveUserGame(store, *FindGame(name_), withDraws_, removed)) {
      PrintFault(Describe(*fault));
      return kExitFailure;
    }
    std::cout << (removed.draws == 0 ? Fmt(_("game {} removed"), removed.game.name)
                                     : Fmt(PluralForm(removed.draws, "game {1} removed with its {2} draw",
                                                      "game {1} removed with its {2} draws"),
                                           removed.game.name, removed.draws))
              << '\n';
    return kExitSuccess;
  }

 private:
  std::string name_;
  bool withDraws_ = false;
};

// Every game the command line takes, a row per version of its rules; its
// parts add a game of the user's and take one out.
class GamesCommand : public Command {
 public:
  void AddOptions(CLI::App& command) override {
    AddFormatOption(command, format_, kGamesOutput);
    command.require_subcommand(0, 1);
    add_ = command.add_subcommand("add", _("add a game of your own to the store"));
    addPart_.AddOptions(*add_);
    remove_ = command.add_subcommand("remove", _("take a game of your own out of the store"));
    removePart_.AddOptions(*remove_);
  }

  void CheckValues() override {
    if (add_->parsed()) addPart_.CheckValues();
    if (remove_->parsed()) removePart_.CheckValues();
  }

  bool ChangesStore() const override { return add_->parsed() || remove_->parsed(); }

  int Run(const CommandContext& context) override {
    if (add_->parsed()) return addPart_.Run(context.store);
    if (remove_->parsed()) return removePart_.Run(context.store);
    const OutputFormat format = format_;
    // What scripts read stays English, its counts grouped by commas.
    const EnglishScope english(format == OutputFormat::Csv || format == OutputFormat::Json);
    const ResultTable table = GamesTable();
    // For a person, each game in lines of its own rather than the table.
    if (format == OutputFormat::Table) {
      WriteGames(std::cout);
    } else {
      WriteTable(std::cout, format, table);
    }
    // The games that read are listed; the rest is the file's fault.
    if (const auto& fault = UserGamesFault()) {
      std::cout.flush();
      PrintFault(Fmt(_("{} (tizo check reports the games file)"), Describe(*fault)));
      return kExitFailure;
    }
    return kExitSuccess;
  }

 private:
  OutputFormat format_ = OutputFormat::Table;
  CLI::App* add_ = nullptr;
  CLI::App* remove_ = nullptr;
  GamesAdd addPart_;
  GamesRemove removePart_;
};

}  // namespace

std::unique_ptr<Command> MakeGamesCommand() { return std::make_unique<GamesCommand>(); }
