#include "cli/CommandLine.h"

#include <unistd.h>

#include <CLI/CLI.hpp>
#include <iostream>
#include <set>

#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "core/DataDirectory.h"
#include "core/HistoryImport.h"
#include "core/Printable.h"
#include "core/Version.h"

namespace {

// Everything the command line may ask for, filled by the parser.
struct Arguments {
  std::string data;
  std::string game;
  std::string statsFormat = "table";
  std::string exportFormat = "csv";
  std::string columns;
  std::vector<int> columnList;
  std::string file;
  std::string output;
  std::vector<int> numbers;
  int last = 0;
  bool reverse = false;
  bool append = false;
  bool dryRun = false;
  bool showDraws = false;
  bool repair = false;
};

struct UsageError {
  std::string message;
};

const std::vector<std::string> kGameNames = {"6/45", "645", "7/39", "739"};

CLI::Option* AddGame(CLI::App& command, Arguments& arguments) {
  return command.add_option("--game", arguments.game, "the game: 6/45 or 7/39 (also 645, 739)")
      ->required()
      ->check(CLI::IsMember(kGameNames));
}

void AddFormat(CLI::App& command, std::string& format, const std::vector<std::string>& formats) {
  command.add_option("--format", format, "output format")
      ->check(CLI::IsMember(formats))
      ->capture_default_str();
}

CLI::App* AddStatistic(CLI::App& stats, Arguments& arguments, const std::string& name, const std::string& help) {
  CLI::App* command = stats.add_subcommand(name, help);
  AddGame(*command, arguments);
  AddFormat(*command, arguments.statsFormat, {"table", "csv", "json"});
  return command;
}

struct Parser {
  CLI::App app{"Tizo keeps and analyses the results of the 6/45 and 7/39 lotteries.\n"
               "With no command it starts the full-screen program.",
               "tizo"};
  CLI::App* import = nullptr;
  CLI::App* exportCommand = nullptr;
  CLI::App* stats = nullptr;
  CLI::App* span = nullptr;
  CLI::App* gaps = nullptr;
  CLI::App* frequency = nullptr;
  CLI::App* combination = nullptr;
  CLI::App* remove = nullptr;
  CLI::App* check = nullptr;

