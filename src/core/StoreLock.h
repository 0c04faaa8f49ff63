#pragma once
// The write lock of a data directory. Every write of the store (a new
// draw, a deletion, an import, a removal) holds it while it reads the
// counter again and writes, so two writers never clobber each other.
// Readers take no lock: draw files are written before the counter that
// names them, so what a reader sees is always consistent.

class StoreWriteLock {
 public:
  // Waits until the lock of the current directory is free, or until a
  // break is requested.
  StoreWriteLock();
  ~StoreWriteLock();
  StoreWriteLock(const StoreWriteLock&) = delete;
  StoreWriteLock& operator=(const StoreWriteLock&) = delete;

  // Nothing may be written without it.
  bool Held() const { return held_; }
  // Why it is not held, when not for a break.
  int ErrorNumber() const { return error_; }

 private:
  int fd_;
  bool held_ = false;
  int error_ = 0;
};
