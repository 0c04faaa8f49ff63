#pragma once
// What the benchmarks share: repeated timings and strace's summaries.

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

// The times of repeated runs, in milliseconds.
struct Figures {
  std::vector<double> runs;
  double Min() const { return *std::min_element(runs.begin(), runs.end()); }
  double Median() const {
    std::vector<double> sorted = runs;
    std::sort(sorted.begin(), sorted.end());
    return sorted[sorted.size() / 2];
  }
};

// Calls per system call name from an `strace -c` summary file.
inline std::map<std::string, long> ReadStraceSummary(const std::string& path) {
  std::map<std::string, long> counts;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    std::vector<std::string> words;
    for (std::string w; fields >> w;) words.push_back(w);
    if (words.size() < 5 || !std::isdigit(static_cast<unsigned char>(words[0][0])) || words.back() == "total") continue;
    // % time, seconds, usecs/call, calls, [errors], syscall
    counts[words.back()] = std::stol(words[3]);
  }
  return counts;
}