  explicit Parser(Arguments& a) {
    app.set_version_flag("--version", std::string("tizo ") + kTizoVersion);
    app.add_option("--data", a.data,
                   "the data directory (default: the current directory when it holds Tizo's files, "
                   "else $XDG_DATA_HOME/tizo)")
        ->type_name("DIR");
    app.footer("Run 'tizo COMMAND --help' for a command's options, 'man tizo' for the manual.\n"
               "Exit status: 0 success, 1 a failure of the work, 2 a usage error.");
    app.require_subcommand(0, 1);
    app.fallthrough();

    import = app.add_subcommand("import", "add a history file's draws to the store");
    AddGame(*import, a);
    import->add_option("--columns", a.columns, "the fields that hold the numbers, e.g. 3-8 or 2,4,5,6,7,8")
        ->type_name("LIST");
    import->add_flag("--reverse", a.reverse, "the file lists the newest draw first (when it has no dates)");
    import->add_flag("--append", a.append, "add every draw after the stored ones");
    import->add_flag("--dry-run", a.dryRun, "check everything and write nothing");
    import->add_option("FILE", a.file, "the history file, or - for standard input")->required()->type_name("FILE");

    exportCommand = app.add_subcommand("export", "write every stored draw");
    AddGame(*exportCommand, a);
    AddFormat(*exportCommand, a.exportFormat, {"csv", "json"});
    exportCommand->add_option("--output", a.output, "the file to write (default: standard output)")
        ->type_name("FILE");

    stats = app.add_subcommand("stats", "a statistic of the stored draws");
    stats->require_subcommand(1);
    span = AddStatistic(*stats, a, "span", "how often each span (highest minus lowest number) occurred");
    gaps = AddStatistic(*stats, a, "gaps", "how often each gap between neighbouring numbers occurred");
    frequency = AddStatistic(*stats, a, "frequency", "how often each number was drawn, and when last");
    combination = AddStatistic(*stats, a, "combination", "the past draws a combination would have hit");
    combination->add_flag("--show-draws", a.showDraws, "also list the draws hit");
    combination->add_option("NUMBERS", a.numbers, "the combination's numbers: 6 for 6/45, 7 for 7/39")
        ->required()
        ->transform(CLI::Validator(MakeDecimal, ""))
        ->type_name("N");

    remove = app.add_subcommand("remove", "take back the last draws of a game");
    AddGame(*remove, a);
    remove->add_option("--last", a.last, "how many draws")
        ->required()
        ->check(CLI::PositiveNumber)
        ->transform(CLI::Validator(MakeDecimal, ""))
        ->type_name("N");

    check = app.add_subcommand("check", "check every data file");
    check->add_flag("--repair", a.repair, "set a damaged counter to the draws really stored");
  }
};

std::string Absolute(const std::string& path, const std::string& base) {
  if (path.empty() || path == "-" || path[0] == '/') return path;
  return base + "/" + path;
}

std::string CurrentPath() {
  char buffer[4096];
  return getcwd(buffer, sizeof buffer) != nullptr ? buffer : ".";
}

// K different numbers from 1 to H, or a usage error.
void CheckCombination(const GameRules& rules, const std::vector<int>& numbers) {
  const std::string wanted = std::to_string(rules.NumbersPerDraw) + " different numbers from 1 to " +
                             std::to_string(rules.HighestNumber);
  if (numbers.size() != static_cast<size_t>(rules.NumbersPerDraw)) {
    throw UsageError{"a " + GameName(rules) + " combination is " + wanted + "; " + std::to_string(numbers.size()) +
                     " given"};
  }
  std::set<int> seen;
  for (int number : numbers) {
    const bool inRange = number >= 1 && number <= rules.HighestNumber;
    if (!inRange || !seen.insert(number).second) {
      throw UsageError{"a " + GameName(rules) + " combination is " + wanted + "; " + std::to_string(number) +
                       (inRange ? " is repeated" : " is out of range")};
    }
  }
}

// What the parser cannot see: checked before anything is touched.
void CheckValues(const Parser& parser, Arguments& a) {
  if (parser.combination->parsed()) CheckCombination(*GameFromName(a.game), a.numbers);
  if (parser.import->parsed() && !a.columns.empty()) {
    const auto list = ParseColumnList(a.columns);
    if (!list) throw UsageError{"--columns: \"" + a.columns + "\" is not a list such as 3-8 or 2,4,5,6,7,8"};
    a.columnList = *list;
  }
}

int RunSubcommand(const Parser& parser, const Arguments& a, const std::string& startDirectory) {
  const GameRules* rules = GameFromName(a.game);
  if (parser.import->parsed()) {
    return RunImportCommand(
        {rules, Absolute(a.file, startDirectory), a.file, a.columnList, a.reverse, a.append, a.dryRun});
  }
  if (parser.exportCommand->parsed()) {
    return RunExportCommand({rules, a.exportFormat == "json", Absolute(a.output, startDirectory)});
  }
  if (parser.remove->parsed()) return RunRemoveCommand(*rules, a.last);
  if (parser.check->parsed()) return RunCheckCommand(a.repair);
  StatsRequest request{StatisticKind::Span, rules, FormatFromName(a.statsFormat), a.numbers, a.showDraws};
  if (parser.gaps->parsed()) request.kind = StatisticKind::Gaps;
  if (parser.frequency->parsed()) request.kind = StatisticKind::Frequency;
  if (parser.combination->parsed()) request.kind = StatisticKind::Combination;
  return RunStatsCommand(request);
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

}  // namespace

CommandLineOutcome RunCommandLine(int argc, char** argv) {
  Arguments arguments;
  Parser parser(arguments);
  try {
    parser.app.parse(argc, argv);
    CheckValues(parser, arguments);
  } catch (const CLI::ParseError& error) {
    if (error.get_exit_code() == 0) return {false, parser.app.exit(error, std::cout, std::cerr)};
    return {false, UsageFailure(OneLine(error.what()))};
  } catch (const UsageError& error) {
    return {false, UsageFailure(error.message)};
  }
  const std::string startDirectory = CurrentPath();
  const DataDirectoryChoice choice = EnterDataDirectory(arguments.data);
  if (!choice.error.empty()) {
    PrintFault(choice.error);
    return {false, kExitFailure};
  }
  if (parser.app.get_subcommands().empty()) return {true, 0};
  return {false, RunSubcommand(parser, arguments, startDirectory)};
}
