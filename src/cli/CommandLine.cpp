#include "cli/CommandLine.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cerrno>
#include <iostream>
#include <optional>
#include <string_view>
#include <vector>

#include "cli/CliSupport.h"
#include "cli/Command.h"
#include "cli/Output.h"
#include "core/DataDirectory.h"
#include "core/DirectoryListing.h"
#include "core/GamesFile.h"
#include "core/LockFile.h"
#include "core/Printable.h"
#include "core/StandardDescriptors.h"
#include "core/Translation.h"
#include "core/Version.h"

namespace {

// The commands, in the order --help lists them. A new command is its own
// file and one row here.
enum class StoreUse {
  Existing,  // works on the store the data directory holds
  Fresh,     // lays a fresh one
  None,      // needs no store at all
};

struct CommandEntry {
  const char* name;
  const char* help;
  std::unique_ptr<Command> (*make)();
  StoreUse store;
  const char* partName;  // what the command's own subcommands are, when it has them
};

const CommandEntry kCommands[] = {
    {"init", N_("lay a fresh store into a directory that holds none"), MakeInitCommand, StoreUse::Fresh, nullptr},
    {"import", N_("add a history file's draws to the store"), MakeImportCommand, StoreUse::Existing, nullptr},
    {"add", N_("store one draw typed on the command line"), MakeAddCommand, StoreUse::Existing, nullptr},
    {"export", N_("write the stored draws"), MakeExportCommand, StoreUse::Existing, nullptr},
    {"list", N_("show the stored draws with their dates, newest last"), MakeListCommand, StoreUse::Existing, nullptr},
    {"stats", N_("a statistic of the stored draws"), MakeStatsCommand, StoreUse::Existing, N_("statistic")},
    {"report", N_("every statistic with its chart in one HTML page"), MakeReportCommand, StoreUse::Existing, nullptr},
    {"remove", N_("take back the last draws of a game"), MakeRemoveCommand, StoreUse::Existing, nullptr},
    {"check", N_("check every data file"), MakeCheckCommand, StoreUse::Existing, nullptr},
    {"tickets", N_("the tickets played: what they won and what they cost"), MakeTicketsCommand, StoreUse::Existing,
     N_("command")},
    {"wheel", N_("tickets over more numbers than a ticket holds, with a proven guarantee"), MakeWheelCommand,
     StoreUse::None, nullptr},
    {"games", "every game Tizo keeps: its names, pools, versions and prize classes", MakeGamesCommand, StoreUse::None,
     nullptr},
};

struct Parser {
  CLI::App app{_("Tizo keeps and analyses the results of the 6/45 and 7/39 lotteries.\n"
                 "With no command it starts the full-screen program."),
               "tizo"};
  std::string data;
  struct Entry {
    CLI::App* subcommand;
    std::unique_ptr<Command> command;
    const CommandEntry* row;
  };
  std::vector<Entry> commands;

  Parser() {
    // Set before the commands are added: each takes the help flag, the
    // options' group and the words of its help over.
    app.option_defaults()->group(_("Options"));
    app.set_help_flag("-h,--help", _("show this help"));
    const auto formatter = app.get_formatter();
    formatter->label("REQUIRED", _("(required)"));
    formatter->label("Excludes", _("not with"));
    formatter->label("Needs", _("needs"));
    formatter->label("Usage", _("Usage"));
    formatter->label("OPTIONS", _("OPTIONS"));
    formatter->label("SUBCOMMAND", _("SUBCOMMAND"));
    formatter->label("Positionals", _("Positionals"));
    app.set_version_flag("--version", std::string("tizo ") + kTizoVersion, _("show the program's version"));
    app.add_option("--data", data,
                   _("the data directory (default: the current directory when it holds Tizo's files, "
                     "else $XDG_DATA_HOME/tizo)"))
        ->type_name("DIR");
    app.footer(
        _("Run 'tizo COMMAND --help' for a command's options, 'man tizo' for the manual.\n"
          "Exit status: 0 success, 1 a failure of the work, 2 a usage error, 3 the store was changed but the report\n"
          "of it could not be written."));
    app.require_subcommand(0, 1);
    app.fallthrough();
    for (const CommandEntry& entry : kCommands) {
      CLI::App* subcommand = app.add_subcommand(entry.name, _(entry.help));
      std::unique_ptr<Command> command = entry.make();
      command->AddOptions(*subcommand);
      commands.push_back({subcommand, std::move(command), &entry});
    }
    NameGroups(app);
  }

