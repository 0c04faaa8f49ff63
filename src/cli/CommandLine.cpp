#include "cli/CommandLine.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <iostream>

#include "cli/CliSupport.h"
#include "cli/Command.h"
#include "cli/Output.h"
#include "core/DataDirectory.h"
#include "core/Printable.h"
#include "core/Version.h"

namespace {

constexpr int64_t kQuietWaitMilliseconds = 1000;

// The commands, in the order --help lists them. A new command is its own
// file and one row here.
enum class StoreUse {
  Existing,  // works on the store the data directory holds
  Fresh,     // lays a fresh one
};

struct CommandEntry {
  const char* name;
  const char* help;
  std::unique_ptr<Command> (*make)();
  StoreUse store;
};

const CommandEntry kCommands[] = {
    {"init", "lay a fresh store into a directory that holds none", MakeInitCommand, StoreUse::Fresh},
    {"import", "add a history file's draws to the store", MakeImportCommand, StoreUse::Existing},
    {"export", "write every stored draw", MakeExportCommand, StoreUse::Existing},
    {"stats", "a statistic of the stored draws", MakeStatsCommand, StoreUse::Existing},
    {"remove", "take back the last draws of a game", MakeRemoveCommand, StoreUse::Existing},
    {"check", "check every data file", MakeCheckCommand, StoreUse::Existing},
};

struct Parser {
  CLI::App app{"Tizo keeps and analyses the results of the 6/45 and 7/39 lotteries.\n"
               "With no command it starts the full-screen program.",
               "tizo"};
  std::string data;
  struct Entry {
    CLI::App* subcommand;
    std::unique_ptr<Command> command;
    const CommandEntry* row;
  };
  std::vector<Entry> commands;

  Parser() {
    app.set_version_flag("--version", std::string("tizo ") + kTizoVersion);
    app.add_option("--data", data,
                   "the data directory (default: the current directory when it holds Tizo's files, "
                   "else $XDG_DATA_HOME/tizo)")
        ->type_name("DIR");
    app.footer("Run 'tizo COMMAND --help' for a command's options, 'man tizo' for the manual.\n"
               "Exit status: 0 success, 1 a failure of the work, 2 a usage error.");
    app.require_subcommand(0, 1);
    app.fallthrough();
    for (const CommandEntry& entry : kCommands) {
      CLI::App* subcommand = app.add_subcommand(entry.name, entry.help);
      std::unique_ptr<Command> command = entry.make();
      command->AddOptions(*subcommand);
      commands.push_back({subcommand, std::move(command), &entry});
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

int UsageFailure(const std::string& message) {
  std::cerr << "tizo: " << Printable(message) << "\nTry 'tizo --help'.\n";
  return kExitUsage;
}

// CLI11's messages, made one line in the program's style.
std::string OneLine(std::string message) {
  for (char& ch : message) {
    if (ch == '\n') ch = ' ';
  }
  while (!message.empty() && message.back() == ' ') message.pop_back();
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
      holder = " (process " + std::to_string(who->pid) + " of user " +
               (user != nullptr ? std::string(user->pw_name) : std::to_string(who->uid)) + ")";
    }
    PrintFault("waiting for another Tizo writing to " + directory + holder);
    return true;
  };
}

}  // namespace

CommandLineOutcome RunCommandLine(int argc, char** argv) {
  Parser parser;
  try {
    parser.app.parse(argc, argv);
    if (const Parser::Entry* chosen = parser.Chosen()) chosen->command->CheckValues();
  } catch (const CLI::ParseError& error) {
    if (error.get_exit_code() == 0) return {false, parser.app.exit(error, std::cout, std::cerr)};
    return {false, UsageFailure(OneLine(error.what()))};
  } catch (const UsageError& error) {
    return {false, UsageFailure(error.message)};
  }
  const std::string startDirectory = CurrentPath();
  const Parser::Entry* chosen = parser.Chosen();
  const bool fresh = chosen != nullptr && chosen->row->store == StoreUse::Fresh;
  const DataDirectoryChoice choice = fresh ? InitDataDirectory(parser.data) : EnterDataDirectory(parser.data);
  if (!choice.error.empty()) {
    PrintFault(choice.error);
    return {false, kExitFailure};
  }
  if (chosen == nullptr) return {true, 0};
  // A directory given by name that holds no store is not the user's
  // archive's fault: say so, and how to make one.
  if (!fresh && !HoldsTizoFiles()) {
    PrintFault(choice.path + ": holds no Tizo store; 'tizo --data " + choice.path + " init' makes one there");
    return {false, kExitFailure};
  }
  Command* command = chosen->command.get();
  Store store;
  store.SetLockWaiter(WaitingMessage(choice.path));
  TakeOverStandardOutput();
  const int code = command->Run({store, startDirectory});
  if (const auto fault = StandardOutputFault(); fault && code == kExitSuccess) {
    PrintFault(*fault);
    return {false, kExitFailure};
  }
  return {false, code};
}
