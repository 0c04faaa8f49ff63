#include "core/DirectoryListing.h"

#include <dirent.h>

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace {

struct Variant {
  std::string name;
  unsigned char type;
};

// Keyed by the lower-case name: every letter case of it that is listed, so
// that a store in upper case is found as fast as one in lower case.
struct Listing {
  int depth = 0;
  bool read = false;
  std::unordered_map<std::string, std::vector<Variant>> byLowerCase;
};

Listing listing;

// Letter case as the file names use it: ASCII only, no locale.
std::string LowerCase(std::string_view name) {
  std::string lower(name);
  for (char& ch : lower) {
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  }
  return lower;
}

void Add(const std::string& name, unsigned char type) {
  std::vector<Variant>& variants = listing.byLowerCase[LowerCase(name)];
  for (const Variant& variant : variants) {
    if (variant.name == name) return;
  }
  variants.push_back({name, type});
}

void ReadListing() {
  listing.read = true;
  DIR* dir = opendir(".");
  if (dir == nullptr) return;
  listing.byLowerCase.reserve(1024);
  while (const dirent* entry = readdir(dir)) Add(entry->d_name, entry->d_type);
  closedir(dir);
}

}  // namespace

DirectoryListingScope::DirectoryListingScope(ListingRead when) {
  ++listing.depth;
  if (when == ListingRead::AtOnce) ReadDirectoryListing();
}

DirectoryListingScope::~DirectoryListingScope() {
  if (--listing.depth > 0) return;
  listing.byLowerCase.clear();
  listing.read = false;
}

bool InListingScope() { return listing.depth > 0; }

bool DirectoryIsListed() { return listing.depth > 0 && listing.read; }

void ReadDirectoryListing() {
  if (InListingScope() && !listing.read) ReadListing();
}

bool FindListedFile(const std::string& name, ListedFile& found) {
  const auto variants = listing.byLowerCase.find(LowerCase(name));
  if (variants == listing.byLowerCase.end() || variants->second.empty()) return false;
  const Variant* chosen = &variants->second.front();
  for (const Variant& variant : variants->second) {
    if (variant.name == name) chosen = &variant;  // the exact name wins
  }
  found = {&chosen->name, chosen->type};
  return true;
}

void NoteFileCreated(const std::string& name) {
  if (DirectoryIsListed()) Add(name, DT_REG);
}

void NoteFileRemoved(const std::string& name) {
  if (!DirectoryIsListed()) return;
  const auto variants = listing.byLowerCase.find(LowerCase(name));
  if (variants == listing.byLowerCase.end()) return;
  std::vector<Variant>& list = variants->second;
  list.erase(std::remove_if(list.begin(), list.end(), [&](const Variant& v) { return v.name == name; }), list.end());
}