  // The heading over a command's commands, and over the help flag that a
  // command's own commands take without the options' group, in the
  // reader's words.
  static void NameGroups(CLI::App& parent) {
    for (CLI::App* subcommand : parent.get_subcommands({})) {
      subcommand->group(_("Subcommands"));
      if (CLI::Option* help = subcommand->get_help_ptr()) help->group(_("Options"));
      NameGroups(*subcommand);
    }
  }

  const Entry* Chosen() const {
    for (const Entry& entry : commands) {
      if (entry.subcommand->parsed()) return &entry;
    }
    return nullptr;
  }
};

// Where the user started, for the paths they give: its name, or where the
// name is longer than the system gives out, the directory held open.
std::string CurrentPath() {
  char buffer[4096];
  if (getcwd(buffer, sizeof buffer) != nullptr) return buffer;
  const int fd = open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
  return fd >= 0 ? "/proc/self/fd/" + std::to_string(fd) : ".";
}

// CLI11's messages, made one line in the program's style.
std::string OneLine(std::string message) {
  for (char& ch : message) {
    if (ch == '\n') ch = ' ';
  }
  while (!message.empty() && message.back() == ' ') message.pop_back();
  return message;
}

// Letters to change, add or drop to turn one word into the other.
size_t EditDistance(std::string_view a, std::string_view b) {
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// "unknown command 'stat'; did you mean 'stats'?" or, with no name near
// it, the names there are.
std::string Unknown(const std::string& what, const std::string& whats, const std::string& typed,
                    const std::vector<std::string>& names) {
  std::string list;
  for (const std::string& name : names) {
    if (EditDistance(typed, name) <= 2 || (typed.size() >= 2 && name.starts_with(typed))) {
      return Fmt(_("unknown {} '{}'; did you mean '{}'?"), what, typed, name);
    }
    list += (list.empty() ? "" : ", ") + name;
  }
  return Fmt(_("unknown {} '{}'; the {} are {}"), what, typed, whats, list);
}

std::vector<std::string> SubcommandNames(const CLI::App& app) {
  std::vector<std::string> names;
  for (const CLI::App* command : const_cast<CLI::App&>(app).get_subcommands({})) names.push_back(command->get_name());
  return names;
}

// "stats span" for "tizo --data d stats span --game 6/45": the command
// (and its part) the arguments name, "" for none.
std::string NamedCommand(const Parser& parser, int argc, char** argv) {
  int k = 1;
  while (k < argc && std::string_view(argv[k]).starts_with("-")) k += std::string_view(argv[k]) == "--data" ? 2 : 1;
  if (k >= argc) return "";
  for (const Parser::Entry& entry : parser.commands) {
    if (entry.row->name != std::string_view(argv[k])) continue;
    std::string named = entry.row->name;
    if (entry.row->partName != nullptr && k + 1 < argc) {
      for (const std::string& part : SubcommandNames(*entry.subcommand)) {
        if (part == argv[k + 1]) named += " " + part;
      }
    }
    return named;
  }
  return "";
}

// The user's games of the store the arguments name, read before the
// parser so that --game takes them as it takes the built-in ones. Only a
// command reads them: the full-screen program keeps its two games, and
// nothing is made or locked where the store holds no games file.
void LoadUserGames(int argc, char** argv) {
  std::string data;
  bool command = false;
  for (int k = 1; k < argc; ++k) {
    const std::string_view argument = argv[k];
    if (argument == "--data" && k + 1 < argc) {
      data = argv[++k];
    } else if (argument.starts_with("--data=")) {
      data = argument.substr(7);
    } else if (argument == "--") {
      break;
    } else {
      command = command || !argument.starts_with("-");
    }
  }
  SetUserGames({});
  const std::string path = command ? ExistingDataDirectory(data) : "";
  if (path.empty()) return;
  Store store(path);
  if (store.Directory().OpenError() != 0 || GamesFileName(store.Directory()).empty()) return;
  const LockFile reading = store.ReadLock();
  GamesFileReading games = ReadGamesFile(store.Directory());
  SetUserGames(games.games, std::move(games.fault));
}

// The fault, and where the options it is about are told.
int UsageFailure(const std::string& message, const std::string& command = "") {
  std::cerr << "tizo: " << Printable(message) << '\n'
            << Fmt(_("Try '{}'."), "tizo " + (command.empty() ? "" : command + " ") + "--help") << '\n';
  return kExitUsage;
}

// The command and its part named in words before the parser sees them, so
// that a misspelt one is named as such rather than as "not expected".
std::optional<std::string> UnknownCommand(const Parser& parser, int argc, char** argv) {
  int k = 1;
  while (k < argc && argv[k][0] == '-') {
    const std::string_view argument = argv[k];
    if (argument == "--data") {
      k += 2;
    } else if (argument.starts_with("--data=")) {
      ++k;
    } else {
      return std::nullopt;  // --help, --version and the like: the parser's
    }
  }
  if (k >= argc) return std::nullopt;
  const Parser::Entry* chosen = nullptr;
  for (const Parser::Entry& entry : parser.commands) {
    if (entry.row->name == std::string_view(argv[k])) chosen = &entry;
  }
  if (chosen == nullptr) return Unknown(_("command"), _("commands"), argv[k], SubcommandNames(parser.app));
  if (chosen->row->partName == nullptr) return std::nullopt;
  const std::vector<std::string> parts = SubcommandNames(*chosen->subcommand);
  const std::string part = _(chosen->row->partName);
  const std::string partPlural = std::string_view(chosen->row->partName) == "statistic" ? _("statistics")
                                                                                        : std::string(part) + "s";
  const std::string_view next = k + 1 < argc ? argv[k + 1] : "";
  if (next == "--help" || next == "-h") return std::nullopt;
  if (next.empty() || next[0] == '-') {
    std::string list;
    for (size_t p = 0; p < parts.size(); ++p) {
      list += (p == 0 ? "" : p + 1 == parts.size() ? _(" or ") : ", ") + parts[p];
    }
    return Fmt(_("{} needs a {}: {}"), argv[k], part, list);
  }
  if (std::find(parts.begin(), parts.end(), next) == parts.end())
    return Unknown(part, partPlural, std::string(next), parts);
  return std::nullopt;
}

// The parser's refusals in the program's words.
std::string Worded(const CLI::ParseError& error) {
  const std::string message = OneLine(error.what());
  if (dynamic_cast<const CLI::ExtrasError*>(&error) != nullptr) {
    // "The following arguments were not expected: b a": the first in the
    // order typed is listed last.
    const std::string extra = message.substr(message.rfind(' ') + 1);
    return Fmt(extra.starts_with('-') ? _("unknown option '{}'") : _("unexpected argument '{}'"), extra);
  }
  if (dynamic_cast<const CLI::RequiredError*>(&error) != nullptr) {
    // "--game is required", "FILE is required"
    constexpr std::string_view kRequired = " is required";
    if (message.ends_with(kRequired))
      return Fmt(_("{} is required"), message.substr(0, message.size() - kRequired.size()));
  }
  if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) != nullptr) {
    return Fmt(_("{} needs a value"), message.substr(0, message.find(':')));
  }
  if (dynamic_cast<const CLI::ExcludesError*>(&error) != nullptr) {
    // "--bonus excludes --over-time"
    constexpr std::string_view kExcludes = " excludes ";
    if (const size_t at = message.find(kExcludes); at != std::string::npos) {
      return Fmt(_("{} does not go with {}"), message.substr(0, at), message.substr(at + kExcludes.size()));
    }
  }
  if (dynamic_cast<const CLI::ConversionError*>(&error) != nullptr) {
    // "Could not convert: --last = 99999999999"
    const size_t equals = message.find(" = ");
    const size_t colon = message.find(": ");
    if (equals != std::string::npos && colon != std::string::npos) {
      return Fmt(_("{}: {} is not a number"), message.substr(colon + 2, equals - colon - 2),
                 message.substr(equals + 3));
    }
  }
  return message;
}

