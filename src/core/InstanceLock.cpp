#include "core/InstanceLock.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstring>

// A socket in the abstract namespace, named after the directory's device
// and inode: it needs no file in the data directory, works on a read-only
// one, and the kernel releases it with the process.
bool ClaimDataDirectory() {
  struct stat info{};
  if (stat(".", &info) != 0) return true;  // nothing to claim: the check reports the directory
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return true;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const int length = std::snprintf(address.sun_path + 1, sizeof address.sun_path - 1, "tizo-data-%llx-%llx",
                                   static_cast<unsigned long long>(info.st_dev),
                                   static_cast<unsigned long long>(info.st_ino));
  const auto size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + static_cast<size_t>(length));
  if (bind(fd, reinterpret_cast<const sockaddr*>(&address), size) == 0) return true;  // kept open until the end
  close(fd);
  return false;
}
