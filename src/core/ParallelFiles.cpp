#include "core/ParallelFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

unsigned FileThreads(size_t count) {
  const unsigned hardware = std::max(1U, std::thread::hardware_concurrency());
  return static_cast<unsigned>(std::min<size_t>({hardware, kMostFileThreads, count / kFilesPerThread + 1}));
}

bool ForFilesInParallel(size_t count, int directory, const std::function<bool(size_t k, int fd)>& work) {
  const size_t threads = FileThreads(count);
  std::atomic<bool> good{true};
  auto run = [&](size_t part, int fd) {
    const size_t end = count * (part + 1) / threads;
    for (size_t k = count * part / threads; k < end && good.load(std::memory_order_relaxed); ++k) {
      if (!work(k, fd)) good = false;
    }
  };
  auto help = [&](size_t part) {
    const int own = fcntl(directory, F_DUPFD_CLOEXEC, 0);
    run(part, own >= 0 ? own : directory);
    if (own >= 0) close(own);
  };
  std::vector<std::thread> helpers;
  std::vector<size_t> unhelped{0};
  for (size_t part = 1; part < threads; ++part) {
    try {
      helpers.emplace_back(help, part);
    } catch (const std::system_error&) {
      unhelped.push_back(part);
    }
  }
  for (size_t part : unhelped) run(part, directory);
  for (std::thread& helper : helpers) helper.join();
  return good;
}
