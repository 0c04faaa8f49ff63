#include "core/DirectoryListing.h"

#include <dirent.h>

#include <unordered_map>

namespace {

struct Variant {
  std::string name;
  unsigned char type;
};

// Keyed by the lower-case name, so that a store in upper case is found as
// fast as one in lower case. A name listed in more than one letter case
// (rare) keeps its further cases apart, by their exact names.
struct Listing {
  int depth = 0;
  bool read = false;
  std::unordered_map<std::string, Variant> byLowerCase;
  std::unordered_map<std::string, unsigned char> otherCases;
};

Listing listing;

void Add(const std::string& name, unsigned char type) {
  const auto [first, added] = listing.byLowerCase.try_emplace(LowerCaseName(name), Variant{name, type});
  if (!added && first->second.name != name) listing.otherCases.try_emplace(name, type);
}

void ReadListing() {
  listing.read = true;
  DIR* dir = opendir(".");
  if (dir == nullptr) return;
  listing.byLowerCase.reserve(4096);
  while (const dirent* entry = readdir(dir)) Add(entry->d_name, entry->d_type);
  closedir(dir);
}

}  // namespace

std::string LowerCaseName(std::string_view name) {
  std::string lower(name);
  for (char& ch : lower) {
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  }
  return lower;
}

DirectoryListingScope::DirectoryListingScope(ListingRead when) {
  ++listing.depth;
  if (when == ListingRead::AtOnce) ReadDirectoryListing();
}

DirectoryListingScope::~DirectoryListingScope() {
  if (--listing.depth > 0) return;
  listing.byLowerCase.clear();
  listing.otherCases.clear();
  listing.read = false;
}

bool InListingScope() { return listing.depth > 0; }

bool DirectoryIsListed() { return listing.depth > 0 && listing.read; }

void ReadDirectoryListing() {
  if (InListingScope() && !listing.read) ReadListing();
}

bool FindListedFile(const std::string& name, ListedFile& found) {
  const auto variant = listing.byLowerCase.find(LowerCaseName(name));
  if (variant == listing.byLowerCase.end()) return false;
  const auto other = variant->second.name == name ? listing.otherCases.end() : listing.otherCases.find(name);
  found = other != listing.otherCases.end() ? ListedFile{&other->first, other->second}  // the exact name wins
                                            : ListedFile{&variant->second.name, variant->second.type};
  return true;
}

void NoteFileCreated(const std::string& name) {
  if (DirectoryIsListed()) Add(name, DT_REG);
}

void NoteFileRemoved(const std::string& name) {
  if (!DirectoryIsListed()) return;
  if (listing.otherCases.erase(name) > 0) return;
  const auto variant = listing.byLowerCase.find(LowerCaseName(name));
  if (variant == listing.byLowerCase.end() || variant->second.name != name) return;
  listing.byLowerCase.erase(variant);
  // Another letter case of the same name takes its place.
  for (auto other = listing.otherCases.begin(); other != listing.otherCases.end(); ++other) {
    if (LowerCaseName(other->first) == LowerCaseName(name)) {
      listing.byLowerCase.try_emplace(LowerCaseName(name), Variant{other->first, other->second});
      listing.otherCases.erase(other);
      return;
    }
  }
}
