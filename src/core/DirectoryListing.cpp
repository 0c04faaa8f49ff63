#include "core/DirectoryListing.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

#include "core/Layout.h"

// The first-listed case of the name; made (empty) when `create`, else
// nullptr when it is not listed.
DirectoryListing::Variant* DirectoryListing::Primary(std::string_view name, bool create) {
  if (const auto draw = DrawFileOf(name)) {
    const size_t game = GameIndex(*draw->game);
    if (game >= draws_.size()) {
      if (!create) return nullptr;
      draws_.resize(game + 1);
    }
    std::vector<Variant>& slots = draws_[game];
    const auto n = static_cast<size_t>(draw->number);
    if (n >= slots.size()) {
      if (!create) return nullptr;
      slots.resize(std::max(n + 1, 2 * slots.size()));
    }
    return &slots[n];
  }
  const std::string lower = LowerCaseName(name);
  if (create) return &byLowerCase_[lower];
  const auto found = byLowerCase_.find(lower);
  return found == byLowerCase_.end() ? nullptr : &found->second;
}

void DirectoryListing::Add(std::string_view name, unsigned char type) {
  Variant* primary = Primary(name, true);
  if (primary->name.empty()) {
    primary->name.assign(name);
    primary->type = type;
  } else if (primary->name != name) {
    otherCases_.try_emplace(std::string(name), type);
  }
}

void DirectoryListing::Clear() {
  for (auto& slots : draws_) slots.clear();
  byLowerCase_.clear();
  otherCases_.clear();
  read_ = false;
}

void DirectoryListing::Read() {
  if (!InScope() || read_) return;
  read_ = true;
  const int fd = openat(directory_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  DIR* dir = fd >= 0 ? fdopendir(fd) : nullptr;
  if (dir == nullptr) {
    if (fd >= 0) close(fd);
    return;
  }
  while (const dirent* entry = readdir(dir)) Add(entry->d_name, entry->d_type);
  closedir(dir);
}

void DirectoryListing::Forget() {
  if (IsListed()) Clear();
}

bool DirectoryListing::Find(const std::string& name, ListedFile& found) {
  const Variant* primary = Primary(name, false);
  if (primary == nullptr || primary->name.empty()) return false;
  const auto other = primary->name == name ? otherCases_.end() : otherCases_.find(name);
  found = other != otherCases_.end() ? ListedFile{&other->first, other->second}  // the exact name wins
                                     : ListedFile{&primary->name, primary->type};
  return true;
}

std::vector<std::string> DirectoryListing::Names() const {
  std::vector<std::string> names;
  auto add = [&](const std::string& name) {
    if (!name.empty() && name != "." && name != "..") names.push_back(name);
  };
  for (const auto& slots : draws_) {
    for (const Variant& slot : slots) add(slot.name);
  }
  for (const auto& [lower, variant] : byLowerCase_) add(variant.name);
  for (const auto& [name, type] : otherCases_) add(name);
  return names;
}

void DirectoryListing::NoteCreated(const std::string& name) {
  if (IsListed()) Add(name, DT_REG);
}

void DirectoryListing::NoteRemoved(const std::string& name) {
  if (!IsListed()) return;
  if (otherCases_.erase(name) > 0) return;
  Variant* primary = Primary(name, false);
  if (primary == nullptr || primary->name != name) return;
  *primary = Variant{};
  // Another letter case of the same name takes its place.
  for (auto other = otherCases_.begin(); other != otherCases_.end(); ++other) {
    if (LowerCaseName(other->first) == LowerCaseName(name)) {
      *primary = Variant{other->first, other->second};
      otherCases_.erase(other);
      return;
    }
  }
}

DirectoryListingScope::DirectoryListingScope(DirectoryListing& listing, ListingRead when) : listing_(listing) {
  ++listing_.depth_;
  if (when == ListingRead::AtOnce) listing_.Read();
}

DirectoryListingScope::~DirectoryListingScope() {
  if (--listing_.depth_ == 0) listing_.Clear();
}
