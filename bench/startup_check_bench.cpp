// The start-up file check over the largest store (32767 draws per game,
// 65534 draw files) in lower and in upper case, measured side by side in
// one run against a bare faccessat loop (on one thread, and on as many as
// the check takes) and a bare directory read over the same files; and the
// system calls per draw file it makes.
//
//   startup_check_bench             builds the stores and prints the figures;
//                                   exits 1 past a limit, 2 on a failure
//   startup_check_bench --quick     the same once over 200 draws per game,
//                                   limits not held
//   startup_check_bench check DIR   one check in DIR (what strace sees)

#include <dirent.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "BenchSupport.h"
#include "core/FileCheck.h"
#include "core/ParallelFiles.h"

namespace {

namespace fs = std::filesystem;

// ---- the core, in one place ----

// The check in the current directory: whether it passed.
bool CheckPasses() { return CheckDataFiles(Store()).Passed(); }

// ---- the store and the bare loops ----

constexpr int kFullDraws = 32767;
constexpr int kFullRepeats = 7;

std::string Cased(const std::string& name, bool upper) {
  std::string text = name;
  if (upper) std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
  return text;
}

void Write(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  out.close();
  if (!out) Fail("cannot write " + path.string());
}

void BuildStore(const fs::path& dir, int draws, bool upper) {
  fs::create_directories(dir);
  Write(dir / Cased("tizo.ini", upper), "\r\noff\r\n\r\n");
  Write(dir / Cased("max6.col", upper), std::to_string(draws));
  Write(dir / Cased("max7.col", upper), std::to_string(draws));
  for (int n = 1; n <= draws; ++n) {
    Write(dir / Cased("6col." + std::to_string(n), upper), "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n");
    Write(dir / Cased("7col." + std::to_string(n), upper), "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n");
  }
}

double Milliseconds(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void Check(const fs::path& dir) {
  fs::current_path(dir);
  if (!CheckPasses()) Fail("the check failed in " + dir.string());
}

void BareAccess(const fs::path& dir, int draws, bool upper) {
  fs::current_path(dir);
  int readable = 0;
  for (const char* prefix : {"6col.", "7col."}) {
    const std::string cased = Cased(prefix, upper);
    for (int n = 1; n <= draws; ++n)
      readable += faccessat(AT_FDCWD, (cased + std::to_string(n)).c_str(), R_OK, 0) == 0;
  }
  if (readable != 2 * draws) Fail("bare access: " + std::to_string(readable) + " files");
}

// The same calls shared out between as many threads as the check takes
// for a game's files, each thread through its own copy of the directory's
// descriptor, as the check's helpers reach the files.
void ThreadedBareAccess(const fs::path& dir, int draws, bool upper) {
  const int directory = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (directory < 0) Fail("cannot open " + dir.string());
  const auto files = static_cast<size_t>(draws);
  const size_t threads = FileThreads(files);
  std::atomic<int> readable = 0;
  for (const char* prefix : {"6col.", "7col."}) {
    const std::string cased = Cased(prefix, upper);
    auto part = [&](size_t p) {
      const int fd = p == 0 ? directory : fcntl(directory, F_DUPFD_CLOEXEC, 0);
      int found = 0;
      for (size_t k = files * p / threads; k < files * (p + 1) / threads; ++k)
        found += faccessat(fd, (cased + std::to_string(k + 1)).c_str(), R_OK, 0) == 0;
      if (p != 0) close(fd);
      readable += found;
    };
    std::vector<std::thread> helpers;
    for (size_t p = 1; p < threads; ++p) helpers.emplace_back(part, p);
    part(0);
    for (std::thread& helper : helpers) helper.join();
  }
  close(directory);
  if (readable != 2 * draws) Fail("bare access on threads: " + std::to_string(readable.load()) + " files");
}

void BareDirectoryRead(const fs::path& dir, int draws) {
  DIR* listing = opendir(dir.c_str());
  if (listing == nullptr) Fail("cannot read " + dir.string());
  long entries = 0;
  while (readdir(listing) != nullptr) ++entries;
  closedir(listing);
  if (entries < 2 * draws) Fail("bare read: " + std::to_string(entries) + " entries");
}

// Calls per system call name from an strace -c summary of one check.
std::map<std::string, long> StraceCounts(const std::string& self, const fs::path& dir) {
  const fs::path summary = ScratchDirectory() / "strace-summary";
  const std::string command = "strace -c -f -o '" + summary.string() + "' '" + self + "' check '" + dir.string() + "'";
  if (std::system(command.c_str()) != 0) Fail("strace of the check in " + dir.string() + " failed");
  std::map<std::string, long> counts = ReadStraceSummary(summary.string());
  fs::remove(summary);
  return counts;
}

bool ReportCalls(const std::string& self, const fs::path& empty, const fs::path& full, int draws, const char* name) {
  std::map<std::string, long> few = StraceCounts(self, empty);
  std::map<std::string, long> many = StraceCounts(self, full);
  long extra = 0;
  for (const auto& [call, count] : many) extra += count - few[call];
  const double perFile = static_cast<double>(extra) / (2.0 * draws);
  std::printf("  %-10s %.3f calls per draw file (faccessat %ld, getdents64 %ld, openat %ld)\n", name, perFile,
              many["faccessat"] + many["faccessat2"], many["getdents64"], many["openat"]);
  return perFile <= 1.1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "check") {
    fs::current_path(argv[2]);
    return CheckPasses() ? 0 : 1;
  }
  const BenchRun run = ReadBenchRun(argc, argv, kFullDraws, kFullRepeats);
  const std::string self = fs::canonical("/proc/self/exe").string();
  const fs::path root = fs::temp_directory_path() / ("startup-check-bench-" + std::to_string(getpid()));
  ScratchDirectory() = root;
  std::printf("Building two stores of %d draws per game in %s ...\n", run.draws, root.c_str());
  BuildStore(root / "lower", run.draws, false);
  BuildStore(root / "upper", run.draws, true);
  BuildStore(root / "empty", 0, false);
  Figures lower, upper, access, accessUpper, threadedAccess, threadedAccessUpper, directoryRead;
  Check(root / "lower");  // warm-up
  Check(root / "upper");
  for (int k = 0; k < run.repeats; ++k) {
    lower.runs.push_back(Milliseconds([&] { Check(root / "lower"); }));
    upper.runs.push_back(Milliseconds([&] { Check(root / "upper"); }));
    access.runs.push_back(Milliseconds([&] { BareAccess(root / "lower", run.draws, false); }));
    accessUpper.runs.push_back(Milliseconds([&] { BareAccess(root / "upper", run.draws, true); }));
    threadedAccess.runs.push_back(Milliseconds([&] { ThreadedBareAccess(root / "lower", run.draws, false); }));
    threadedAccessUpper.runs.push_back(Milliseconds([&] { ThreadedBareAccess(root / "upper", run.draws, true); }));
    directoryRead.runs.push_back(Milliseconds([&] { BareDirectoryRead(root / "lower", run.draws); }));
  }
  std::printf("\nStart-up check over %d draw files (%d runs, warm page cache), ms:\n", 2 * run.draws, run.repeats);
  std::printf("  %-28s %8s %8s\n", "", "min", "median");
  const std::pair<const char*, const Figures*> rows[] = {{"check, lower-case names", &lower},
                                                         {"check, upper-case names", &upper},
                                                         {"bare faccessat loop, lower", &access},
                                                         {"bare faccessat loop, upper", &accessUpper},
                                                         {"the same on threads, lower", &threadedAccess},
                                                         {"the same on threads, upper", &threadedAccessUpper},
                                                         {"bare directory read", &directoryRead}};
  for (const auto& [name, figures] : rows)
    std::printf("  %-28s %8.1f %8.1f\n", name, figures->Min(), figures->Median());
  const double caseRatio = upper.Median() / lower.Median();
  const double threadedRatio = lower.Median() / threadedAccess.Median();
  std::printf("  upper / lower case: check %.2f (limit 1.10), bare faccessat %.2f; check / bare faccessat: %.2f\n",
              caseRatio, accessUpper.Median() / access.Median(), lower.Median() / access.Median());
  std::printf("  check / bare faccessat on %u threads: lower %.2f (limit 1.15), upper %.2f\n",
              FileThreads(static_cast<size_t>(run.draws)), threadedRatio,
              upper.Median() / threadedAccessUpper.Median());
  fs::current_path(root);
  std::printf("\nSystem calls of one check, beyond those of an empty store (strace -c -f):\n");
  bool ok = ReportCalls(self, root / "empty", root / "lower", run.draws, "lower case");
  ok = ReportCalls(self, root / "empty", root / "upper", run.draws, "upper case") && ok;
  fs::current_path(fs::temp_directory_path());
  fs::remove_all(root);
  return LimitStatus(run, ok && caseRatio <= 1.10 && threadedRatio <= 1.15);
}
