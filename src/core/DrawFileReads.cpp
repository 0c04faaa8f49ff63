#include "core/DrawFileReads.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>

#include "core/AsciiText.h"
#include "core/Layout.h"
#include "core/ParallelFiles.h"
#include "core/StoreDirectory.h"
#include "core/TextFile.h"

namespace {

// The file opened as the store opens it with no listing read: the name as
// written, else in capitals; -1 where that finds no regular file of this
// store's to believe.
int OpenBelieved(const StoreDirectory& directory, int fd, const std::string& name) {
  const FileAccess& files = directory.Files();
  int file = files.open(fd, name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC, 0);
  if (file < 0 && errno == ENOENT) {
    const std::string upper = UpperCaseName(name);
    if (upper != name) file = files.open(fd, upper.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC, 0);
  }
  struct stat info {};
  if (file >= 0 && (fstat(file, &info) != 0 || !directory.IsTrusted(info))) {
    close(file);
    return -1;
  }
  return file;
}

}  // namespace

int16_t DrawNumberOf(const GameRules& rules, size_t position, const std::string& word) {
  int32_t value = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  const bool count = !word.empty() && error == std::errc() && end == word.data() + word.size() && value >= 0 &&
                     value <= INT16_MAX;
  return count ? static_cast<int16_t>(value) : UnreadNumber(rules, position);
}

std::vector<std::optional<DrawReading>> ReadDrawFilesInParallel(StoreDirectory& directory, const GameRules& rules,
                                                                int count) {
  // A test's calls count their order, and a read listing has names of its
  // own to open: both are the store's own read.
  const auto files = static_cast<size_t>(std::max(0, count));
  if (FileThreads(files) < 2 || &directory.Files() != &SystemFiles() || directory.Listing().IsListed()) return {};
  std::vector<std::optional<DrawReading>> readings(files);
  ForFilesInParallel(files, directory.Descriptor(), [&](size_t k, int fd) {
    TextReader reader(&directory.Files());
    if (reader.Open(OpenBelieved(directory, fd, DrawFileName(rules, static_cast<int>(k) + 1))))
      readings[k] = ReadDrawNumbers(rules, reader);
    return true;
  });
  return readings;
}
