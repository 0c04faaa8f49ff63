#include "core/StoreWrites.h"

#include "core/BreakRequest.h"
#include "core/DirectoryListing.h"
#include "core/Plural.h"
#include "core/StoreLock.h"
#include "core/TextFile.h"

namespace {
constexpr const char* kNotLocked = "the data directory cannot be locked for writing";
}  // namespace

StoreChange AppendDrawsLocked(const GameRules& rules, const CounterReading& reading,
                              const std::vector<DrawNumberList>& draws, const std::function<void(size_t)>& progress) {
  DirectoryListingScope listing;
  StoreChange change{false, reading.count, reading.count, CounterProblem(rules, reading), {}};
  if (!change.error.empty()) return change;
  if (static_cast<size_t>(reading.count) + draws.size() > static_cast<size_t>(kMostDraws)) {
    change.error = "the store would hold more than 32767 draws";
    return change;
  }
  int16_t n = reading.count;
  for (const DrawNumberList& numbers : draws) {
    ++n;
    // Above the counter a torn file is never read, so one flush for the
    // whole batch is enough.
    const std::string name = DrawFileName(rules, n);
    if (!WriteFileUnsynced(name, DrawFileContent(rules, numbers.data()))) {
      change.error = name + ": " + LastFileError();
      return change;
    }
    if (progress) progress(static_cast<size_t>(n - reading.count));
  }
  if (!draws.empty() && (!SyncFileSystem() || !ReplaceFile(rules.CounterFileName, CounterContent(n)))) {
    change.error = std::string(rules.CounterFileName) + ": " + LastFileError();
    return change;
  }
  change.done = true;
  change.countAfter = n;
  return change;
}

StoreChange RemoveLastDraws(const GameRules& rules, int last) {
  StoreWriteLock lock;
  if (!lock.Held()) return {false, 0, 0, kNotLocked, {}};
  DirectoryListingScope listing;
  const CounterReading reading = ReadCounterFile(rules);
  StoreChange change{false, reading.count, reading.count, CounterProblem(rules, reading), {}};
  if (!change.error.empty()) return change;
  if (last > reading.count) {
    change.error = "only " + Plural(reading.count, "draw") + (reading.count == 1 ? " is" : " are") + " stored";
    return change;
  }
  const int16_t kept = static_cast<int16_t>(reading.count - last);
  for (int n = kept + 1; n <= reading.count; ++n) change.removed.push_back(ReadDraw(rules, static_cast<int16_t>(n)));
  if (!ReplaceFile(rules.CounterFileName, CounterContent(kept))) {
    change.error = std::string(rules.CounterFileName) + ": " + LastFileError();
    return change;
  }
  for (int n = reading.count; n > kept; --n) EraseFile(DrawFileName(rules, static_cast<int16_t>(n)));
  change.done = true;
  change.countAfter = kept;
  return change;
}

int16_t LongestSoundRun(const GameRules& rules) {
  DirectoryListingScope listing;
  int16_t n = 0;
  while (n < kMostDraws && gBreakRequested == 0 && IsSoundDraw(rules, ReadDraw(rules, static_cast<int16_t>(n + 1)))) ++n;
  return n;
}

StoreChange RepairBlankCounter(const GameRules& rules) {
  StoreWriteLock lock;
  if (!lock.Held()) return {false, 0, 0, kNotLocked, {}};
  const CounterReading reading = ReadCounterFile(rules);
  StoreChange change{false, 0, 0, "", {}};
  if (reading.status != CounterStatus::BlankBesideDraws) return change;
  change.countAfter = LongestSoundRun(rules);
  change.done = ReplaceFile(rules.CounterFileName, CounterContent(change.countAfter));
  if (!change.done) change.error = std::string(rules.CounterFileName) + ": " + LastFileError();
  return change;
}

StoredDraws ReadStoredDraws(const GameRules& rules) {
  StoredDraws stored;
  stored.counter = ReadCounterFile(rules);
  DirectoryListingScope listing;
  stored.error = CounterProblem(rules, stored.counter);
  for (int n = 1; n <= stored.counter.count && stored.error.empty(); ++n) {
    const DrawRecord draw = ReadDraw(rules, static_cast<int16_t>(n));
    const std::string fault = DrawFault(rules, draw);
    if (!fault.empty()) {
      stored.error = DrawFileName(rules, static_cast<int16_t>(n)) + ": " + fault;
      break;
    }
    stored.draws.push_back(draw.numbers);
  }
  return stored;
}
