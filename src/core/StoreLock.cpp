#include "core/StoreLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

// The lock is taken on the directory itself, so no lock file ever appears
// among the data files; it goes with the process, however that ends.
StoreWriteLock::StoreWriteLock() : fd_(open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
  if (fd_ < 0) return;
  while (flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
  }
}

StoreWriteLock::~StoreWriteLock() {
  if (fd_ >= 0) close(fd_);
}
