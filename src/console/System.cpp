#include "console/System.h"

#include <sys/statvfs.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <random>

#include "console/Console.h"

namespace {
std::mt19937 randomSource;
}

// The kernel's name of the directory, as getcwd gives it for the working one.
std::string DirectoryPath(int directory) {
  std::string path(4096, '\0');
  const std::string link = "/proc/self/fd/" + std::to_string(directory);
  const ssize_t length = readlink(link.c_str(), path.data(), path.size());
  if (length <= 0 || static_cast<size_t>(length) >= path.size() || path[0] != '/') return "?";
  path.resize(static_cast<size_t>(length));
  return path;
}

int64_t FreeBytes(int directory) {
  struct statvfs fs {};
  if (fstatvfs(directory, &fs) != 0) return -1;
  return static_cast<int64_t>(fs.f_bavail) * static_cast<int64_t>(fs.f_frsize);
}

int64_t TotalBytes(int directory) {
  struct statvfs fs {};
  if (fstatvfs(directory, &fs) != 0) return -1;
  return static_cast<int64_t>(fs.f_blocks) * static_cast<int64_t>(fs.f_frsize);
}

SystemVersionNumber SystemVersion() {
  struct utsname names {};
  SystemVersionNumber version{0, 0};
  if (uname(&names) == 0) std::sscanf(names.release, "%d.%d", &version.major, &version.minor);
  return version;
}

int ProcessorClass() { return 2; }

int RunProgram(const std::string& path, int directory) {
  FlushScreen();
  return ConsoleTerminal().RunChild(path, directory);
}

void SeedRandomFromClock() {
  auto now = std::chrono::system_clock::now().time_since_epoch().count();
  randomSource.seed(static_cast<std::mt19937::result_type>(now));
}

int RandomBelow(int n) {
  if (n <= 0) return 0;
  return std::uniform_int_distribution<int>(0, n - 1)(randomSource);
}
