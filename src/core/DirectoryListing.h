#pragma once
// The current directory's names read at most once for a whole check or
// command (the command line holds a scope for the whole command), so that finding a file in any letter case costs no
// directory scan of its own, and a file's type is known without a call.
//
// While a DirectoryListingScope lives, the text-file procedures look names
// up here. A scope reads the directory at once (the start-up check, which
// must know every file's type) or at the first name that is not there as
// written (a store in lower case then never reads it at all). Scopes nest:
// an inner one uses the listing of the outer one.

#include <string>
#include <string_view>
#include <vector>

enum class ListingRead { AtOnce, OnFirstMiss };

class DirectoryListingScope {
 public:
  explicit DirectoryListingScope(ListingRead when = ListingRead::OnFirstMiss);
  ~DirectoryListingScope();
  DirectoryListingScope(const DirectoryListingScope&) = delete;
  DirectoryListingScope& operator=(const DirectoryListingScope&) = delete;
};

struct ListedFile {
  const std::string* name;  // as it stands on disk
  unsigned char type;       // a dirent d_type: DT_REG, DT_DIR, DT_FIFO, DT_UNKNOWN...
};

// A scope is open, and whether its names have been read.
bool InListingScope();
bool DirectoryIsListed();
// Reads the names now, when a scope is open and they are not read yet.
void ReadDirectoryListing();
// Drops names read before a wait in which another process may have
// changed the directory; the next miss reads them again.
void ForgetDirectoryListing();
// The exact name when it is listed, else a name listed in another letter
// case; false when neither is.
bool FindListedFile(const std::string& name, ListedFile& found);
// Every listed name (without . and ..), in no particular order.
std::vector<std::string> ListedNames();
// A file name in lower case, as new files are named: ASCII only, no locale.
std::string LowerCaseName(std::string_view name);
// Keeps the listing true to what this process writes and removes.
void NoteFileCreated(const std::string& name);
void NoteFileRemoved(const std::string& name);
