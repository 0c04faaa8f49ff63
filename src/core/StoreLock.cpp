#include "core/StoreLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "core/BreakRequest.h"

namespace {
constexpr long kRetryNanoseconds = 5'000'000;
}  // namespace

// The lock is taken on the directory itself, so no lock file ever appears
// among the data files; it goes with the process, however that ends. It is
// asked for without blocking, so that Ctrl-C ends a wait for a writer that
// holds it.
StoreWriteLock::StoreWriteLock() : fd_(open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
  if (fd_ < 0) {
    error_ = errno;
    return;
  }
  const timespec retry{0, kRetryNanoseconds};
  while (!(held_ = flock(fd_, LOCK_EX | LOCK_NB) == 0) && gBreakRequested == 0) {
    if (errno != EWOULDBLOCK && errno != EINTR) {
      error_ = errno;
      return;
    }
    nanosleep(&retry, nullptr);
  }
}

StoreWriteLock::~StoreWriteLock() {
  if (fd_ >= 0) close(fd_);
}
