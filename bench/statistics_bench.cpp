// The three statistics over a full store (32767 draws per game), measured
// against bare loops over the same files: time, system calls per draw file
// and peak memory.
//
//   statistics_bench              builds the stores in a temporary directory
//                                 and prints every figure; exits 1 past a
//                                 limit, 2 on a failure
//   statistics_bench --quick      the same once over 200 draws per game,
//                                 limits not held
//   statistics_bench pass DIR     one run of each statistic for both games in
//                                 DIR (what strace and the memory figure see)

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "app/MenuCommands.h"
#include "app/ProgramState.h"
#include "console/Console.h"
#include "console/Keys.h"
#include "draws/DrawFiles.h"
#include "support/TestTerminal.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFullRepeats = 7;
constexpr double kMostRatio = 1.5;

enum class Statistic { Span, Gaps, Combination };
constexpr Statistic kStatistics[] = {Statistic::Span, Statistic::Gaps, Statistic::Combination};

const char* Name(Statistic which) {
  switch (which) {
    case Statistic::Span: return "span";
    case Statistic::Gaps: return "gaps";
    case Statistic::Combination: return "combination";
  }
  return "";
}

// ---- the program's API, in one place ----

constexpr int kFullDraws = kMostDraws;

// What the benchmark needs to know of a game.
struct Game {
  const GameRules* rules;
  std::string name;  // "6/45"
  int numbersPerDraw;
  int highestNumber;
  std::string counterFile;
  std::string drawFilePrefix;
  int statisticPages;  // of the span and the gaps, a key each
};

const std::vector<Game>& Games() {
  static const std::vector<Game> games = [] {
    std::vector<Game> all;
    for (const GameRules& rules : ScreenGames()) {
      // Values 1 to H - 1: nine on the first page, ten on each later one.
      const int pages = 1 + (rules.HighestNumber - 1 - 9 + 9) / 10;
      all.push_back({&rules, GameName(rules), rules.NumbersPerDraw, rules.HighestNumber, rules.CounterFileName,
                     rules.DrawFilePrefix, pages});
    }
    return all;
  }();
  return games;
}

std::string DrawFile(const Game& game, int n) { return DrawFileName(*game.rules, static_cast<int16_t>(n)); }

TestTerminal terminal;
ProgramState state;

// The program in the current directory, as it starts.
void StartProgram() {
  OpenConsole(terminal);
  state = ProgramState{};
}

void RunStatistic(Statistic which, const Game& game) {
  switch (which) {
    case Statistic::Span: RunSpanStatistic(state, *game.rules); break;
    case Statistic::Gaps: RunMutualGaps(state, *game.rules); break;
    case Statistic::Combination: RunCombinationTest(state, *game.rules); break;
  }
}

// ---- the store ----

void WriteBytes(const std::string& path, const std::string& bytes) {
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  const bool written = fd >= 0 && write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  if (fd < 0 || close(fd) != 0 || !written) Fail("cannot write " + path);
}

void BuildStore(const fs::path& dir, int draws) {
  fs::create_directories(dir);
  std::mt19937 random(12345);
  for (const Game& game : Games()) {
    std::vector<int> numbers(static_cast<size_t>(game.highestNumber));
    for (int n = 1; n <= draws; ++n) {
      for (size_t k = 0; k < numbers.size(); ++k) numbers[k] = static_cast<int>(k + 1);
      std::shuffle(numbers.begin(), numbers.end(), random);
      std::sort(numbers.begin(), numbers.begin() + game.numbersPerDraw);
      std::string text;
      for (int p = 0; p < game.numbersPerDraw; ++p) text += std::to_string(numbers[static_cast<size_t>(p)]) + "\r\n";
      WriteBytes((dir / DrawFile(game, n)).string(), text);
    }
    WriteBytes((dir / game.counterFile).string(), std::to_string(draws));
  }
  WriteBytes((dir / "tizo.ini").string(), "\r\noff\r\n\r\n");
}

// ---- the real procedures, through the scripted terminal ----

// The keys one run needs: a key per page, or a combination and Enter.
void ScriptKeys(Statistic which, const Game& game) {
  if (which == Statistic::Combination) {
    for (int p = 1; p <= game.numbersPerDraw; ++p) terminal.Type(std::to_string(p * 5) + "\r");
    terminal.Press(kKeyEnter);
  } else {
    terminal.Type(std::string(static_cast<size_t>(game.statisticPages), ' '));
  }
}

void RunReal(Statistic which, const Game& game) {
  ScriptKeys(which, game);
  RunStatistic(which, game);
  if (terminal.KeysLeft() != 0) Fail(std::string(Name(which)) + " " + game.name + " left keys unread");
}

// ---- the bare loop: open, read, close, nothing else ----

char sink[4096];
long bytesRead = 0;

