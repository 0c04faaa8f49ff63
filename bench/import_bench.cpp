// Reading a full history (32767 draws) in each layout the import takes:
// best time of several runs, and the time of a quarter of the lines
// against it, which stays near 1:4 unless some work grows faster than the
// file. Then the texts at the size limit that take the most memory, each
// read once. Each case reports the peak memory the reading adds.
//
//   import_bench            prints the figures; exits 1 past a limit,
//                           2 when a layout reads wrong
//   import_bench --quick    one run of 200 draws, limits not held

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "core/HistoryImport.h"

namespace {

// ---- the core, in one place ----

constexpr int kFullDraws = kMostDraws;
constexpr int kFullRepeats = 7;
// What reading any text within the size limit may add to the memory: four
// times the limit (a million JSON object members take about three).
constexpr double kMostAddedMebibytes = 4.0 * static_cast<double>(kMostHistoryBytes >> 20);

struct Options {
  std::vector<int> columns;  // 1-based; empty lets the import decide
  bool reverse = false;
};

struct Parse {
  double milliseconds;
  bool sound;  // exactly the draws written, no fault
};

// One parse as 6/45; only the parse itself is timed.
Parse TimedParse(const std::string& text, const Options& options, int draws) {
  ImportOptions importOptions;
  importOptions.columns = options.columns;
  importOptions.reverse = options.reverse;
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  const ParsedHistory history = ParseHistory(text, Game645, importOptions);
  const std::chrono::duration<double, std::milli> taken = Clock::now() - start;
  return {taken.count(), history.faults.empty() && static_cast<int>(history.draws.size()) == draws};
}

// ---- the layouts ----

// Limits far above the figures of an idle machine (text about 5 ms, JSON
// about 40 ms), so that only a real slowdown trips them on a busy one.
constexpr double kMostTextMilliseconds = 50;
constexpr double kMostJsonMilliseconds = 250;
constexpr double kMostGrowth = 6;  // time(4n) / time(n); linear work gives about 4

using Layout = std::function<std::string(int n, const int* numbers, bool last)>;

std::string Date(int n) {
  // Newest first: draw n of count lies count - n weeks before the last one.
  const int day = 1 + n % 28, month = 1 + (n / 28) % 12, year = 2100 - n / 336;
  return std::to_string(day) + "." + std::to_string(month) + "." + std::to_string(year) + ".";
}

struct Case {
  const char* name;
  Layout line;
  const char* header;
  const char* trailer;
  Options options;
  double mostMilliseconds = kMostTextMilliseconds;
};

std::string Numbers(const int* numbers, const char* separator, const char* quote = "") {
  std::string text;
  for (int p = 0; p < 6; ++p)
    text.append(p ? separator : "").append(quote).append(std::to_string(numbers[p])).append(quote);
  return text;
}

const Case kCases[] = {
    {"plain CSV", [](int, const int* v, bool) { return Numbers(v, ",") + "\n"; }, "", "", {}},
    {"export CSV",
     [](int n, const int* v, bool) { return std::to_string(n) + "," + Numbers(v, ",") + "\r\n"; },
     "draw,n1,n2,n3,n4,n5,n6\r\n",
     "",
     {}},
    {"dated, quoted, CR CR LF",
     [](int n, const int* v, bool) {
       return std::string("\"")
           .append(Date(n))
           .append("\";\"")
           .append(std::to_string(n))
           .append("\";")
           .append(Numbers(v, ";", "\""))
           .append("\r\r\n");
     },
     "Datum;Kolo;B1;B2;B3;B4;B5;B6\r\r\n",
     "",
     {.columns = {3, 4, 5, 6, 7, 8}, .reverse = false}},
    {"blanks, --reverse", [](int, const int* v, bool) { return Numbers(v, "  ") + "\n"; }, "", "", {{}, true}},
    {"export JSON",
     [](int n, const int* v, bool last) {
       return std::string("  {\"draw\": ")
           .append(std::to_string(n))
           .append(", \"numbers\": [")
           .append(Numbers(v, ", "))
           .append(last ? "]}\n" : "]},\n");
     },
     "{\"game\": \"6/45\", \"draws\": [\n",
     "]}\n",
     {},
     kMostJsonMilliseconds},
};

std::string MakeText(const Case& c, int draws) {
  std::mt19937 random(12345);
  std::vector<int> pool(45);
  std::string text = c.header;
  for (int n = 1; n <= draws; ++n) {
    for (size_t k = 0; k < pool.size(); ++k) pool[k] = static_cast<int>(k + 1);
    std::shuffle(pool.begin(), pool.end(), random);
    text += c.line(n, pool.data(), n == draws);
  }
  return text + c.trailer;
}

// Linux keeps the peak of the resident memory as VmHWM and resets it to
// the present figure on "5" written to clear_refs; malloc_trim first hands
// back what is free, so that reused memory counts too.
double StatusMebibytes(const char* field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with(field)) return std::stod(line.substr(std::string(field).size())) / 1024;
  }
  return 0;
}

