// Tizo beside what a player with the same archive as a CSV file would pick
// instead, measured side by side in one run, interleaved: awk (mawk, and
// gawk where installed) and sqlite3 (the CSV imported once) answering the
// frequency of every number, the span distribution and the hits of one
// combination, against `tizo stats frequency`, `span` and `combination`
// over the imported store: with its index current, and with none (the first
// query after an older program changed the store). Also the bare loop that
// opens, reads and closes every draw file (what a query costs without an
// index), and each Tizo query's peak memory.
//
// Sizes 3672 (a real archive's) and 32767 draws; min and median of 15
// runs. Exits 1 when a query with its index current is slower than awk or
// not faster than sqlite3, 2 when a program fails. With --quick: once over
// 200 draws, limits not held. sqlite3 is needed; a missing gawk is skipped.

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "BenchSupport.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFullRepeats = 15;
const char kCombination[] = "3 12 17 25 33 41";
const char kCombinationList[] = "3,12,17,25,33,41";

using Clock = std::chrono::steady_clock;

bool Installed(const std::string& program) {
  return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

// The same draws as "draw,n1,...,n6" CSV, and as a fresh store imported
// from it; the sqlite3 database imported once.
void BuildArchive(const fs::path& dir, int count) {
  fs::create_directories(dir / "store");
  std::ofstream csv(dir / "draws.csv");
  csv << "draw,n1,n2,n3,n4,n5,n6\n";
  const std::vector<std::vector<int>> draws = RandomDraws(count);
  for (size_t n = 0; n < draws.size(); ++n) {
    csv << n + 1;
    for (int number : draws[n]) csv << ',' << number;
    csv << '\n';
  }
  csv.close();
  std::ofstream(dir / "store" / "tizo.ini", std::ios::binary) << "\r\noff\r\n\r\n";
  std::ofstream(dir / "store" / "max6.col", std::ios::binary) << "0\r\n";
  std::ofstream(dir / "store" / "max7.col", std::ios::binary) << "0\r\n";
  Run({TIZO_BINARY, "--data", (dir / "store").string(), "import", "--game", "6/45", "--columns", "2-7",
       (dir / "draws.csv").string()});
  Run({"sqlite3", (dir / "draws.db").string(),
       "CREATE TABLE draws(draw INTEGER, n1 INTEGER, n2 INTEGER, n3 INTEGER, n4 INTEGER, n5 INTEGER, n6 INTEGER)",
       ".import --csv --skip 1 " + (dir / "draws.csv").string() + " draws"});
}

struct Query {
  const char* name;
  const char* awk;
  const char* sql;
  std::vector<std::string> tizo;  // after "stats"
};

std::vector<Query> Queries() {
  std::string hits;
  for (int p = 1; p <= 6; ++p)
    hits += std::string(p > 1 ? " + " : "") + "(n" + std::to_string(p) + " IN (" + kCombinationList + "))";
  static const std::string hitsSql = "SELECT " + hits + " AS hits, COUNT(*) FROM draws GROUP BY hits ORDER BY hits";
  static const std::string hitsAwk = std::string("BEGIN { split(\"") + kCombination +
                                     "\", t, \" \"); for (i in t) w[t[i]] = 1 } "
                                     "NR > 1 { h = 0; for (i = 2; i <= 7; i++) h += ($i in w); c[h]++ } "
                                     "END { for (k = 0; k <= 6; k++) print k \",\" c[k] + 0 }";
  std::vector<std::string> combination{"combination", "--game", "6/45", "--format", "csv"};
  for (const char* number : {"3", "12", "17", "25", "33", "41"}) combination.emplace_back(number);
  return {
      {"frequency",
       "NR > 1 { for (i = 2; i <= 7; i++) c[$i]++ } END { for (n = 1; n <= 45; n++) print n \",\" c[n] + 0 }",
       "SELECT n, COUNT(*) FROM (SELECT n1 AS n FROM draws UNION ALL SELECT n2 FROM draws UNION ALL SELECT n3 FROM "
       "draws UNION ALL SELECT n4 FROM draws UNION ALL SELECT n5 FROM draws UNION ALL SELECT n6 FROM draws) "
       "GROUP BY n ORDER BY n",
       {"frequency", "--game", "6/45", "--format", "csv"}},
      {"span",
       "NR > 1 { s[$7 - $2]++ } END { for (k = 5; k <= 44; k++) print k \",\" s[k] + 0 }",
       "SELECT n6 - n1 AS span, COUNT(*) FROM draws GROUP BY span ORDER BY span",
       {"span", "--game", "6/45", "--format", "csv"}},
      {"combination", hitsAwk.c_str(), hitsSql.c_str(), combination},
  };
}

struct Row {
  explicit Row(std::string name) : what(std::move(name)) {}
  std::string what;
  Figures time;
  long peakKilobytes = 0;
};

void Add(Row& row, const Outcome& outcome) {
  row.time.runs.push_back(outcome.milliseconds);
  row.peakKilobytes = std::max(row.peakKilobytes, outcome.peakKilobytes);
}

}  // namespace

