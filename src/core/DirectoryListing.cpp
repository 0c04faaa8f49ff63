#include "core/DirectoryListing.h"

#include <dirent.h>
#include <strings.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <unordered_map>
#include <vector>

#include "core/Draw.h"
#include "core/GameRules.h"

namespace {

struct Variant {
  std::string name;  // empty: no such file
  unsigned char type = DT_UNKNOWN;
};

// Draw files ("6col.N", N from 1 to 32767) sit in an array by game and N,
// every other name in a table keyed by its lower-case form, so that a
// store in upper case is found as fast as one in lower case. A name listed
// in more than one letter case (rare) keeps its further cases apart, by
// their exact names.
struct Listing {
  int depth = 0;
  bool read = false;
  std::array<std::vector<Variant>, kGames.size()> draws;
  std::unordered_map<std::string, Variant> byLowerCase;
  std::unordered_map<std::string, unsigned char> otherCases;
};

Listing listing;

struct DrawNumber {
  size_t game;
  size_t n;
};

// The game and N of a draw file's name such as "6COL.12", in any letter case.
std::optional<DrawNumber> DrawNumberOf(std::string_view name) {
  for (size_t g = 0; g < kGames.size(); ++g) {
    const char* prefix = kGames[g].DrawFilePrefix;
    const size_t length = std::char_traits<char>::length(prefix);
    // The first letter alone turns most other names away.
    if (name.size() <= length || name.size() > length + 5 || (name[0] | 0x20) != (prefix[0] | 0x20) ||
        strncasecmp(name.data(), prefix, length) != 0 || name[length] == '0') {
      continue;
    }
    size_t n = 0;
    for (const char ch : name.substr(length)) {
      if (ch < '0' || ch > '9') return std::nullopt;
      n = n * 10 + static_cast<size_t>(ch - '0');
    }
    if (n > static_cast<size_t>(kMostDraws)) return std::nullopt;
    return DrawNumber{g, n};
  }
  return std::nullopt;
}

// The first-listed case of the name; made (empty) when `create`, else
// nullptr when it is not listed.
Variant* Primary(std::string_view name, bool create) {
  if (const auto number = DrawNumberOf(name)) {
    std::vector<Variant>& slots = listing.draws[number->game];
    if (number->n >= slots.size()) {
      if (!create) return nullptr;
      slots.resize(std::max(number->n + 1, 2 * slots.size()));
    }
    return &slots[number->n];
  }
  const std::string lower = LowerCaseName(name);
  if (create) return &listing.byLowerCase[lower];
  const auto found = listing.byLowerCase.find(lower);
  return found == listing.byLowerCase.end() ? nullptr : &found->second;
}

void Add(std::string_view name, unsigned char type) {
  Variant* primary = Primary(name, true);
  if (primary->name.empty()) {
    primary->name.assign(name);
    primary->type = type;
  } else if (primary->name != name) {
    listing.otherCases.try_emplace(std::string(name), type);
  }
}

void Clear() {
  for (auto& slots : listing.draws) slots.clear();
  listing.byLowerCase.clear();
  listing.otherCases.clear();
  listing.read = false;
}

void ReadListing() {
  listing.read = true;
  DIR* dir = opendir(".");
  if (dir == nullptr) return;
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
  if (--listing.depth == 0) Clear();
}

bool InListingScope() { return listing.depth > 0; }

bool DirectoryIsListed() { return listing.depth > 0 && listing.read; }

void ReadDirectoryListing() {
  if (InListingScope() && !listing.read) ReadListing();
}

void ForgetDirectoryListing() {
  if (DirectoryIsListed()) Clear();
}

bool FindListedFile(const std::string& name, ListedFile& found) {
  const Variant* primary = Primary(name, false);
  if (primary == nullptr || primary->name.empty()) return false;
  const auto other = primary->name == name ? listing.otherCases.end() : listing.otherCases.find(name);
  found = other != listing.otherCases.end() ? ListedFile{&other->first, other->second}  // the exact name wins
                                            : ListedFile{&primary->name, primary->type};
  return true;
}

std::vector<std::string> ListedNames() {
  std::vector<std::string> names;
  auto add = [&](const std::string& name) {
    if (!name.empty() && name != "." && name != "..") names.push_back(name);
  };
  for (const auto& slots : listing.draws) {
    for (const Variant& slot : slots) add(slot.name);
  }
  for (const auto& [lower, variant] : listing.byLowerCase) add(variant.name);
  for (const auto& [name, type] : listing.otherCases) add(name);
  return names;
}

void NoteFileCreated(const std::string& name) {
  if (DirectoryIsListed()) Add(name, DT_REG);
}

void NoteFileRemoved(const std::string& name) {
  if (!DirectoryIsListed()) return;
  if (listing.otherCases.erase(name) > 0) return;
  Variant* primary = Primary(name, false);
  if (primary == nullptr || primary->name != name) return;
  *primary = Variant{};
  // Another letter case of the same name takes its place.
  for (auto other = listing.otherCases.begin(); other != listing.otherCases.end(); ++other) {
    if (LowerCaseName(other->first) == LowerCaseName(name)) {
      *primary = Variant{other->first, other->second};
      listing.otherCases.erase(other);
      return;
    }
  }
}
