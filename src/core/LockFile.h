#pragma once
// The locks of a data directory, as files inside it that only the store's
// owner can take: `flock` on a file created mode 0600, refused when it
// belongs to another user or is not a regular file. A user who may only
// read the directory cannot take them, so cannot block anyone, and they
// hold in every namespace. They go with the process, however it ends.
//
//   tizo.lck  the store: shared for a reader, exclusive for a writer;
//   tizo.run  one full-screen program per data directory.

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/Fault.h"

constexpr char kStoreLockFile[] = "tizo.lck";
constexpr char kProgramLockFile[] = "tizo.run";

enum class LockMode { Shared, Exclusive };

class LockFile;
// Called every few milliseconds while another process holds the lock, with
// the milliseconds waited so far; false gives the wait up.
using LockWaiter = std::function<bool(int64_t waited, const LockFile& lock)>;

// The process that holds a lock, as the kernel lists it.
struct LockHolder {
  pid_t pid = 0;
  uid_t uid = 0;
};

class LockFile {
 public:
  // Waits while another process holds it, until the waiter gives up or a
  // break is requested; without a waiter it waits as long as it takes.
  LockFile(const char* name, LockMode mode, const LockWaiter& waiter = {});
  ~LockFile();
  LockFile(const LockFile&) = delete;
  LockFile& operator=(const LockFile&) = delete;

  bool Held() const { return held_; }
  // Another process held it when the wait ended.
  bool Busy() const { return busy_; }
  // Why it is not held: Interrupted for a break or a wait given up,
  // CannotLock with the system's reason otherwise.
  std::optional<Fault> Problem() const { return problem_; }
  // Who holds it now, when the kernel says.
  std::optional<LockHolder> Holder() const;

 private:
  friend bool StoreWritableWithoutWaiting(std::unique_ptr<LockFile>& taken);

  int fd_ = -1;
  LockMode mode_;
  LockFile* outer_ = nullptr;  // the store lock this process held before this one
  bool held_ = false;
  bool busy_ = false;
  std::optional<Fault> problem_;
};

// Whether this process may write the store now without waiting for
// another: it holds the write lock; or it holds the read lock and could
// make it the write lock (when another reader holds it too, the read lock
// is given up); or it holds none and could take the write lock, which
// `taken` then keeps. For work that may be skipped, such as a derived file.
bool StoreWritableWithoutWaiting(std::unique_ptr<LockFile>& taken);

// Claims the current directory for the full-screen program until the
// process ends; false when another program holds it. A directory where
// the claim cannot be made at all (read-only) is not refused: the start-up
// check reports what is wrong with it.
bool ClaimDataDirectory();
