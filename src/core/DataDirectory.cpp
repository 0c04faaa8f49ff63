#include "core/DataDirectory.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "core/FileCheck.h"
#include "core/GameRules.h"
#include "core/Layout.h"
#include "core/LockFile.h"
#include "core/SettingsFile.h"
#include "core/Translation.h"

namespace {

std::string HomeDirectory() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && *home != '\0') return home;
  const passwd* entry = getpwuid(getuid());
  return entry != nullptr && entry->pw_dir != nullptr ? entry->pw_dir : "";
}

// A relative XDG_DATA_HOME is to be ignored, as the base-directory rules say.
std::string DefaultDataDirectory() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg != nullptr && xdg[0] == '/') return std::string(xdg) + "/tizo";
  const std::string home = HomeDirectory();
  return home.empty() ? "" : home + "/.local/share/tizo";
}

// mkdir -p, the new levels private to the user.
bool MakeDirectories(const std::string& path) {
  for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    const std::string prefix = path.substr(0, slash);
    if (mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) return true;
  }
}

// Facts the user keeps (draw files without their counter are still
// somebody's draws); a lock or an index left by an earlier run is none.
// A directory that cannot be read may hold them.
bool HoldsFacts(const StoreDirectory& directory) {
  const int fd = openat(directory.Descriptor(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  DIR* dir = fd >= 0 ? fdopendir(fd) : nullptr;
  if (dir == nullptr) {
    if (fd >= 0) close(fd);
    return true;
  }
  bool found = false;
  while (const dirent* entry = readdir(dir)) {
    const auto file = StoreFileOf(entry->d_name);
    found = file && LayoutRow(file->kind).holdsFacts;
    if (found) break;
  }
  closedir(dir);
  return found;
}

// A counter laid down beside existing draws would let the next draw
// overwrite draw 1, so this only ever runs where none of the files is.
bool LayDownFreshInstallation(StoreDirectory& directory) {
  for (const GameRules& rules : ScreenGames()) {
    if (!directory.ReplaceFile(rules.CounterFileName, "0\r\n")) return false;
  }
  return WriteSettingsFile(directory, {"", "off", ""});
}

DataDirectoryChoice Refusal(const std::string& path, const std::string& error) { return {path, error, std::nullopt}; }

DataDirectoryChoice Enter(const std::string& path) {
  Store store(path);
  if (const int error = store.Directory().OpenError(); error != 0)
    return Refusal(path, path + ": " + std::strerror(error));
  return {path, "", std::move(store)};
}

}  // namespace

bool HoldsTizoFiles(StoreDirectory& directory) {
  for (const StoreFileRow& row : StoreLayout()) {
    if (!row.marksStore) continue;
    if (!row.perGame && !directory.ExistingFileName(row.name(nullptr)).empty()) return true;
    // Another game's counter alone makes no store: which directory the
    // full-screen program takes stays its own two games' affair.
    for (const GameRules& rules : ScreenGames()) {
      if (row.perGame && !directory.ExistingFileName(row.name(&rules)).empty()) return true;
    }
  }
  return false;
}

DataDirectoryChoice InitDataDirectory(const std::string& given) {
  const std::string path = given.empty() ? DefaultDataDirectory() : given;
  if (path.empty())
    return Refusal(path, _("no home directory for the data (set HOME or XDG_DATA_HOME, or give --data)"));
  if (!MakeDirectories(path)) return Refusal(path, path + ": " + std::strerror(errno));
  DataDirectoryChoice choice = Enter(path);
  if (!choice.error.empty()) return choice;
  StoreDirectory& directory = choice.store->Directory();
  auto refusal = [&] {
    return path + ": " + _("already holds a Tizo store or draw files; init lays one only where none is");
  };
  if (HoldsFacts(directory)) return Refusal(path, refusal());
  const LockFile lock(directory, kStoreLockFile, LockMode::Exclusive);
  if (!lock.Held())
    return Refusal(path, path + ": " + std::strerror(lock.Problem() ? lock.Problem()->errorNumber : EIO));
  if (HoldsFacts(directory)) return Refusal(path, refusal());
  if (!LayDownFreshInstallation(directory)) choice.error = path + ": " + directory.LastFileError();
  return choice;
}

std::string ExistingDataDirectory(const std::string& given) {
  struct stat info {};
  if (!given.empty()) return given;
  if (Store here("."); HoldsTizoFiles(here.Directory())) return ".";
  const std::string path = DefaultDataDirectory();
  return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) ? path : "";
}

DataDirectoryChoice OpenDataDirectory(const std::string& given) {
  if (!given.empty()) {
    struct stat info {};
    if (stat(given.c_str(), &info) != 0) {
      const std::string why = errno == ENOENT
                                  ? _("no such directory for --data (init lays a fresh store into a new one)")
                                  : std::strerror(errno);
      return Refusal(given, given + ": " + why);
    }
    if (!S_ISDIR(info.st_mode)) return Refusal(given, given + ": " + _("not a directory"));
    return Enter(given);
  }
  if (Store here("."); HoldsTizoFiles(here.Directory())) return {".", "", std::move(here)};
  const std::string path = DefaultDataDirectory();
  if (path.empty())
    return Refusal(path, _("no home directory for the data (set HOME or XDG_DATA_HOME, or give --data)"));
  if (!MakeDirectories(path)) return Refusal(path, path + ": " + std::strerror(errno));
  DataDirectoryChoice choice = Enter(path);
  if (!choice.error.empty()) return choice;
  StoreDirectory& directory = choice.store->Directory();
  // Under the store's lock, so that two first runs lay down one store.
  const LockFile lock(directory, kStoreLockFile, LockMode::Exclusive);
  if (!HoldsFacts(directory) && !LayDownFreshInstallation(directory)) {
    choice.error = path + ": " + directory.LastFileError();
  }
  return choice;
}
