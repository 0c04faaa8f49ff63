#pragma once
// The draws of every game in a data directory: the one path by which the
// screens and the command line read and change them. A store is bound to
// its directory (StoreDirectory) and reaches every file through it.
//
// A counter file holds the number of stored draws in decimal, with or
// without a line end. Draw n lives in the file named by the game's prefix
// and n ("6col.12"): one number per line, ascending, each line ending 13 10.
// Every change holds the write lock, reads the counter again under it and
// refuses while the game's side file is damaged (see SideFileFault), and
// keeps the store valid at every moment: draw files are complete before a
// counter names them, and a counter is lowered before the files it no
// longer names are removed.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/BreakRequest.h"
#include "core/DirectoryListing.h"
#include "core/Draw.h"
#include "core/Fault.h"
#include "core/GameRules.h"
#include "core/Layout.h"
#include "core/LockFile.h"
#include "core/Published.h"
#include "core/StoreDirectory.h"

enum class CounterStatus {
  Valid,    // a decimal integer from 0 to 32767, or an empty file
  Missing,  // the file does not open
  Invalid,  // anything else: the count is not to be trusted
  // Empty, blanks or NULs while draw file 1 exists: the program never
  // writes such a counter, and read as 0 it would let draw 1 be overwritten.
  BlankBesideDraws,
};

struct CounterReading {
  CounterStatus status;
  int16_t count;  // 0 unless the status is Valid
  // Why a counter that opens is not believed (Missing: another user could
  // have written it); "" otherwise.
  std::string distrust = {};
};

// What a user is told of a counter or draw file that is not believed.
std::string DistrustAdvice(const std::string& reason);

// The fault of a counter that is not Valid; nullopt when it is.
std::optional<Fault> CounterFault(const GameRules& rules, const CounterReading& reading);

// One draw as a change writes it: its number in the store, its numbers
// and what was published of it.
struct DrawRecord {
  int number;
  Draw draw;
  Published facts;
};

// The stored draws 1 to count, or the first fault: the counter's, or the
// first draw file that is missing or unsound.
struct StoredDraws {
  std::vector<Draw> draws;
  std::vector<Published> published;  // one per draw, or none where no side file was read (see FactsOf)
  CounterReading counter{CounterStatus::Valid, 0};
  std::optional<Fault> fault;
  // From ReadAllPublished: the side file is damaged, its facts read in part.
  std::optional<Fault> sideFault;
  // Draws 1 to N with their facts (none known where no side file was read).
  std::vector<DrawRecord> Records() const;
};

// What a removal took back.
struct RemovedDraws {
  int16_t countBefore = 0;
  int16_t countAfter = 0;
  std::vector<DrawReading> draws;    // lowest first
  std::vector<Published> published;  // one per draw
};

// What a killed or failed change may leave: draw files above a game's
// counter (which no reader looks at, but which fill the disk) and
// temporary files of an interrupted replacement.
struct Leftovers {
  std::vector<std::string> drawFiles;  // per game, in the table's order, then by number
  std::vector<std::string> temporary;
};

// What the repair of a blank counter found and did.
struct CounterRepair {
  int16_t soundRun = 0;  // draw files 1 to soundRun are sound
  // The first draw file after the run, when it exists and is damaged, and why.
  std::string damaged;
  std::string damagedFault;
  std::vector<std::string> soundAfter;                         // sound draw files after the run: the repair stops
  std::vector<std::string> unsoundAfter;                       // damaged ones, kept aside by the repair
  int setTo = -1;                                              // the counter as set; -1 when it was left alone
  std::vector<std::pair<std::string, std::string>> keptAside;  // damaged file, its new name
};

using ProgressFunction = std::function<void(size_t written)>;

class StoreWriter;

class Store {
 public:
  // Bound to the directory at path (the current one by default), opened
  // now; copies share it.
  Store() : Store(".") {}
  explicit Store(const std::string& path) : directory_(std::make_shared<StoreDirectory>(path)) {}

  StoreDirectory& Directory() const { return *directory_; }
  // As given, for messages.
  const std::string& Path() const { return directory_->Path(); }
  // The directory's names read once for the scope's life (see DirectoryListing).
  DirectoryListingScope ListingScope(ListingRead when = ListingRead::OnFirstMiss) const {
    return DirectoryListingScope(directory_->Listing(), when);
  }

  // The waiter is asked while another process holds the lock a read or a
  // change needs (see LockWaiter).
  void SetLockWaiter(LockWaiter waiter) { waiter_ = std::move(waiter); }

  // A reader that holds the shared lock, so that no writer changes the
  // store between its reads (where the lock can be had at all: a store
  // the user may only read is read without it).
  LockFile ReadLock() const { return LockFile(*directory_, kStoreLockFile, LockMode::Shared, waiter_); }