// The peak memory added since the last call, in MiB.
struct PeakMemory {
  double start = Reset();
  static double Reset() {
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
    return StatusMebibytes("VmRSS:");
  }
  double Added() {
    const double added = StatusMebibytes("VmHWM:") - start;
    start = Reset();
    return added;
  }
};

// Texts just within kMostHistoryBytes that would take the most memory if
// the reading kept all it finds.
struct LimitCase {
  const char* name;
  std::string (*make)();
};

std::string Filled(std::string head, const std::string& body, const std::string& tail) {
  while (head.size() + body.size() + tail.size() <= kMostHistoryBytes) head += body;
  return head + tail;
}

const LimitCase kLimitCases[] = {
    {"\"1\" lines (all faults)", [] { return Filled("", "1\n", ""); }},
    {"one line of fields", [] { return Filled("", "1,", "1"); }},
    {"draws past a store", [] { return Filled("", "3 12 17 25 33 41\n", ""); }},
    {"JSON, 1e6 numbers",
     [] {
       std::string text = "{\"game\": \"6/45\", \"draws\": [{\"numbers\": [";
       for (int n = 0; n < 999990; ++n) text += "1,";
       return text + "1]}]}";
     }},
    {"JSON, 1e6 object members",
     [] {
       std::string text = "{\"game\": \"6/45\", \"draws\": [], \"x\": {";
       for (int n = 0; n < 999990; ++n)
         text.append(n > 0 ? ",\"" : "\"").append(std::to_string(n)).append(50, 'k').append("\":0");
       return text + "}}";
     }},
};

bool ReadTextsAtTheLimit() {
  bool ok = true;
  std::printf("Texts at the size limit (%zu MiB), read once:\n", kMostHistoryBytes >> 20);
  std::printf("  %-26s %8s %9s %10s\n", "text", "KiB", "ms", "peak MiB");
  for (const LimitCase& c : kLimitCases) {
    const std::string text = c.make();
    PeakMemory peak;
    const auto start = std::chrono::steady_clock::now();
    ParseHistory(text, Game645, {});
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const double added = peak.Added();
    const bool within = added <= kMostAddedMebibytes;
    std::printf("  %-26s %8zu %9.0f %10.1f%s\n", c.name, text.size() / 1024, ms, added,
                within ? "" : "  TOO MUCH MEMORY");
    ok = ok && within;
  }
  return ok;
}

// The best time of the runs; `sound` only when every run read right.
double BestMilliseconds(const std::string& text, const Options& options, int draws, int repeats, bool& sound) {
  double best = 1e9;
  sound = true;
  for (int run = 0; run < repeats; ++run) {
    const Parse parse = TimedParse(text, options, draws);
    best = std::min(best, parse.milliseconds);
    sound = sound && parse.sound;
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  const BenchRun run = ReadBenchRun(argc, argv, kFullDraws, kFullRepeats);
  bool within = true;
  bool allSound = true;
  std::printf("ParseHistory over %d draws (6/45), best of %d runs:\n", run.draws, run.repeats);
  std::printf("  %-26s %8s %9s %10s %10s\n", "layout", "KiB", "ms", "growth x4", "peak MiB");
  for (const Case& c : kCases) {
    bool sound = false, quarterSound = false;
    const std::string text = MakeText(c, run.draws);
    PeakMemory peak;
    const double full = BestMilliseconds(text, c.options, run.draws, run.repeats, sound);
    const double added = peak.Added();
    const int quarterDraws = run.draws / 4;
    const double quarter = BestMilliseconds(MakeText(c, quarterDraws), c.options, quarterDraws, run.repeats,
                                            quarterSound);
    const double growth = full / std::max(quarter, 1e-3);
    const bool fast = full <= c.mostMilliseconds && growth <= kMostGrowth;
    std::printf("  %-26s %8zu %9.2f %10.2f %10.1f%s\n", c.name, text.size() / 1024, full, growth, added,
                !(sound && quarterSound) ? "  MISREAD" : (fast ? "" : "  TOO SLOW"));
    within = within && fast;
    allSound = allSound && sound && quarterSound;
  }
  if (!allSound) Fail("a layout read wrong");
  // The texts at the limit are as large in a quick run: they are read once.
  within = ReadTextsAtTheLimit() && within;
  return LimitStatus(run, within);
}
