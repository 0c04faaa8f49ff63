#pragma once
// A derived copy of a game's stored draws in one file beside the draw files
// ("tizo.645.idx"), so that the command line reads one file where the store
// keeps one per draw. It holds the count, every draw's numbers and each
// draw file's identity: device, inode, size, change and modification time
// in nanoseconds (a change time cannot be set back by a user).
//
// A reader trusts it only after proving it current: the counter reads the
// same count and every draw file, looked up by name and not opened, has the
// identity recorded. A file that changed within the file system's clock
// tick of the recording, or within the kernel's write-back interval before
// a reading (a write through a shared mapping may leave no new time until
// its page is written back), cannot be proved by its times, so it is read
// and compared. Anything else (no index, a damaged one, one of another
// format, one another user could have written, any file that differs) and
// the draws are read from their files as ever; the index is then written
// anew when its write lock can be had at once (IndexWriteLock): a reader
// keeps its read lock all the while.
//
// Written under the write lock, inside the transaction of every change and
// before the counter: an unnamed file filled, given a temporary name
// exclusively and renamed over the old one (never through a link, never
// over anything but a regular file). A failed write leaves no index rather
// than a wrong one: the files answer, only slower.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/Draw.h"
#include "core/GameRules.h"
#include "core/Layout.h"

class StoreDirectory;

// Reads draw file n as the store does.
using DrawFileReader = std::function<DrawReading(int n)>;

// The file system's time before the draw files are read, and the unnamed
// file the index is written to: every file changed since cannot be proved
// by its times.
class DrawIndexSeal {
 public:
  explicit DrawIndexSeal(StoreDirectory& directory);
  ~DrawIndexSeal();
  DrawIndexSeal(const DrawIndexSeal&) = delete;
  DrawIndexSeal& operator=(const DrawIndexSeal&) = delete;
  bool Taken() const { return fd_ >= 0; }
  int Fd() const { return fd_; }
  int64_t Time() const { return time_; }

 private:
  int fd_ = -1;
  int64_t time_ = 0;
};

// Draws 1 to count when the index proves them current, the few draw files
// whose identity differs from the recorded one read anew (and their
// entries written back); false when it does not (draws is then empty).
bool ReadIndexedDraws(StoreDirectory& directory, const GameRules& rules, int16_t count, const DrawFileReader& readDraw,
                      std::vector<Draw>& draws);

// After draws 1 to N (none, for an empty store) were read from their
// files, all sound: the index of them, written when its write lock can be
// had at once (silently skipped when not). The seal was taken
// before the first read.
void SaveDrawIndex(StoreDirectory& directory, const GameRules& rules, const DrawIndexSeal& seal,
                   std::span<const Draw> draws);

// A writer's changes, under the write lock and before the counter: the
// draws added after the count stored, or the store cut to its first kept
// draws (0: no index). Without an index to carry on, none is left: the
// full-screen program, which reads no index, never starts one.
void ExtendDrawIndex(StoreDirectory& directory, const GameRules& rules, int16_t count, std::span<const Draw> added,
                     const DrawFileReader& readDraw);
void CutDrawIndex(StoreDirectory& directory, const GameRules& rules, int16_t kept);
void DropDrawIndex(StoreDirectory& directory, const GameRules& rules);
// The draws 1 to count that have a file named exactly as written, from one
// read of the directory's names (a name there before the read began and
// left alone is always listed): what proves that a store named in another
// letter case has no twin beside its files. nullopt when the names cannot
// be read.
std::optional<std::vector<uint8_t>> DrawsNamedAsWritten(int directory, const GameRules& rules, size_t count);

// For a check to compare with the files: each draw the index records
// whose file has the identity recorded (nullopt where it has not, and no
// reader believes the entry); nullopt when there is no whole index to
// believe. Where such a draw differs from its file, the file was changed
// without a new time.
std::optional<std::vector<std::optional<Draw>>> DrawsOfUnchangedFiles(StoreDirectory& directory,
                                                                      const GameRules& rules);