void RunBare(const Game& game, int draws) {
  char name[32];
  for (int n = 1; n <= draws; ++n) {
    std::snprintf(name, sizeof name, "%s%d", game.drawFilePrefix.c_str(), n);
    int fd = open(name, O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    ssize_t got = read(fd, sink, sizeof sink);
    if (got > 0) bytesRead += got;
    close(fd);
  }
}

template <typename Body>
double Milliseconds(Body body) {
  auto start = std::chrono::steady_clock::now();
  body();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// ---- child runs: strace and peak memory ----

std::string self;

// Calls per system call name from an strace -c summary.
std::map<std::string, long> StraceCounts(const fs::path& dir) {
  const fs::path summary = ScratchDirectory() / "strace-summary";
  Run({"strace", "-c", "-f", "-o", summary.string(), self, "pass", dir.string()});
  std::map<std::string, long> counts = ReadStraceSummary(summary.string());
  fs::remove(summary);
  return counts;
}

int RunPass(const char* dir) {
  fs::current_path(dir);
  StartProgram();
  for (const Game& game : Games()) {
    for (Statistic which : kStatistics) RunReal(which, game);
  }
  return 0;
}

// ---- the report ----

bool ReportTimes(const fs::path& dir, const BenchRun& run) {
  fs::current_path(dir);
  StartProgram();
  std::printf("Time over %d draw files per game (best of %d runs, warm page cache):\n", run.draws, run.repeats);
  std::printf("  %-5s %-12s %10s %10s %7s\n", "game", "statistic", "real ms", "bare ms", "ratio");
  bool ok = true;
  double realTotal = 0;
  double bareTotal = 0;
  for (const Game& game : Games()) {
    for (Statistic which : kStatistics) {
      double real = 1e300;
      double bare = 1e300;
      RunReal(which, game);  // warm-up
      for (int k = 0; k < run.repeats; ++k) {
        real = std::min(real, Milliseconds([&] { RunReal(which, game); }));
        bare = std::min(bare, Milliseconds([&] { RunBare(game, run.draws); }));
      }
      realTotal += real;
      bareTotal += bare;
      std::printf("  %-5s %-12s %10.1f %10.1f %7.2f\n", game.name.c_str(), Name(which), real, bare, real / bare);
      ok = ok && real / bare <= kMostRatio;
    }
  }
  std::printf("  %-18s %10.1f %10.1f %7.2f   (limit %.2f)\n", "all six", realTotal, bareTotal, realTotal / bareTotal,
              kMostRatio);
  return ok;
}

bool ReportSystemCalls(const fs::path& small, int smallDraws, const fs::path& large, int largeDraws) {
  std::map<std::string, long> few = StraceCounts(small);
  std::map<std::string, long> many = StraceCounts(large);
  // Every statistic reads each draw file of both games once.
  const double extraFiles = 3.0 * 2.0 * (largeDraws - smallDraws);
  std::printf("\nSystem calls per draw file read (strace -c -f, %d minus %d stored draws):\n", largeDraws, smallDraws);
  bool ok = true;
  for (auto& [name, calls] : many) {
    const double perFile = static_cast<double>(calls - few[name]) / extraFiles;
    if (perFile < 0.0005) continue;
    std::printf("  %-12s %8.3f\n", name.c_str(), perFile);
    // Each statistic reads the directory once, in a few large reads.
    const bool listing = name == "getdents64" && perFile < 0.01;
    const bool allowed = name == "openat" || name == "open" || name == "read" || name == "close" || listing;
    ok = ok && allowed && perFile <= 1.0005;
  }
  std::printf("  %-12s %ld calls in the whole run with %d draws, %ld with %d\n", "getdents64", many["getdents64"],
              largeDraws, few["getdents64"], smallDraws);
  return ok;
}

bool ReportMemory(const fs::path& small, int smallDraws, const fs::path& large, int largeDraws) {
  const long few = Watch({self, "pass", small.string()}).peakKilobytes;
  const long many = Watch({self, "pass", large.string()}).peakKilobytes;
  const double growth = static_cast<double>(many - few) / static_cast<double>(few);
  std::printf("\nPeak memory (VmHWM at its exit) of one run of the three statistics for both games:\n");
  std::printf("  %5d draws: %6ld KiB\n  %5d draws: %6ld KiB   (%+.1f %%, limit 10 %%)\n", smallDraws, few, largeDraws,
              many, growth * 100);
  return growth <= 0.10;
}

}  // namespace

int main(int argc, char** argv) {
  self = fs::canonical("/proc/self/exe").string();
  if (argc == 3 && std::string(argv[1]) == "pass") return RunPass(argv[2]);
  const BenchRun run = ReadBenchRun(argc, argv, kFullDraws, kFullRepeats);

  std::string pattern = (fs::temp_directory_path() / "statistics-bench-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) Fail("cannot make a directory in " + fs::temp_directory_path().string());
  const fs::path root = pattern;
  ScratchDirectory() = root;
  constexpr int kSmallDraws = 10;
  const fs::path small = root / "small";
  const fs::path large = root / "large";
  std::printf("Building stores of %d and %d draws per game in %s ...\n\n", kSmallDraws, run.draws, root.c_str());
  BuildStore(small, kSmallDraws);
  BuildStore(large, run.draws);

  const bool timesOk = ReportTimes(large, run);
  fs::current_path(root);
  const bool callsOk = ReportSystemCalls(small, kSmallDraws, large, run.draws);
  const bool memoryOk = ReportMemory(small, kSmallDraws, large, run.draws);
  fs::current_path(fs::temp_directory_path());
  fs::remove_all(root);

  std::printf("\nTime ratio %s, system calls %s, memory %s\n", timesOk ? "ok" : "TOO SLOW",
              callsOk ? "ok" : "TOO MANY", memoryOk ? "ok" : "GROWS");
  return LimitStatus(run, timesOk && callsOk && memoryOk);
}
