#include "core/DrawIndex.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <memory>
#include <optional>
#include <system_error>
#include <thread>

#include "core/Layout.h"
#include "core/LockFile.h"
#include "core/ParallelFiles.h"
#include "core/Store.h"
#include "core/StoreDirectory.h"
#include "core/TextFile.h"

namespace {

constexpr char kMagic[8] = {'T', 'i', 'z', 'o', 'I', 'd', 'x', '\n'};
constexpr uint32_t kFormatVersion = 1;

// Entry flags.
constexpr uint8_t kUnproven = 1;   // changed too lately to be proved by its times: read and compare
constexpr uint8_t kOtherCase = 2;  // named with the header's other letter case

// From this many draw files named in another letter case, one read of the
// directory's names proves that none has a twin named as written, for less
// than the lookup a file that would take.
constexpr size_t kListTwinsFrom = 512;

// Past this many changed draw files the whole store is read again: each
// is read alone, after a second lookup of its identity.
constexpr size_t kMostReread = 256;

struct Header {
  char magic[8];
  uint32_t version;
  uint16_t perDraw;
  uint16_t highest;
  uint32_t count;
  uint32_t reserved;
  char otherPrefix[16];  // the draw files' prefix as the disk spells it, when not as written
  uint64_t device;
  uint64_t checksum;  // of the header (this field 0) and the entries
};

struct Stamp {
  uint64_t inode = 0;
  int64_t changed = 0;
  int64_t modified = 0;
  uint32_t size = 0;
  bool operator==(const Stamp&) const = default;
};

struct Entry {
  Stamp stamp;
  uint8_t flags;
  uint8_t numbers[kMostNumbersPerDraw];
};

struct Index {
  Header header{};
  std::vector<Entry> entries;
};

// Where the write-back interval cannot be read: well past the kernel's
// default of 30 s for a dirty page plus 5 s for the flusher to wake.
constexpr int64_t kFallbackWriteBackNanoseconds = int64_t{120} * 1'000'000'000;

// A write through a shared mapping changes a file's times only when its
// page is written to after it was last written back: until the kernel has
// written the dirty page (and made it fault again), further writes leave
// no new time. A file changed later than this before now is not proved by
// its times.
int64_t MappedWriteWindow() {
  static const int64_t window = [] {
    int64_t centiseconds = 0;
    for (const char* setting : {"/proc/sys/vm/dirty_expire_centisecs", "/proc/sys/vm/dirty_writeback_centisecs"}) {
      char text[32] = {};
      const int fd = open(setting, O_RDONLY | O_CLOEXEC);
      const ssize_t got = fd >= 0 ? read(fd, text, sizeof text - 1) : -1;
      if (fd >= 0) close(fd);
      int64_t value = 0;
      if (got <= 0 || std::from_chars(text, text + got, value).ec != std::errc() || value <= 0) {
        return kFallbackWriteBackNanoseconds;
      }
      centiseconds += value;
    }
    return std::max<int64_t>(centiseconds * 10'000'000, 1'000'000'000);
  }();
  return window;
}

int64_t Nanoseconds(const timespec& time) { return static_cast<int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec; }

Stamp StampOf(const struct stat& info) {
  const auto size = static_cast<uint64_t>(info.st_size);
  return {static_cast<uint64_t>(info.st_ino), Nanoseconds(info.st_ctim), Nanoseconds(info.st_mtim),
          static_cast<uint32_t>(std::min<uint64_t>(size, UINT32_MAX))};
}

uint64_t Mix(uint64_t hash, const void* data, size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  for (size_t k = 0; k < size; k += 8) {
    uint64_t word = 0;
    std::memcpy(&word, bytes + k, std::min<size_t>(8, size - k));
    hash = (hash ^ word) * 0x9E3779B97F4A7C15ULL;
    hash ^= hash >> 29;
  }
  return hash;
}

uint64_t Checksum(Header header, const std::vector<Entry>& entries) {
  header.checksum = 0;
  const uint64_t hash = Mix(0x243F6A8885A308D3ULL, &header, sizeof header);
  return Mix(hash, entries.data(), entries.size() * sizeof(Entry));
}

// "6col.12", or with the other spelling of the prefix "6COL.12".
struct DrawName {
  char text[32];
  DrawName(const char* prefix, int n) {
    const size_t length = std::strlen(prefix);
    std::memcpy(text, prefix, length);
    *std::to_chars(text + length, text + sizeof text - 1, n).ptr = '\0';
  }
};

const char* PrefixOf(const GameRules& rules, const Header& header, uint8_t flags) {
  return (flags & kOtherCase) != 0 ? header.otherPrefix : rules.DrawFilePrefix;
}

bool ReadAllBytes(const FileAccess& files, int fd, void* data, size_t size) {
  auto* bytes = static_cast<char*>(data);
  while (size > 0) {
    const ssize_t got = files.read(fd, bytes, size);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    bytes += got;
    size -= static_cast<size_t>(got);
  }
  return true;
}

// The game's index when it is whole, of this format and of this game.
std::optional<Index> Load(StoreDirectory& directory, const GameRules& rules) {
  const std::string name = IndexFileName(rules);
  const int fd = directory.OpenAt(name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  Index index;
  struct stat info {};
  const bool whole = fstat(fd, &info) == 0 && directory.IsTrusted(info) &&
                     static_cast<size_t>(info.st_size) >= sizeof(Header) &&
                     ReadAllBytes(directory.Files(), fd, &index.header, sizeof(Header)) &&
                     static_cast<size_t>(info.st_size) ==
                         sizeof(Header) + static_cast<size_t>(index.header.count) * sizeof(Entry) &&
                     index.header.count <= static_cast<uint32_t>(kMostDraws);
  if (whole) {
    index.entries.resize(index.header.count);
    if (!ReadAllBytes(directory.Files(), fd, index.entries.data(), index.entries.size() * sizeof(Entry)))
      index.entries.clear();
  }
  close(fd);
  const Header& header = index.header;
  if (!whole || index.entries.size() != header.count || std::memcmp(header.magic, kMagic, sizeof kMagic) != 0 ||
      header.version != kFormatVersion || header.perDraw != rules.NumbersPerDraw ||
      header.highest != rules.HighestNumber || header.otherPrefix[sizeof header.otherPrefix - 1] != '\0' ||
      header.checksum != Checksum(header, index.entries)) {
    return std::nullopt;
  }
  return index;
}

Draw DrawOf(const GameRules& rules, const Entry& entry) {
  Draw draw;
  draw.size = rules.NumbersPerDraw;
  for (size_t p = 0; p < static_cast<size_t>(rules.NumbersPerDraw); ++p) draw.numbers[p] = entry.numbers[p];
  return draw;
}

// Draw file n is the one recorded: the same identity, a file this store
// may believe, and where it is named in another letter case, no file
// named as written beside it (looked up unless twinsListed, when the
// caller has the directory's names to tell).
bool Unchanged(const StoreDirectory& directory, int fd, const GameRules& rules, const Header& header,
               const Entry& entry, int n, bool twinsListed = false) {
  struct stat info {};
  if (fstatat(fd, DrawName(PrefixOf(rules, header, entry.flags), n).text, &info, 0) != 0 ||
      !directory.IsTrusted(info) || static_cast<uint64_t>(info.st_dev) != header.device ||
      !(StampOf(info) == entry.stamp)) {
    return false;
  }
  return (entry.flags & kOtherCase) == 0 || twinsListed ||
         (fstatat(fd, DrawName(rules.DrawFilePrefix, n).text, &info, 0) != 0 && errno == ENOENT);
}

// The draw files' stamps as they stand now, each under the name the store
// reads it by (as written, else from the listing or in capitals); false
// when they are not all files to believe on one device, named as written
// or in one other way. A listing has shown already that a file in another
// case has no twin named as written; without one, each is looked up.
bool Record(StoreDirectory& directory, const GameRules& rules, int first, std::span<Entry> entries, Header& header) {
  const bool listed = directory.Listing().IsListed();
  std::vector<uint8_t> cases(entries.size());
  bool named = true;
  auto otherPrefix = [&](const std::string& prefix) {
    if (header.otherPrefix[0] == '\0') std::strncpy(header.otherPrefix, prefix.c_str(), sizeof header.otherPrefix - 1);
    return prefix == header.otherPrefix;
  };
  if (!listed) {
    std::string upper = rules.DrawFilePrefix;
    for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    named = otherPrefix(upper);
  }
  for (size_t k = 0; k < entries.size() && named && listed; ++k) {
    const std::string written = DrawFileName(rules, first + static_cast<int>(k));
    ListedFile found;
    if (!directory.Listing().Find(written, found) || *found.name == written) continue;
    named = otherPrefix(found.name->substr(0, std::strlen(rules.DrawFilePrefix)));
    cases[k] = kOtherCase;
  }
  std::atomic<uint64_t> device{header.device};
  const bool recorded = named && ForFilesInParallel(entries.size(), directory.Descriptor(), [&](size_t k, int fd) {
                          Entry& entry = entries[k];
                          const int n = first + static_cast<int>(k);
                          struct stat info {};
                          bool found = fstatat(fd, DrawName(PrefixOf(rules, header, cases[k]), n).text, &info, 0) == 0;
                          if (!found && !listed && errno == ENOENT) {
                            cases[k] = kOtherCase;  // not as written: in capitals, or not at all
                            found = fstatat(fd, DrawName(header.otherPrefix, n).text, &info, 0) == 0;
                          }
                          entry.flags = cases[k];
                          if (!found || !directory.IsTrusted(info)) return false;
                          uint64_t expected = 0;
                          device.compare_exchange_strong(expected, static_cast<uint64_t>(info.st_dev));
                          entry.stamp = StampOf(info);
                          return device.load() == static_cast<uint64_t>(info.st_dev) &&
                                 ((entry.flags & kOtherCase) == 0 || listed ||
                                  (fstatat(fd, DrawName(rules.DrawFilePrefix, n).text, &info, 0) != 0 &&
                                   errno == ENOENT));
                        });
  header.device = device;
  return recorded;
}

// Files changed in the seal's tick or later cannot be proved by their
// times (an edit in the same tick would leave them as recorded), nor
// those changed within the write-back window before it.
bool ProvableByTimes(const Stamp& stamp, const DrawIndexSeal& seal) {
  return stamp.changed < seal.Time() - MappedWriteWindow();
}

void MarkUnproven(std::span<Entry> entries, const DrawIndexSeal& seal) {
  for (Entry& entry : entries) {
    if (!ProvableByTimes(entry.stamp, seal)) entry.flags |= kUnproven;
  }
}

// The unproven draws read from their files and compared; those that hold
// what the index says and have not changed since the seal are proved from
// now on. False when one differs.
bool ProveByContent(StoreDirectory& directory, const GameRules& rules, Index& index, const DrawFileReader& readDraw,
                    const DrawIndexSeal* seal) {
  for (size_t k = 0; k < index.entries.size(); ++k) {
    Entry& entry = index.entries[k];
    if ((entry.flags & kUnproven) == 0) continue;
    const int n = static_cast<int>(k) + 1;
    const DrawReading reading = readDraw(n);
    if (!reading.opened || !(reading.draw == DrawOf(rules, entry))) return false;
    if (seal == nullptr || !ProvableByTimes(entry.stamp, *seal)) continue;  // still within the window
    Header header = index.header;
    Entry now = entry;
    if (Record(directory, rules, n, std::span(&now, 1), header) && now.stamp == entry.stamp &&
        header.device == index.header.device) {
      entry.flags &= static_cast<uint8_t>(~kUnproven);
    }
  }
  return true;
}

bool IsRegularOrAbsent(const StoreDirectory& directory, const std::string& name) {
  struct stat info {};
  return directory.StatAt(name, info) ? S_ISREG(info.st_mode) : errno == ENOENT;
}

// The index into the seal's unnamed file, named exclusively, then renamed
// over the old one. Only with the write lock held.
bool Write(StoreDirectory& directory, const GameRules& rules, const DrawIndexSeal& seal, Index& index) {
  const std::string name = IndexFileName(rules);
  if (!seal.Taken() || !IsRegularOrAbsent(directory, name)) return false;
  index.header.count = static_cast<uint32_t>(index.entries.size());
  index.header.checksum = Checksum(index.header, index.entries);
  const std::string temporary = TemporaryName(name);
  const FileAccess& files = directory.Files();
  directory.UnlinkAt(temporary);  // a leftover of an interrupted write
  if (ftruncate(seal.Fd(), 0) != 0 || lseek(seal.Fd(), 0, SEEK_SET) != 0 ||
      !WriteAll(files, seal.Fd(), {reinterpret_cast<const char*>(&index.header), sizeof(Header)}) ||
      !WriteAll(files, seal.Fd(),
                {reinterpret_cast<const char*>(index.entries.data()), index.entries.size() * sizeof(Entry)}) ||
      files.link(seal.Fd(), directory.Descriptor(), temporary.c_str()) != 0) {
    return false;
  }
  if (directory.RenameAt(temporary, name) != 0) {
    directory.UnlinkAt(temporary);
    return false;
  }
  directory.Listing().NoteCreated(name);
  return true;
}

void WriteOrDrop(StoreDirectory& directory, const GameRules& rules, const DrawIndexSeal& seal, Index& index) {
  if (!Write(directory, rules, seal, index)) DropDrawIndex(directory, rules);
}

Index NewIndex(const GameRules& rules) {
  Index index;
  std::memcpy(index.header.magic, kMagic, sizeof kMagic);
  index.header.version = kFormatVersion;
  index.header.perDraw = static_cast<uint16_t>(rules.NumbersPerDraw);
  index.header.highest = static_cast<uint16_t>(rules.HighestNumber);
  return index;
}

void SetNumbers(Entry& entry, const Draw& draw) {
  std::fill(std::begin(entry.numbers), std::end(entry.numbers), 0);
  for (size_t p = 0; p < static_cast<size_t>(draw.size); ++p) entry.numbers[p] = static_cast<uint8_t>(draw.numbers[p]);
}

// Entry k anew from its file, changed since the index was written: its
// identity taken first, then its draw read, so that a change in between
// leaves the entry unproven and read again. False when the file is not a
// sound draw under the name and on the device the index records.
bool Reread(StoreDirectory& directory, const GameRules& rules, Index& index, size_t k, const DrawFileReader& readDraw,
            const DrawIndexSeal& seal) {
  Entry& entry = index.entries[k];
  const int n = static_cast<int>(k) + 1;
  Header header = index.header;
  Entry now{};
  if (!Record(directory, rules, n, std::span(&now, 1), header) || header.device != index.header.device ||
      std::strcmp(header.otherPrefix, index.header.otherPrefix) != 0 ||
      ((now.flags ^ entry.flags) & kOtherCase) != 0) {
    return false;
  }
  const DrawReading reading = readDraw(n);
  if (!IsSoundDraw(rules, reading)) return false;
  SetNumbers(now, reading.draw);
  MarkUnproven(std::span(&now, 1), seal);
  entry = now;
  return true;
}

// Entries for draws first, first + 1, ... as their files stand now.
bool AddRecorded(StoreDirectory& directory, const GameRules& rules, const DrawIndexSeal& seal, int first,
                 std::span<const Draw> draws, Index& index) {
  const size_t start = index.entries.size();
  index.entries.resize(start + draws.size());
  const std::span<Entry> added = std::span(index.entries).subspan(start);
  for (size_t k = 0; k < draws.size(); ++k) SetNumbers(added[k], draws[k]);
  if (!Record(directory, rules, first, added, index.header)) return false;
  MarkUnproven(added, seal);
  return true;
}

}  // namespace

std::optional<std::vector<uint8_t>> DrawsNamedAsWritten(int directory, const GameRules& rules, size_t count) {
  const int fd = openat(directory, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  DIR* dir = fd >= 0 ? fdopendir(fd) : nullptr;
  if (dir == nullptr) {
    if (fd >= 0) close(fd);
    return std::nullopt;
  }
  std::vector<uint8_t> named(count + 1);
  const size_t length = std::strlen(rules.DrawFilePrefix);
  errno = 0;
  while (const dirent* entry = readdir(dir)) {
    const char* name = entry->d_name;
    if (std::strncmp(name, rules.DrawFilePrefix, length) != 0 || name[length] < '1' || name[length] > '9') continue;
    const char* end = name + std::strlen(name);
    size_t n = 0;
    if (const auto [at, error] = std::from_chars(name + length, end, n);
        error == std::errc() && at == end && n <= count)
      named[n] = 1;
  }
  const bool whole = errno == 0;
  closedir(dir);
  if (!whole) return std::nullopt;
  return named;
}

DrawIndexSeal::DrawIndexSeal(StoreDirectory& directory) {
  fd_ = directory.OpenAt(".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  struct stat info {};
  if (fd_ >= 0 && fstat(fd_, &info) == 0) {
    time_ = std::min(Nanoseconds(info.st_ctim), Nanoseconds(info.st_mtim));
    return;
  }
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

DrawIndexSeal::~DrawIndexSeal() {
  if (fd_ >= 0) close(fd_);
}

bool ReadIndexedDraws(StoreDirectory& directory, const GameRules& rules, int16_t count, const DrawFileReader& readDraw,
                      std::vector<Draw>& draws) {
  draws.clear();
  std::optional<Index> index = Load(directory, rules);
  if (!index || index->header.count != static_cast<uint32_t>(count)) return false;
  const Header& header = index->header;
  std::vector<uint8_t> changed(index->entries.size());
  // A store named in another case: its names read on a thread of their own
  // while the files are looked up.
  const auto otherCase = static_cast<size_t>(
      std::count_if(index->entries.begin(), index->entries.end(),
                    [](const Entry& entry) { return (entry.flags & kOtherCase) != 0; }));
  std::optional<std::vector<uint8_t>> twins;
  std::thread lister;
  if (otherCase >= kListTwinsFrom) {
    auto list = [&] { twins = DrawsNamedAsWritten(directory.Descriptor(), rules, index->entries.size()); };
    try {
      lister = std::thread(list);
    } catch (const std::system_error&) {
      list();
    }
  }
  const bool listing = otherCase >= kListTwinsFrom;
  ForFilesInParallel(index->entries.size(), directory.Descriptor(), [&](size_t k, int fd) {
    changed[k] = Unchanged(directory, fd, rules, header, index->entries[k], static_cast<int>(k) + 1, listing) ? 0 : 1;
    return true;
  });
  if (lister.joinable()) lister.join();
  if (listing) {
    if (!twins) return false;  // no names to prove it by: the whole store is read
    for (size_t k = 0; k < changed.size(); ++k) {
      if ((index->entries[k].flags & kOtherCase) != 0 && (*twins)[k + 1] != 0) changed[k] = 1;
    }
  }
  const auto touched = static_cast<size_t>(std::count(changed.begin(), changed.end(), 1));
  if (touched > kMostReread) return false;
  std::optional<DrawIndexSeal> seal;
  if (touched > 0) seal.emplace(directory);
  if (seal && !seal->Taken()) return false;
  for (size_t k = 0; k < changed.size(); ++k) {
    if (changed[k] != 0 && !Reread(directory, rules, *index, k, readDraw, *seal)) return false;
  }
  auto unproven = [&] {
    return std::count_if(index->entries.begin(), index->entries.end(),
                         [](const Entry& entry) { return (entry.flags & kUnproven) != 0; });
  };
  bool rewrite = touched > 0;
  if (const auto before = unproven(); before > 0) {
    // Proved by their content now; written again, those past the window
    // need not be next time.
    if (!seal) seal.emplace(directory);
    if (!ProveByContent(directory, rules, *index, readDraw, seal->Taken() ? &*seal : nullptr)) return false;
    rewrite = rewrite || unproven() < before;
  }
  if (rewrite) {
    const IndexWriteLock lock(directory);
    if (seal->Taken() && lock.Held()) Write(directory, rules, *seal, *index);
  }
  draws.reserve(index->entries.size());
  for (const Entry& entry : index->entries) draws.push_back(DrawOf(rules, entry));
  return true;
}

void SaveDrawIndex(StoreDirectory& directory, const GameRules& rules, const DrawIndexSeal& seal,
                   std::span<const Draw> draws) {
  const IndexWriteLock lock(directory);
  if (!seal.Taken() || !lock.Held()) return;
  Index index = NewIndex(rules);
  if (AddRecorded(directory, rules, seal, 1, draws, index)) Write(directory, rules, seal, index);
}

void ExtendDrawIndex(StoreDirectory& directory, const GameRules& rules, int16_t count, std::span<const Draw> added,
                     const DrawFileReader& readDraw) {
  const DrawIndexSeal seal(directory);
  std::optional<Index> index = Load(directory, rules);
  if (!seal.Taken() || !index || index->header.count != static_cast<uint32_t>(count) ||
      !ProveByContent(directory, rules, *index, readDraw, &seal) ||
      !AddRecorded(directory, rules, seal, count + 1, added, *index)) {
    DropDrawIndex(directory, rules);
    return;
  }
  WriteOrDrop(directory, rules, seal, *index);
}

void CutDrawIndex(StoreDirectory& directory, const GameRules& rules, int16_t kept) {
  std::optional<Index> index = kept > 0 ? Load(directory, rules) : std::nullopt;
  if (!index || index->header.count < static_cast<uint32_t>(kept)) {
    DropDrawIndex(directory, rules);
    return;
  }
  index->entries.resize(static_cast<size_t>(kept));
  const DrawIndexSeal seal(directory);
  WriteOrDrop(directory, rules, seal, *index);
}

std::optional<std::vector<std::optional<Draw>>> DrawsOfUnchangedFiles(StoreDirectory& directory,
                                                                      const GameRules& rules) {
  const std::optional<Index> index = Load(directory, rules);
  if (!index) return std::nullopt;
  std::vector<std::optional<Draw>> draws;
  draws.reserve(index->entries.size());
  for (size_t k = 0; k < index->entries.size(); ++k) {
    const Entry& entry = index->entries[k];
    const bool unchanged = Unchanged(directory, directory.Descriptor(), rules, index->header, entry,
                                     static_cast<int>(k) + 1);
    draws.push_back(unchanged ? std::optional<Draw>(DrawOf(rules, entry)) : std::nullopt);
  }
  return draws;
}

void DropDrawIndex(StoreDirectory& directory, const GameRules& rules) {
  const std::string name = IndexFileName(rules);
  if (IsRegularOrAbsent(directory, name) && directory.UnlinkAt(name) == 0) directory.Listing().NoteRemoved(name);
}
