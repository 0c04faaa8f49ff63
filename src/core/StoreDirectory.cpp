#include "core/StoreDirectory.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <strings.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/AsciiText.h"
#include "core/Layout.h"
#include "core/Translation.h"

namespace {

// Opened without waiting, so that a FIFO or a device in a file's place
// cannot hang the program, and anything but a regular file counts as a
// file that does not open. With a listing the type is known already;
// otherwise it is asked for, unless the caller reads many files in a scope
// and takes the read limit as its guard (kUnchecked).
constexpr unsigned char kUnchecked = 255;

int OpenDirectory(const std::string& path) {
  if (path.empty()) {
    errno = ENOENT;
    return -1;
  }
  const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0 || errno != EACCES) return fd;
  // A directory this user may search but not read still has its files;
  // one that may not be searched either is refused as entering it would be.
  const int searched = open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (searched < 0 || faccessat(searched, ".", F_OK, 0) == 0) return searched;
  const int error = errno;
  close(searched);
  errno = error;
  return -1;
}

std::string UserName(uid_t uid) {
  const passwd* user = getpwuid(uid);
  return user != nullptr ? std::string(user->pw_name) : std::to_string(uid);
}

}  // namespace

StoreDirectory::StoreDirectory(const std::string& path)
    : path_(path),
      fd_(OpenDirectory(path)),
      user_(geteuid()),
      access_(&SystemFiles()),
      listing_(fd_),
      reader_(&SystemFiles()) {
  struct stat info {};
  if (fd_ < 0 || fstat(fd_, &info) != 0) {
    openError_ = errno;
    owner_ = user_;
  } else {
    owner_ = info.st_uid;
  }
}

StoreDirectory::~StoreDirectory() {
  reader_.Close();
  if (fd_ >= 0) close(fd_);
}

void StoreDirectory::SetFileAccess(const FileAccess& access) {
  access_ = &access;
  reader_.SetAccess(&access);
}

int StoreDirectory::OpenAt(const std::string& name, int flags, mode_t mode) const {
  return access_->open(fd_, name.c_str(), flags, mode);
}

int StoreDirectory::RenameAt(const std::string& from, const std::string& to) const {
  return access_->rename(fd_, from.c_str(), to.c_str());
}

int StoreDirectory::UnlinkAt(const std::string& name) const { return access_->unlink(fd_, name.c_str()); }

