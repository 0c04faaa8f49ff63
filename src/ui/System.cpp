#include "ui/System.h"

#include <sys/statvfs.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <random>

#include "ui/Console.h"

namespace {
std::mt19937 randomSource;
}

std::string CurrentDirectory() {
  std::string path(4096, '\0');
  if (getcwd(path.data(), path.size()) == nullptr) return "?";
  path.resize(path.find('\0'));
  return path;
}

int64_t FreeBytes() {
  struct statvfs fs {};
  if (statvfs(".", &fs) != 0) return -1;
  return static_cast<int64_t>(fs.f_bavail) * static_cast<int64_t>(fs.f_frsize);
}

int64_t TotalBytes() {
  struct statvfs fs {};
  if (statvfs(".", &fs) != 0) return -1;
  return static_cast<int64_t>(fs.f_blocks) * static_cast<int64_t>(fs.f_frsize);
}

SystemVersionNumber SystemVersion() {
  struct utsname names {};
  SystemVersionNumber version{0, 0};
  if (uname(&names) == 0) std::sscanf(names.release, "%d.%d", &version.major, &version.minor);
  return version;
}

int ProcessorClass() { return 2; }

int RunProgram(const std::string& path) {
  FlushScreen();
  return ConsoleTerminal().RunChild(path);
}

void SeedRandomFromClock() {
  auto now = std::chrono::system_clock::now().time_since_epoch().count();
  randomSource.seed(static_cast<std::mt19937::result_type>(now));
}

int RandomBelow(int n) {
  if (n <= 0) return 0;
  return std::uniform_int_distribution<int>(0, n - 1)(randomSource);
}
