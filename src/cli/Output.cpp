#include "cli/Output.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <iostream>

#include "core/FileCheck.h"
#include "core/GameRules.h"
#include "core/LockFile.h"
#include "core/TextFile.h"

namespace {

bool IsDrawFileName(const std::string& name, const char* prefix) {
  const size_t length = std::string_view(prefix).size();
  return name.size() > length && strncasecmp(name.c_str(), prefix, length) == 0 &&
         name.find_first_not_of("0123456789", length) == std::string::npos;
}

// Whether path names a file of the store in the data directory, the
// current one: any letter case, by the directory's identity, not its name.
bool IsStoreFile(const std::string& path) {
  const size_t slash = path.rfind('/');
  const std::string directory = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  struct stat there {
  }, store{};
  if (stat(directory.c_str(), &there) != 0 || stat(".", &store) != 0) return false;
  if (there.st_dev != store.st_dev || there.st_ino != store.st_ino) return false;
  bool ours = false;
  for (const char* file : {SettingsFile, kStoreLockFile, kProgramLockFile})
    ours = ours || strcasecmp(name.c_str(), file) == 0;
  for (const GameRules& rules : kGames) {
    ours = ours || strcasecmp(name.c_str(), rules.CounterFileName) == 0 ||
           strcasecmp(name.c_str(), rules.PublishedFileName) == 0 || IsDrawFileName(name, rules.DrawFilePrefix);
  }
  return ours;
}

// Writes to descriptor 1, keeping the first failure's errno; later writes
// are dropped, as the output is lost anyway.
class StandardOutputBuffer : public std::streambuf {
 public:
  StandardOutputBuffer() { setp(buffer_, buffer_ + sizeof buffer_); }
  int Error() const { return error_; }

 protected:
  int_type overflow(int_type ch) override {
    if (!Drain()) return traits_type::eof();
    if (!traits_type::eq_int_type(ch, traits_type::eof())) sputc(traits_type::to_char_type(ch));
    return traits_type::not_eof(ch);
  }
  int sync() override { return Drain() ? 0 : -1; }

 private:
  bool Drain() {
    const std::string_view pending(pbase(), static_cast<size_t>(pptr() - pbase()));
    if (error_ == 0 && !WriteAll(STDOUT_FILENO, pending)) error_ = errno != 0 ? errno : EIO;
    setp(buffer_, buffer_ + sizeof buffer_);
    return error_ == 0;
  }

  char buffer_[65536];
  int error_ = 0;
};

StandardOutputBuffer* standardOutput = nullptr;

}  // namespace

void TakeOverStandardOutput() {
  // Never destroyed: the library flushes std::cout after every static
  // object is gone, and the buffer must still be there for it.
  static auto* const buffer = new StandardOutputBuffer();
  standardOutput = buffer;
  std::cout.rdbuf(buffer);
}

std::optional<Fault> StandardOutputFault() {
  std::cout.flush();
  int error = standardOutput != nullptr ? standardOutput->Error() : 0;
  if (standardOutput == nullptr && (std::fflush(stdout) != 0 || std::ferror(stdout))) error = errno != 0 ? errno : EIO;
  if (error == 0 && std::cout.good()) return std::nullopt;
  return Fault(FaultKind::CannotWrite, "standard output", 0, "", error != 0 ? error : EIO);
}

std::optional<Fault> WriteOutput(const std::string& given, const std::string& path, std::string_view text) {
  if (given == "-") {
    std::cout << text;
    return StandardOutputFault();
  }
  if (IsStoreFile(path)) return Fault(FaultKind::Refused, given, 0, "one of the store's own files; choose another");
  struct stat info {};
  if (stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
    if (S_ISDIR(info.st_mode)) return Fault(FaultKind::CannotWrite, given, 0, "", EISDIR);
    const int fd = open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0) return Fault(FaultKind::CannotWrite, given, 0, "", errno);
    const bool written = WriteAll(fd, text);
    const int error = errno;
    if (close(fd) != 0 || !written) return Fault(FaultKind::CannotWrite, given, 0, "", written ? errno : error);
    return std::nullopt;
  }
  if (!WriteFileAtomically(path, text, 0644))
    return Fault(FaultKind::CannotWrite, given, 0, "", LastFileErrorNumber());
  return std::nullopt;
}