bool StoreDirectory::StatAt(const std::string& name, struct stat& info) const {
  return fstatat(fd_, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
}

bool StoreDirectory::IsTrusted(const struct stat& info) const {
  const bool owner = info.st_uid == user_ || info.st_uid == 0 || info.st_uid == owner_;
  return S_ISREG(info.st_mode) && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0 && owner;
}

std::string StoreDirectory::DistrustReason(const struct stat& info) const {
  if (IsTrusted(info)) return "";
  if (!S_ISREG(info.st_mode)) return _("is not a regular file");
  if (info.st_uid != user_ && info.st_uid != 0 && info.st_uid != owner_) {
    return Fmt(_("belongs to user {}"), UserName(info.st_uid));
  }
  return (info.st_mode & S_IWOTH) != 0 ? _("may be written by every user") : _("may be written by its group");
}

std::string StoreDirectory::DistrustReason(const std::string& name) const {
  struct stat info {};
  return StatAt(name, info) ? DistrustReason(info) : "";
}

// Records errno for LastFileError; returns false for the caller to pass on.
bool StoreDirectory::Failed() {
  lastError_ = errno;
  return false;
}

std::string StoreDirectory::LastFileError() const { return std::strerror(lastError_); }

bool StoreDirectory::Exists(const std::string& name) const { return faccessat(fd_, name.c_str(), F_OK, 0) == 0; }

std::string StoreDirectory::SearchDirectory(std::string_view name) const {
  std::string found;
  const int fd = openat(fd_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  DIR* dir = fd >= 0 ? fdopendir(fd) : nullptr;
  if (dir == nullptr) {
    if (fd >= 0) close(fd);
    return found;
  }
  const std::string wanted(name);
  while (const dirent* entry = readdir(dir)) {
    if (strcasecmp(entry->d_name, wanted.c_str()) == 0) {
      found = entry->d_name;
      break;
    }
  }
  closedir(dir);
  return found;
}

int StoreDirectory::OpenRegular(const std::string& name, unsigned char knownType) {
  if (knownType != DT_REG && knownType != DT_UNKNOWN && knownType != DT_LNK && knownType != kUnchecked) return -1;
  const int fd = OpenAt(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0 || knownType == DT_REG || knownType == kUnchecked) return fd;
  struct stat info {};
  if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) return fd;
  close(fd);
  errno = EISDIR;
  return -1;
}

// The exact name first, then in capitals; in a scope whose names are read,
// the listing first.
int StoreDirectory::OpenExisting(std::string_view name, bool checkType) {
  const std::string exact(name);
  ListedFile listed;
  if (listing_.IsListed()) {
    // A name written since the listing was read is tried as it stands.
    return listing_.Find(exact, listed) ? OpenRegular(*listed.name, listed.type) : OpenRegular(exact, DT_UNKNOWN);
  }
  const bool bulk = listing_.InScope() && !checkType;
  const unsigned char type = bulk ? kUnchecked : static_cast<unsigned char>(DT_UNKNOWN);
  int fd = OpenRegular(exact, type);
  if (fd >= 0 || errno != ENOENT) return fd;
  if (const std::string upper = UpperCaseName(name); upper != exact) {
    fd = OpenRegular(upper, type);
    if (fd >= 0 || errno != ENOENT) return fd;
  }
  if (listing_.InScope()) {
    listing_.Read();
    return listing_.Find(exact, listed) ? OpenRegular(*listed.name, listed.type) : -1;
  }
  const std::string other = SearchDirectory(name);
  return other.empty() ? -1 : OpenRegular(other, DT_UNKNOWN);
}

bool StoreDirectory::IsRegularOrAbsent(const std::string& name) {
  struct stat info {};
  if (!StatAt(name, info)) return errno == ENOENT;
  if (S_ISREG(info.st_mode)) return true;
  errno = S_ISDIR(info.st_mode) ? EISDIR : ENXIO;
  return false;
}

bool StoreDirectory::OpenForReading(std::string_view name) {
  reader_.Close();
  return reader_.Open(OpenExisting(name, false));
}

bool StoreDirectory::CanOpenForReading(std::string_view name) {
  ListedFile listed;
  // A listed regular file costs one call; anything else is opened and looked at.
  if (listing_.IsListed() && listing_.Find(std::string(name), listed) && listed.type == DT_REG) {
    return faccessat(fd_, listed.name->c_str(), R_OK, AT_EACCESS) == 0;
  }
  const int fd = OpenExisting(name, true);
  if (fd < 0) return false;
  close(fd);
  return true;
}

// A file of this store that no one else could have written: true, else
// false with the reason. Closes fd when it is not believed.
bool StoreDirectory::Believed(int fd, std::string* distrust) const {
  struct stat info {};
  if (fstat(fd, &info) == 0 && IsTrusted(info)) return true;
  // Anything but a regular file is one that does not open, as ever.
  if (distrust != nullptr && S_ISREG(info.st_mode)) *distrust = DistrustReason(info);
  close(fd);
  return false;
}

bool StoreDirectory::OpenBelievedForReading(std::string_view name, std::string* distrust) {
  reader_.Close();
  const int fd = OpenExisting(name, false);
  return reader_.Open(fd >= 0 && Believed(fd, distrust) ? fd : -1);
}

bool StoreDirectory::CanOpenBelieved(std::string_view name, std::string* distrust) {
  ListedFile listed;
  // One fstatat tells both: whose it is, and for its owner or root, that
  // it reads. Anyone else's readable file is asked about once more.
  if (listing_.IsListed() && listing_.Find(std::string(name), listed) && listed.type == DT_REG) {
    struct stat info {};
    if (!StatAt(*listed.name, info) || !S_ISREG(info.st_mode)) return false;
    if (!IsTrusted(info)) {
      if (distrust != nullptr) *distrust = DistrustReason(info);
      return false;
    }
    if (user_ == 0) return true;
    if (info.st_uid == user_) return (info.st_mode & S_IRUSR) != 0;
    return faccessat(fd_, listed.name->c_str(), R_OK, AT_EACCESS) == 0;
  }
  const int fd = OpenExisting(name, true);
  if (fd < 0 || !Believed(fd, distrust)) return false;
  close(fd);
  return true;
}

std::string StoreDirectory::ExistingFileName(std::string_view name) {
  const std::string exact(name);
  ListedFile listed;
  if (listing_.IsListed()) {
    if (listing_.Find(exact, listed)) return *listed.name;
    return Exists(exact) ? exact : "";
  }
  if (Exists(exact)) return exact;
  if (const std::string upper = UpperCaseName(name); upper != exact && Exists(upper)) return upper;
  if (listing_.InScope()) {
    listing_.Read();
    return listing_.Find(exact, listed) ? *listed.name : "";
  }
  return SearchDirectory(name);
}

std::vector<std::string> StoreDirectory::DirectoryNames() {
  if (listing_.InScope()) {
    listing_.Read();
    return listing_.Names();
  }
  std::vector<std::string> names;
  const int fd = openat(fd_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  DIR* dir = fd >= 0 ? fdopendir(fd) : nullptr;
  if (dir == nullptr) {
    if (fd >= 0) close(fd);
    return names;
  }
  while (const dirent* entry = readdir(dir)) {
    if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
      names.emplace_back(entry->d_name);
  }
  closedir(dir);
  return names;
}

std::string StoreDirectory::FileNameForWriting(std::string_view name) {
  const std::string existing = ExistingFileName(name);
  return existing.empty() ? NewFileName(name) : existing;
}

std::string StoreDirectory::NewFileName(std::string_view name) {
  if (!inCapitals_) {
    inCapitals_ = false;
    for (const char* known : {SettingsFile, Game645.CounterFileName, Game739.CounterFileName}) {
      const std::string existing = ExistingFileName(known);
      if (existing.empty()) continue;
      inCapitals_ = existing == UpperCaseName(existing) && existing != LowerCaseName(existing);
      break;
    }
  }
  return *inCapitals_ ? UpperCaseName(name) : LowerCaseName(name);
}

bool StoreDirectory::ReplaceFile(std::string_view name, std::string_view content, unsigned mode) {
  const std::string target = FileNameForWriting(name);
  return (IsRegularOrAbsent(target) || Failed()) && WriteAtomically(target, content, mode);
}

bool StoreDirectory::WriteAtomically(const std::string& name, std::string_view content, unsigned mode) {
  const std::string temporary = TemporaryName(name);
  UnlinkAt(temporary);  // a leftover of an interrupted save
  const int fd = OpenAt(temporary, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
  if (fd < 0) return Failed();
  bool written = (WriteAll(*access_, fd, content) && access_->fsync(fd) == 0) || Failed();
  written = (close(fd) == 0 || Failed()) && written;
  if (!written || RenameAt(temporary, name) != 0) {
    if (written) Failed();
    UnlinkAt(temporary);
    return false;
  }
  // The new name is on the disk once the directory is flushed; a
  // directory opened only to be searched is flushed through one opened
  // for reading.
  if (access_->fsync(fd_) != 0 && errno == EBADF) {
    const int readable = OpenAt(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (readable >= 0) {
      access_->fsync(readable);
      close(readable);
    }
  }
  listing_.NoteCreated(name);
  return true;
}

bool StoreDirectory::EraseFile(std::string_view name) {
  const std::string existing = ExistingFileName(name);
  if (existing.empty() || UnlinkAt(existing) != 0) return false;
  listing_.NoteRemoved(existing);
  return true;
}

bool StoreDirectory::WriteFileUnsynced(std::string_view name, std::string_view content) {
  // A listing is kept true to what this process writes, so a name it does
  // not hold is new: no call to ask. One made by another is found by the
  // exclusive create.
  ListedFile listed;
  const std::string target = !listing_.IsListed()                       ? FileNameForWriting(name)
                             : listing_.Find(std::string(name), listed) ? *listed.name
                                                                        : NewFileName(name);
  // Created exclusively, never through a link: the usual case costs an
  // open, a write and a close.
  int fd = OpenAt(target, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd >= 0) {
    bool written = WriteAll(*access_, fd, content) || Failed();
    written = (close(fd) == 0 || Failed()) && written;
    // The file is ours alone: a torn one goes again.
    if (!written) {
      UnlinkAt(target);
      return false;
    }
    listing_.NoteCreated(target);
    return true;
  }
  if (errno != EEXIST) return Failed();
  // A leftover regular file in the name's place is replaced by a rename,
  // anything else refused.
  if (!IsRegularOrAbsent(target)) return Failed();
  const std::string temporary = TemporaryName(target);
  UnlinkAt(temporary);
  fd = OpenAt(temporary, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return Failed();
  bool written = WriteAll(*access_, fd, content) || Failed();
  written = (close(fd) == 0 || Failed()) && written;
  if (!written || RenameAt(temporary, target) != 0) {
    if (written) Failed();
    UnlinkAt(temporary);
    return false;
  }
  listing_.NoteCreated(target);
  return true;
}

bool StoreDirectory::SyncFileSystem() {
  if (fd_ < 0) {
    errno = openError_;
    return Failed();
  }
  if (access_->syncfs(fd_) == 0) return true;
  if (errno != EBADF) return Failed();
  // A directory opened only to be searched: through one opened for reading.
  const int readable = OpenAt(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (readable < 0) return Failed();
  const bool synced = access_->syncfs(readable) == 0 || Failed();
  close(readable);
  return synced;
}

int WriteFileAtomically(const std::string& path, std::string_view content, unsigned mode) {
  const size_t slash = path.rfind('/');
  StoreDirectory directory(slash == std::string::npos ? "." : path.substr(0, slash + 1));
  if (directory.OpenError() != 0) return directory.OpenError();
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  return directory.WriteAtomically(base, content, mode) ? 0 : directory.LastFileErrorNumber();
}