// After a moment of waiting for another writer, the user is told why
// nothing happens, and by whom when it is another user.
LockWaiter WaitingMessage(const std::string& directory) {
  return [directory, shown = false](int64_t waited, const LockFile& lock) mutable {
    if (shown || waited < kQuietWaitMilliseconds) return true;
    shown = true;
    std::string holder;
    if (const std::optional<LockHolder> who = lock.Holder(); who && who->uid != geteuid()) {
      const passwd* user = getpwuid(who->uid);
      holder = Fmt(_(" (process {} of user {})"), who->pid,
                   user != nullptr ? std::string(user->pw_name) : std::to_string(who->uid));
    }
    PrintFault(Fmt(_("waiting for another Tizo writing to {}{}"), directory, holder));
    return true;
  };
}

// The command's exit code, a failure when its output was lost.
int RunChecked(Command& command, const CommandContext& context) {
  TakeOverStandardOutput();
  const int code = command.Run(context);
  if (const auto fault = StandardOutputFault(); fault && code == kExitSuccess) {
    PrintFault(*fault);
    if (!context.store.Changed()) return kExitFailure;
    // A retry would make the change twice: say that it stands.
    PrintFault(_("the store was changed as asked; only this report was lost (do not run the command again)"));
    return kExitUnreported;
  }
  return code;
}

}  // namespace

