#include "core/TrustedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/Translation.h"

namespace {

std::string TooLarge(uint64_t limit) {
  if (limit >= (uint64_t{1} << 20)) return Fmt(_("is larger than {} MiB"), limit >> 20);
  return Fmt(_("is larger than {} KiB"), limit >> 10);
}

// Reads to the end; false, errno set, on a failed read.
bool ReadAll(StoreDirectory& directory, int fd, std::string& text) {
  size_t got = 0;
  for (ssize_t part = 1; got < text.size() && part != 0;) {
    part = directory.Files().read(fd, text.data() + got, text.size() - got);
    if (part < 0 && errno == EINTR) continue;
    if (part < 0) return false;
    got += static_cast<size_t>(part);
  }
  text.resize(got);
  return true;
}

}  // namespace

std::optional<std::string> ReadTrustedFile(StoreDirectory& directory, const std::string& name, uint64_t limit,
                                           const std::string& untrusted, std::string& text) {
  const int fd = directory.OpenAt(name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  struct stat info {};
  std::optional<std::string> problem;
  if (fd < 0 || fstat(fd, &info) != 0) {
    problem = errno == ELOOP ? _("is a symbolic link") : std::strerror(errno);
  } else if (!S_ISREG(info.st_mode)) {
    problem = _("is not a regular file");
  } else if (!directory.IsTrusted(info)) {
    problem = directory.DistrustReason(info) + untrusted;
  } else if (static_cast<uint64_t>(info.st_size) > limit) {
    problem = TooLarge(limit);
  } else {
    text.resize(static_cast<size_t>(info.st_size));
    if (!ReadAll(directory, fd, text)) problem = std::strerror(errno);
  }
  if (fd >= 0) close(fd);
  return problem;
}
