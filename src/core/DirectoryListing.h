#pragma once
// A store directory's names read at most once for a whole check or
// command (the command line holds a scope for the whole command), so that
// finding a file in any letter case costs no directory scan of its own,
// and a file's type is known without a call.
//
// While a DirectoryListingScope lives, the store looks names up here. A
// scope reads the directory at once (the start-up check, which must know
// every file's type) or at the first name that is not there as written (a
// store in lower case then never reads it at all). Scopes nest: an inner
// one uses the listing of the outer one.

#include <array>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/AsciiText.h"
#include "core/GameRules.h"

enum class ListingRead { AtOnce, OnFirstMiss };

struct ListedFile {
  const std::string* name;  // as it stands on disk
  unsigned char type;       // a dirent d_type: DT_REG, DT_DIR, DT_FIFO, DT_UNKNOWN...
};

class DirectoryListing {
 public:
  // directory: the descriptor whose names are listed; the caller keeps it open.
  explicit DirectoryListing(int directory) : directory_(directory) {}

  // A scope is open, and whether its names have been read.
  bool InScope() const { return depth_ > 0; }
  bool IsListed() const { return depth_ > 0 && read_; }
  // Reads the names now, when a scope is open and they are not read yet.
  void Read();
  // Drops names read before a wait in which another process may have
  // changed the directory; the next miss reads them again.
  void Forget();
  // The exact name when it is listed, else a name listed in another letter
  // case; false when neither is.
  bool Find(const std::string& name, ListedFile& found);
  // Every listed name (without . and ..), in no particular order.
  std::vector<std::string> Names() const;
  // Keeps the listing true to what this process writes and removes.
  void NoteCreated(const std::string& name);
  void NoteRemoved(const std::string& name);

 private:
  friend class DirectoryListingScope;
  struct Variant {
    std::string name;  // empty: no such file
    unsigned char type = 0;
  };
  Variant* Primary(std::string_view name, bool create);
  void Add(std::string_view name, unsigned char type);
  void Clear();

  int directory_;
  int depth_ = 0;
  bool read_ = false;
  // Draw files ("6col.N", N from 1 to 32767) sit in an array by game and
  // N, every other name in a table keyed by its lower-case form, so that a
  // store in upper case is found as fast as one in lower case. A name
  // listed in more than one letter case (rare) keeps its further cases
  // apart, by their exact names.
  std::vector<std::vector<Variant>> draws_;
  std::unordered_map<std::string, Variant> byLowerCase_;
  std::unordered_map<std::string, unsigned char> otherCases_;
};

class DirectoryListingScope {
 public:
  explicit DirectoryListingScope(DirectoryListing& listing, ListingRead when = ListingRead::OnFirstMiss);
  ~DirectoryListingScope();
  DirectoryListingScope(const DirectoryListingScope&) = delete;
  DirectoryListingScope& operator=(const DirectoryListingScope&) = delete;

 private:
  DirectoryListing& listing_;
};
