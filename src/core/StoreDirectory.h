#pragma once
// The directory a store is bound to, opened once as a descriptor: every
// file of the store is reached relative to it, so two stores in one
// process never meet and nothing depends on the working directory. It
// owns what a store's reads and writes share: the one read handle (each
// step opens one file, reads it and closes it, so no two files are open at
// once), the listing of its names, the calls to the system (a test's in
// their place) and the reason for the last failed write.
//
// Names are matched without regard to letter case: the exact name first,
// then in capitals, and only when both are missing a search of the
// directory (or its listing, while a listing scope is open).

#include <sys/stat.h>
#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/DirectoryListing.h"
#include "core/FileAccess.h"
#include "core/TextFile.h"

class LockFile;

class StoreDirectory {
 public:
  // Opens the directory; where it cannot be opened (or the path is "", no
  // directory at all), OpenError says why and every file reads as missing.
  explicit StoreDirectory(const std::string& path);
  ~StoreDirectory();
  StoreDirectory(const StoreDirectory&) = delete;
  StoreDirectory& operator=(const StoreDirectory&) = delete;

  int OpenError() const { return openError_; }
  int Descriptor() const { return fd_; }
  // As it was given, for messages.
  const std::string& Path() const { return path_; }
  uid_t Owner() const { return owner_; }

  // A test's calls in place of the system's, for the store's whole life.
  void SetFileAccess(const FileAccess& access);
  const FileAccess& Files() const { return *access_; }
  DirectoryListing& Listing() { return listing_; }
  // The innermost lock of the store that this process holds here.
  LockFile* HeldStoreLock() const { return storeLock_; }
  // A new lock: what the store's names were read to be is asked again.
  void SetHeldStoreLock(LockFile* lock) {
    if (lock != storeLock_) inCapitals_.reset();
    storeLock_ = lock;
  }

  // The calls of the seam, relative to the directory.
  int OpenAt(const std::string& name, int flags, mode_t mode = 0) const;
  int RenameAt(const std::string& from, const std::string& to) const;
  int UnlinkAt(const std::string& name) const;
  // fstatat without following a link; true when the file is there.
  bool StatAt(const std::string& name, struct stat& info) const;

  // Whether a file here may be believed: a regular file that belongs to
  // this user, to the directory's owner or to root, and that no group or
  // other user may write.
  bool IsTrusted(const struct stat& info) const;
  // Why it is not believed, in the command line's words ("belongs to user
  // 1001"); "" when it is believed, missing or unreadable.
  std::string DistrustReason(const std::string& name) const;
  std::string DistrustReason(const struct stat& info) const;

  bool OpenForReading(std::string_view name);
  bool AtEndOfFile() { return reader_.AtEnd(); }
  std::string ReadLine() { return reader_.ReadLine(); }
  std::string ReadWord() { return reader_.ReadWord(); }
  void SkipToNextLine() { reader_.SkipToNextLine(); }
  void CloseFile() { reader_.Close(); }
  // Whether the file exists as a regular file and opens for reading.
  bool CanOpenForReading(std::string_view name);
  // The same for a file whose content is a fact of the store (a counter, a
  // draw file): one another user could have written does not open, and
  // `distrust`, when given, says why. A listed regular file of the user's
  // own costs one call, as CanOpenForReading does.
  bool OpenBelievedForReading(std::string_view name, std::string* distrust = nullptr);
  bool CanOpenBelieved(std::string_view name, std::string* distrust = nullptr);

  // The name under which the file exists (in any letter case), or "" if none.
  std::string ExistingFileName(std::string_view name);
  // Every name in the directory, as it stands on disk.
  std::vector<std::string> DirectoryNames();
  // The name to write: the existing one in whatever case, else NewFileName.
  std::string FileNameForWriting(std::string_view name);
  // A file that is not there yet is named in the store's own letter case:
  // in capitals where its settings file or first counter found is (a store
  // copied from DOS), else in lower case, so that writing to a store never
  // leaves it named in two ways.
  std::string NewFileName(std::string_view name);

  // Replaces (or creates) the file so that a stop at any moment leaves
  // either the old or the new content: a temporary file beside it is
  // written, flushed to disk and renamed over the name. Only a regular
  // file is replaced: a link, a directory or a device in its place is
  // refused (errno EISDIR for a directory, ENXIO for anything else).
  bool ReplaceFile(std::string_view name, std::string_view content, unsigned mode = 0644);
  // The same under the name exactly as written, whatever stands there.
  bool WriteAtomically(const std::string& name, std::string_view content, unsigned mode);
  bool EraseFile(std::string_view name);
  // Writes the file in place with no flush: for files that nothing reads
  // until a later, flushed step names them.
  bool WriteFileUnsynced(std::string_view name, std::string_view content);
  // Flushes everything written to the directory's file system.
  bool SyncFileSystem();
  // The system's reason for the last failed write, in words, and its number.
  std::string LastFileError() const;
  int LastFileErrorNumber() const { return lastError_; }

 private:
  bool Failed();
  bool Believed(int fd, std::string* distrust) const;
  int OpenRegular(const std::string& name, unsigned char knownType);
  int OpenExisting(std::string_view name, bool checkType);
  std::string SearchDirectory(std::string_view name) const;
  bool IsRegularOrAbsent(const std::string& name);
  bool Exists(const std::string& name) const;

  std::string path_;
  int fd_ = -1;
  int openError_ = 0;
  uid_t owner_ = 0;
  uid_t user_;  // asked once: the proof of the index asks per draw file
  const FileAccess* access_;
  DirectoryListing listing_;
  TextReader reader_;
  LockFile* storeLock_ = nullptr;
  std::optional<bool> inCapitals_;  // asked at the first new name under a lock
  int lastError_ = 0;
};

// Replaces the file at a path anywhere, taken as it is written, as
// ReplaceFile does; the system's error number when it fails, else 0.
int WriteFileAtomically(const std::string& path, std::string_view content, unsigned mode);
