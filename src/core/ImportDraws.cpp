#include "core/ImportDraws.h"

#include <vector>

#include "core/Plural.h"

namespace {

// How many of the file's draws are already stored at its start, or the
// fault when the file does not begin with the stored draws.
std::optional<Fault> StoredPrefix(const std::vector<Draw>& stored, std::span<const ParsedDraw> fileDraws) {
  for (size_t n = 0; n < stored.size(); ++n) {
    const std::string storedText = "stored draw " + std::to_string(n + 1) + " (" + NumbersText(stored[n]) + ")";
    if (n >= fileDraws.size()) {
      return Fault{FaultKind::NotStored, "", 0,
                   storedText + " is not in the file, which holds " + Plural(fileDraws.size(), "draw") +
                       "; --append adds them after the stored ones"};
    }
    if (stored[n] != fileDraws[n].draw) {
      return Fault{FaultKind::NotStored, "", fileDraws[n].line,
                   storedText + " differs from the file's draw " + std::to_string(n + 1) + " (" +
                       NumbersText(fileDraws[n].draw) + "); --append adds the file's draws after the stored ones"};
    }
  }
  return std::nullopt;
}

}  // namespace

ImportOutcome ImportDraws(Store& store, const GameRules& rules, std::span<const ParsedDraw> fileDraws, bool append,
                          bool dryRun, const std::function<void(size_t, size_t)>& progress) {
  ImportOutcome outcome;
  outcome.fault = store.Write([&](StoreWriter& writer) -> std::optional<Fault> {
    const StoredDraws stored = writer.Reader().ReadAll(rules);
    if (stored.fault) return stored.fault;
    if (!append) {
      if (auto fault = StoredPrefix(stored.draws, fileDraws)) return fault;
    }
    const size_t skip = append ? 0 : stored.draws.size();
    std::vector<Draw> added;
    added.reserve(fileDraws.size() - skip);
    for (size_t k = skip; k < fileDraws.size(); ++k) added.push_back(fileDraws[k].draw);
    const size_t total = stored.draws.size() + added.size();
    if (total > static_cast<size_t>(kMostDraws)) return Fault{FaultKind::TooManyDraws, "", 0, std::to_string(total)};
    outcome.added = added.size();
    outcome.stored = static_cast<int>(total);
    if (dryRun || added.empty()) return std::nullopt;
    auto step = [&](size_t written) {
      if (progress) progress(written, added.size());
    };
    return writer.Append(rules, stored.counter.count, added, step);
  });
  return outcome;
}
