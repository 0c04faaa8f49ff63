#include "core/DirectoryListing.h"

#include <dirent.h>

#include <algorithm>
#include <cctype>
#include <unordered_map>
#include <vector>

namespace {

struct Listing {
  int depth = 0;
  std::unordered_map<std::string, unsigned char> types;  // exact name -> type
  // Every listed letter case of a name; the first one found answers. Built
  // only when an exact name is missing, so a store in lower case never
  // pays for it.
  std::unordered_map<std::string, std::vector<std::string>> byLowerCase;
  bool lowerCaseBuilt = false;
};

Listing listing;

std::string LowerCase(std::string_view name) {
  std::string lower(name);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

void Add(const std::string& name, unsigned char type) {
  listing.types[name] = type;
  if (listing.lowerCaseBuilt) listing.byLowerCase[LowerCase(name)].push_back(name);
}

void ReadListing() {
  DIR* dir = opendir(".");
  if (dir == nullptr) return;
  listing.types.reserve(1024);
  while (const dirent* entry = readdir(dir)) listing.types.emplace(entry->d_name, entry->d_type);
  closedir(dir);
}

void BuildLowerCaseIndex() {
  listing.byLowerCase.reserve(listing.types.size());
  for (const auto& [name, type] : listing.types) listing.byLowerCase[LowerCase(name)].push_back(name);
  listing.lowerCaseBuilt = true;
}

}  // namespace

DirectoryListingScope::DirectoryListingScope() {
  if (listing.depth++ == 0) ReadListing();
}

DirectoryListingScope::~DirectoryListingScope() {
  if (--listing.depth == 0) {
    listing.types.clear();
    listing.byLowerCase.clear();
    listing.lowerCaseBuilt = false;
  }
}

bool DirectoryIsListed() { return listing.depth > 0; }

bool FindListedFile(const std::string& name, ListedFile& found) {
  auto type = listing.types.find(name);
  if (type == listing.types.end()) {
    if (!listing.lowerCaseBuilt) BuildLowerCaseIndex();
    auto other = listing.byLowerCase.find(LowerCase(name));
    if (other == listing.byLowerCase.end() || other->second.empty()) return false;
    type = listing.types.find(other->second.front());
    if (type == listing.types.end()) return false;
  }
  found = {&type->first, type->second};
  return true;
}

void NoteFileCreated(const std::string& name) {
  if (DirectoryIsListed() && listing.types.find(name) == listing.types.end()) Add(name, DT_REG);
}

void NoteFileRemoved(const std::string& name) {
  if (!DirectoryIsListed()) return;
  listing.types.erase(name);
  auto lower = listing.byLowerCase.find(LowerCase(name));
  if (lower == listing.byLowerCase.end()) return;
  std::vector<std::string>& names = lower->second;
  names.erase(std::remove(names.begin(), names.end(), name), names.end());
}