  CounterReading ReadCounter(const GameRules& rules) const;
  DrawReading ReadDraw(const GameRules& rules, int n) const;
  // Whether draw file n exists, opens for reading and may be believed
  // (see StoreDirectory::CanOpenBelieved), its content unread.
  bool DrawFileOpens(const GameRules& rules, int n, std::string* distrust = nullptr) const;
  // Draw file n's lines as they stand, sound or not (each cut to 255
  // characters), to `line` until it returns false or the file ends; at
  // least one line, "" for a file that is missing, empty or not believed.
  void ReadDrawLines(const GameRules& rules, int n, const std::function<bool(const std::string&)>& line) const;
  StoredDraws ReadAll(const GameRules& rules) const;
  // ReadAll with the side file's facts beside the draws (the screens need none).
  StoredDraws ReadAllPublished(const GameRules& rules) const;
  // Draws 1 to count as their files stand, sound or not, until a break.
  template <class Visit>
  void ForEachReading(const GameRules& rules, int count, Visit visit) const {
    const DirectoryListingScope listing = ListingScope();
    for (int n = 1; n <= count && gBreakRequested == 0; ++n) visit(n, ReadDraw(rules, n));
  }
  // How many draw files from 1 on are sound, one after another.
  int16_t LongestSoundRun(const GameRules& rules) const;

  // Runs the work with the write lock held. A lock that cannot be taken is
  // a CannotLock fault; a break while waiting for it is Interrupted.
  std::optional<Fault> Write(const std::function<std::optional<Fault>(StoreWriter&)>& work);
  // Whether a Write's work succeeded: a change that stands, whether or not
  // its report reaches the user.
  bool Changed() const { return changed_; }

  // The changes the front ends ask for, each under the lock.
  // before, when set, sees what would be taken back (countAfter still the
  // old count) before anything changes; a fault from it changes nothing.
  std::optional<Fault> RemoveLast(const GameRules& rules, int last, RemovedDraws& removed,
                                  const std::function<std::optional<Fault>(const RemovedDraws&)>& before = {});
  std::optional<Fault> EraseAll(const GameRules& rules);
  // A counter that is empty beside stored draws set to their longest sound
  // run, the damaged files after it kept aside under another name; but
  // where sound draw files follow a damaged one, nothing is changed and
  // the report says so. Any other counter is left as it is.
  std::optional<Fault> RepairBlankCounter(const GameRules& rules, CounterRepair& repair);
  // What that repair would find, changing nothing.
  CounterRepair ExamineBlankCounter(const GameRules& rules) const;
  // The side file rewritten without the lines that match no stored draw,
  // under the lock; `dropped` tells how many. A damaged one is first put
  // aside whole, under the name `aside` then tells.
  std::optional<Fault> DropStalePublished(const GameRules& rules, size_t& dropped, std::string& aside);

  // The game's index removed, under the lock: readers build a new one. A
  // fault where it stays (another user's, in a sticky directory).
  std::optional<Fault> RemoveIndex(const GameRules& rules);

  // Draw files above each game's valid counter, and temporary files.
  Leftovers FindLeftovers() const;
  // Removes them, under the lock; those still there are in `left`.
  std::optional<Fault> RemoveLeftovers(Leftovers& removed);

 private:
  std::shared_ptr<StoreDirectory> directory_;
  LockWaiter waiter_;
  bool changed_ = false;
};

// The store while the write lock is held.
class StoreWriter {
 public:
  explicit StoreWriter(const Store& store) : store_(store) {}
  const Store& Reader() const { return store_; }
  // The store as a change that rewrites the side file needs it: a side
  // file read only in part is a fault, so that no change writes over
  // facts it never read.
  StoredDraws ReadForChange(const GameRules& rules) const;

  // Draws after the `count` stored ones: draw files count+1 to count+M,
  // flushed to disk together, then the counter, replaced atomically.
  // progress, when set, is called after each draw file.
  std::optional<Fault> Append(const GameRules& rules, int16_t count, std::span<const Draw> draws,
                              const ProgressFunction& progress = {});
  // The same for a change that knows what was published: `store` is the
  // whole store after it, record by record (draws 1 to count+M), and the
  // draws after `count` are appended. With `rewriteFacts` the side file is
  // rewritten from the records, between the draw files and the counter.
  std::optional<Fault> AppendRecords(const GameRules& rules, int16_t count, std::span<const DrawRecord> store,
                                     bool rewriteFacts, const ProgressFunction& progress = {});
  // The side file rewritten for the whole store as the records give it
  // (removed when nothing is known).
  std::optional<Fault> ReplacePublished(const GameRules& rules, std::span<const DrawRecord> store);
  // The counter lowered first, then the side file's lines of the draws
  // taken back, then the files it no longer names removed.
  // counterContent: the counter's new bytes, "" for kept in decimal.
  std::optional<Fault> Truncate(const GameRules& rules, int16_t count, int16_t kept,
                                const std::string& counterContent = "");
  // The side file renamed out of the way, whole, as `aside`
  // ("published6.txt.damaged"): what a repair could not read stays there.
  std::optional<Fault> PutSideFileAside(const GameRules& rules, std::string& aside);
  // Every file of the game gone: its draws taken back as Truncate does,
  // then its index, any draw file above its counter, and its counter last,
  // so that a stop at any moment leaves an empty game or fewer draws.
  std::optional<Fault> RemoveGameFiles(const GameRules& rules);

 private:
  std::optional<Fault> AppendDraws(const GameRules& rules, int16_t count, std::span<const Draw> draws,
                                   const ProgressFunction& progress, std::span<const DrawRecord> facts);

  const Store& store_;
};