CommandLineOutcome RunCommandLine(int argc, char** argv) {
  StartTranslating();
  LoadUserGames(argc, argv);
  Parser parser;
  if (const auto unknown = UnknownCommand(parser, argc, argv)) {
    return {false, UsageFailure(*unknown, NamedCommand(parser, argc, argv))};
  }
  try {
    parser.app.parse(argc, argv);
    if (const Parser::Entry* chosen = parser.Chosen()) chosen->command->CheckValues();
  } catch (const CLI::ParseError& error) {
    if (error.get_exit_code() == 0) {
      // --help and --version: their text is the work, and a lost one fails.
      parser.app.exit(error, std::cout, std::cerr);
      std::optional<Fault> fault = StandardOutputFault();
      if (!fault && StandardOutputWasClosed()) fault = Fault(FaultKind::CannotWrite, "standard output", 0, "", EBADF);
      if (fault) {
        PrintFault(*fault);
        return {false, kExitFailure};
      }
      return {false, kExitSuccess};
    }
    return {false, UsageFailure(Worded(error), NamedCommand(parser, argc, argv))};
  } catch (const UsageError& error) {
    return {false, UsageFailure(error.message, NamedCommand(parser, argc, argv))};
  }
  const std::string startDirectory = CurrentPath();
  const Parser::Entry* chosen = parser.Chosen();
  const bool fresh = chosen != nullptr && chosen->row->store == StoreUse::Fresh;
  if (chosen != nullptr && chosen->row->store == StoreUse::None && !chosen->command->ChangesStore()) {
    // A command that reads no store is handed one bound to no directory.
    Store none("");
    return {false, RunChecked(*chosen->command, {none, startDirectory})};
  }
  DataDirectoryChoice choice = fresh ? InitDataDirectory(parser.data) : OpenDataDirectory(parser.data);
  if (!choice.error.empty()) {
    PrintFault(choice.error);
    return {false, kExitFailure};
  }
  Store& store = *choice.store;
  if (chosen == nullptr) {
    StopTranslating();
    return {true, 0, std::move(store)};
  }
  // One reading of the directory's names serves the whole command.
  const DirectoryListingScope listing = store.ListingScope();
  // A directory given by name that holds no store is not the user's
  // archive's fault: say so, and how to make one.
  if (!fresh && !HoldsTizoFiles(store.Directory())) {
    PrintFault(
        Fmt(_("{}: holds no Tizo store; '{}' makes one there"), choice.path, "tizo --data " + choice.path + " init"));
    return {false, kExitFailure};
  }
  store.SetLockWaiter(WaitingMessage(choice.path));
  return {false, RunChecked(*chosen->command, {store, startDirectory})};
}