int main(int argc, char** argv) {
  const BenchRun run = ReadBenchRun(argc, argv, 32767, kFullRepeats);
  if (!Installed("sqlite3")) Fail("sqlite3 is needed (apt-get install sqlite3)");
  std::vector<std::string> awks{"mawk"};
  if (Installed("gawk")) awks.emplace_back("gawk");
  const fs::path root = fs::temp_directory_path() / ("tizo-peer-bench-" + std::to_string(getpid()));
  ScratchDirectory() = root;
  const std::vector<int> sizes = run.quick ? std::vector<int>{run.draws} : std::vector<int>{3672, 32767};
  bool within = true;
  for (const int size : sizes) {
    const fs::path dir = root / std::to_string(size);
    BuildArchive(dir, size);
    const std::string store = (dir / "store").string();
    const std::string index = (dir / "store" / "tizo.645.idx").string();
    const std::string csv = (dir / "draws.csv").string(), db = (dir / "draws.db").string();
    std::vector<std::vector<Row>> table;
    for (const Query& query : Queries()) {
      std::vector<Row> rows;
      for (const std::string& awk : awks) rows.emplace_back(awk);
      rows.emplace_back("sqlite3");
      rows.emplace_back("tizo, index current");
      rows.emplace_back("tizo, no index");
      rows.emplace_back("bare read loop");
      std::vector<std::string> tizo{TIZO_BINARY, "--data", store, "stats"};
      tizo.insert(tizo.end(), query.tizo.begin(), query.tizo.end());
      Run(tizo);  // writes the index
      for (int repeat = 0; repeat < run.repeats; ++repeat) {
        size_t r = 0;
        for (const std::string& awk : awks) Add(rows[r++], Run({awk, "-F,", query.awk, csv}));
        Add(rows[r++], Run({"sqlite3", db, query.sql}));
        Add(rows[r++], Run(tizo));
        fs::remove(index);
        Add(rows[r++], Run(tizo));  // and writes it again
        const auto start = Clock::now();
        BareRead(dir / "store", size);
        rows[r].time.runs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
      }
      table.push_back(rows);
    }
    std::printf("\n%d draws (%d runs each, interleaved), ms:\n", size, run.repeats);
    std::printf("  %-12s %-22s %8s %8s %10s\n", "query", "program", "min", "median", "peak KiB");
    const std::vector<Query> queries = Queries();
    for (size_t q = 0; q < table.size(); ++q) {
      double fastestPeer = 1e9, sqlite = 0, indexed = 0;
      for (const Row& row : table[q]) {
        std::printf("  %-12s %-22s %8.1f %8.1f %10ld\n", queries[q].name, row.what.c_str(), row.time.Min(),
                    row.time.Median(), row.peakKilobytes);
        if (row.what.find("awk") != std::string::npos) fastestPeer = std::min(fastestPeer, row.time.Median());
        if (row.what == "sqlite3") sqlite = row.time.Median();
        if (row.what == "tizo, index current") indexed = row.time.Median();
      }
      within = within && indexed <= fastestPeer && indexed < sqlite;
    }
  }
  fs::remove_all(root);
  return LimitStatus(run, within);
}
