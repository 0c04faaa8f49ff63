#include "core/ImportDraws.h"

#include <vector>

#include "core/Plural.h"

namespace {

std::string DrawText(const char* whose, size_t n, const Draw& draw) {
  return std::string(whose) + " draw " + std::to_string(n + 1) + " (" + NumbersText(draw) + ")";
}

std::string Appending() { return "; --append adds the file's draws after the stored ones"; }

// "its date 2024-01-07" and the like: a known stored fact the file's
// differs from; "" when they agree or one is unknown.
std::string Differing(const Published& stored, const Published& file) {
  if (stored.date.Known() && file.date.Known() && stored.date != file.date) {
    return "is dated " + DateText(stored.date) + ", the file's " + DateText(file.date);
  }
  if (!stored.label.empty() && !file.label.empty() && stored.label != file.label) {
    return "is labelled " + stored.label + ", the file's " + file.label;
  }
  if (stored.bonus != 0 && file.bonus != 0 && stored.bonus != file.bonus) {
    return "has bonus number " + std::to_string(stored.bonus) + ", the file's " + std::to_string(file.bonus);
  }
  return "";
}

// The fault when the file does not begin with the stored draws, their
// numbers and their known facts.
std::optional<Fault> StoredPrefix(const StoredDraws& stored, std::span<const ParsedDraw> fileDraws) {
  for (size_t n = 0; n < stored.draws.size(); ++n) {
    const std::string storedText = DrawText("stored", n, stored.draws[n]);
    if (n >= fileDraws.size()) {
      return Fault{FaultKind::NotStored, "", 0,
                   storedText + " is not in the file, which holds " + Plural(fileDraws.size(), "draw") +
                       "; --append adds them after the stored ones"};
    }
    if (stored.draws[n] != fileDraws[n].draw) {
      return Fault{FaultKind::NotStored, "", fileDraws[n].line,
                   storedText + " differs from the file's draw " + std::to_string(n + 1) + " (" +
                       NumbersText(fileDraws[n].draw) + ")" + Appending()};
    }
    if (const std::string differing = Differing(stored.published[n], fileDraws[n].published); !differing.empty()) {
      return Fault{FaultKind::NotStored, "", fileDraws[n].line, storedText + " " + differing + Appending()};
    }
  }
  return std::nullopt;
}

// Fills what the stored draws lack from the file's; counts the draws.
void Complete(std::vector<Published>& facts, std::span<const ParsedDraw> fileDraws, ImportOutcome& outcome) {
  for (size_t n = 0; n < facts.size(); ++n) {
    Published& stored = facts[n];
    const Published& file = fileDraws[n].published;
    const Published before = stored;
    if (!stored.date.Known() && file.date.Known()) stored.date = file.date;
    if (stored.label.empty() && !file.label.empty()) stored.label = file.label;
    if (stored.bonus == 0 && file.bonus != 0) stored.bonus = file.bonus;
    if (stored == before) continue;
    ++outcome.completed;
    outcome.datesAdded = outcome.datesAdded || stored.date != before.date;
    outcome.labelsAdded = outcome.labelsAdded || stored.label != before.label;
    outcome.bonusesAdded = outcome.bonusesAdded || stored.bonus != before.bonus;
  }
}

}  // namespace

ImportOutcome ImportDraws(Store& store, const GameRules& rules, std::span<const ParsedDraw> fileDraws, bool append,
                          bool dryRun, const std::function<void(size_t, size_t)>& progress) {
  ImportOutcome outcome;
  outcome.fault = store.Write([&](StoreWriter& writer) -> std::optional<Fault> {
    StoredDraws stored = writer.Reader().ReadAllPublished(rules);
    if (stored.fault) return stored.fault;
    outcome.storedBefore = static_cast<int>(stored.draws.size());
    if (!append) {
      if (auto fault = StoredPrefix(stored, fileDraws)) return fault;
      Complete(stored.published, fileDraws, outcome);
    }
    const size_t skip = append ? 0 : stored.draws.size();
    std::vector<Draw> added;
    added.reserve(fileDraws.size() - skip);
    bool addsFacts = false;
    for (size_t k = skip; k < fileDraws.size(); ++k) {
      added.push_back(fileDraws[k].draw);
      addsFacts = addsFacts || fileDraws[k].published.Any();
    }
    const size_t total = stored.draws.size() + added.size();
    if (total > static_cast<size_t>(kMostDraws)) return Fault{FaultKind::TooManyDraws, "", 0, std::to_string(total)};
    outcome.added = added.size();
    outcome.stored = static_cast<int>(total);
    if (dryRun || (added.empty() && outcome.completed == 0)) return std::nullopt;
    // The side file is only written when it gains something.
    std::vector<Draw> all;
    std::vector<Published> facts;
    const bool writesFacts = addsFacts || outcome.completed > 0;
    if (writesFacts) {
      all = stored.draws;
      all.insert(all.end(), added.begin(), added.end());
      facts = std::move(stored.published);
      for (size_t k = skip; k < fileDraws.size(); ++k) facts.push_back(fileDraws[k].published);
    }
    const PublishedChange change{all, facts};
    if (added.empty()) return writer.ReplacePublished(rules, change);
    auto step = [&](size_t written) {
      if (progress) progress(written, added.size());
    };
    return writer.Append(rules, stored.counter.count, added, step, writesFacts ? &change : nullptr);
  });
  return outcome;
}
