#include "core/ImportDraws.h"

#include "core/DirectoryListing.h"
#include "core/Plural.h"
#include "core/StoreLock.h"
#include "core/StoreWrites.h"

namespace {

std::string NumbersText(const GameRules& rules, const DrawNumberList& numbers) {
  std::string text;
  for (int p = 1; p <= rules.NumbersPerDraw; ++p) {
    text.append(p > 1 ? " " : "").append(std::to_string(numbers[static_cast<size_t>(p)]));
  }
  return text;
}

// How many of the file's draws are already stored at its start, or a fault
// when the file does not begin with the stored draws.
size_t StoredPrefix(const GameRules& rules, const std::vector<DrawNumberList>& stored,
                    const std::vector<DrawNumberList>& fileDraws, const std::vector<int>& fileLines,
                    ImportOutcome& outcome) {
  for (size_t n = 0; n < stored.size(); ++n) {
    const std::string storedText = "stored draw " + std::to_string(n + 1) + " (" + NumbersText(rules, stored[n]) + ")";
    if (n >= fileDraws.size()) {
      outcome.fault = storedText + " is not in the file, which holds " + Plural(fileDraws.size(), "draw") +
                      "; --append adds them after the stored ones";
      return 0;
    }
    if (stored[n] != fileDraws[n]) {
      outcome.faultLine = fileLines[n];
      outcome.fault = storedText + " differs from the file's draw " + std::to_string(n + 1) + " (" +
                      NumbersText(rules, fileDraws[n]) + "); --append adds the file's draws after the stored ones";
      return 0;
    }
  }
  return stored.size();
}

}  // namespace

ImportOutcome ImportDraws(const GameRules& rules, const std::vector<DrawNumberList>& fileDraws,
                          const std::vector<int>& fileLines, bool append, bool dryRun,
                          const std::function<void(size_t, size_t)>& progress) {
  ImportOutcome outcome;
  StoreWriteLock lock;
  if (!lock.Held()) {
    outcome.fault = "the data directory cannot be locked for writing";
    return outcome;
  }
  DirectoryListingScope listing;
  const StoredDraws stored = ReadStoredDraws(rules);
  if (!stored.error.empty()) {
    outcome.fault = stored.error;
    return outcome;
  }
  size_t skip = 0;
  if (!append) {
    skip = StoredPrefix(rules, stored.draws, fileDraws, fileLines, outcome);
    if (!outcome.fault.empty()) return outcome;
  }
  const std::vector<DrawNumberList> added(fileDraws.begin() + static_cast<std::ptrdiff_t>(skip), fileDraws.end());
  if (stored.draws.size() + added.size() > static_cast<size_t>(kMostDraws)) {
    outcome.fault = "the store would hold " + std::to_string(stored.draws.size() + added.size()) +
                    " draws, more than 32767";
    return outcome;
  }
  outcome.added = added.size();
  outcome.stored = static_cast<int>(stored.draws.size() + added.size());
  if (dryRun || added.empty()) {
    outcome.ok = true;
    return outcome;
  }
  auto step = [&](size_t written) {
    if (progress) progress(written, added.size());
  };
  const StoreChange change = AppendDrawsLocked(rules, stored.counter, added, step);
  outcome.ok = change.done;
  outcome.fault = change.error;
  return outcome;
}
