#include "core/Store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <string_view>

#include "core/DrawFileReads.h"
#include "core/DrawIndex.h"
#include "core/Plural.h"
#include "core/PublishedFile.h"
#include "core/StoreDirectory.h"
#include "core/Translation.h"

namespace {

// A decimal integer without sign; false for anything else or past limit.
bool ParseCount(const std::string& word, int32_t limit, int32_t& value) {
  if (word.empty()) return false;
  auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  return error == std::errc() && end == word.data() + word.size() && value >= 0 && value <= limit;
}

std::string DrawFileContent(const Draw& draw) {
  std::string content;
  for (int16_t number : draw.Numbers()) content += std::to_string(number) + "\r\n";
  return content;
}

// The bytes every change writes to a counter: n without a line end; the
// deletion of all draws writes its 0 with one.
std::string CounterContent(int n) { return std::to_string(n); }
constexpr const char* kEmptyCounterContent = "0\r\n";

// A write refused where another user's file stands in the name's place:
// in a sticky directory only its owner (or root) may remove or replace it,
// so the user is told whose it is and what to do.
Fault WriteFault(StoreDirectory& directory, const std::string& file, int error) {
  const std::string existing = directory.ExistingFileName(file);
  const std::string reason = error == EPERM && !existing.empty() ? directory.DistrustReason(existing) : "";
  if (reason.empty()) return {FaultKind::CannotWrite, file, 0, "", error};
  return {FaultKind::Refused, existing, 0,
          reason + _(" and only its owner or root may remove it from this directory: ask them to, or move the "
                     "store to a directory of your own")};
}

Fault WriteFault(StoreDirectory& directory, const std::string& file) {
  return WriteFault(directory, file, directory.LastFileErrorNumber());
}

// What a user is told of a regular file that did not open because it is
// not believed; "" for one that is missing or not a regular file.
std::string Distrust(StoreDirectory& directory, const std::string& name) {
  struct stat info {};
  const std::string existing = directory.ExistingFileName(name);
  if (existing.empty() || !directory.StatAt(existing, info) || !S_ISREG(info.st_mode) || directory.IsTrusted(info)) {
    return "";
  }
  return DistrustAdvice(directory.DistrustReason(info));
}

// A damaged file's content is kept under a name no reader takes for a
// draw: "6col.11.damaged", or "6col.11.damaged.2" when that is taken.
std::string AsideName(StoreDirectory& directory, const std::string& name) {
  int k = 1;
  while (!directory.ExistingFileName(DamagedName(name, k)).empty()) ++k;
  return DamagedName(name, k);
}

// The numbers N of the draw files the directory holds for the game, in any
// letter case, ascending.
std::vector<int> DrawFileNumbers(StoreDirectory& directory, const GameRules& rules) {
  std::vector<int> numbers;
  for (const std::string& name : directory.DirectoryNames()) {
    if (const auto draw = DrawFileOf(name); draw && draw->game == &rules) numbers.push_back(draw->number);
  }
  std::sort(numbers.begin(), numbers.end());
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  return numbers;
}

// ".max6.col.new" and the like: a replacement that was interrupted.
std::vector<std::string> TemporaryFiles(StoreDirectory& directory) {
  std::vector<std::string> names;
  for (const std::string& name : directory.DirectoryNames()) {
    if (const auto file = StoreFileOf(name); file && file->kind == StoreFileKind::Temporary) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

std::string DistrustAdvice(const std::string& reason) {
  return reason + _("; not believed, and nothing of its game is read or changed: if it is yours, make it yours "
                    "alone (chown, chmod go-w), else ask its owner to remove it");
}

std::optional<Fault> CounterFault(const GameRules& rules, const CounterReading& reading) {
  switch (reading.status) {
    case CounterStatus::Missing:
      return Fault{FaultKind::CannotOpen, rules.CounterFileName, 0,
                   reading.distrust.empty() ? "" : DistrustAdvice(reading.distrust)};
    case CounterStatus::Invalid: return Fault{FaultKind::NotACount, rules.CounterFileName};
    case CounterStatus::BlankBesideDraws: return Fault{FaultKind::BlankCounter, rules.CounterFileName};
    case CounterStatus::Valid: break;
  }
  return std::nullopt;
}

CounterReading Store::ReadCounter(const GameRules& rules) const {
  // A directory or an unreadable file opens but reads as empty: not a count.
  std::string distrust;
  if (!directory_->OpenBelievedForReading(rules.CounterFileName, &distrust)) {
    // A game the screens do not know is empty until its first write lays
    // its counter down; with a draw file beside it, the counter was lost.
    const bool empty = distrust.empty() && !OnScreens(rules) &&
                       directory_->ExistingFileName(rules.CounterFileName).empty() &&
                       directory_->ExistingFileName(DrawFileName(rules, 1)).empty();
    return {empty ? CounterStatus::Valid : CounterStatus::Missing, 0, distrust};
  }
  const std::string word = directory_->ReadWord();
  directory_->CloseFile();
  if (word.empty()) {
    const bool drawsStored = !directory_->ExistingFileName(DrawFileName(rules, 1)).empty();
    return {drawsStored ? CounterStatus::BlankBesideDraws : CounterStatus::Valid, 0};
  }
  int32_t count = 0;
  if (!ParseCount(word, kMostDraws, count)) return {CounterStatus::Invalid, 0};
  return {CounterStatus::Valid, static_cast<int16_t>(count)};
}

DrawReading Store::ReadDraw(const GameRules& rules, int n) const {
  if (!directory_->OpenBelievedForReading(DrawFileName(rules, n))) {
    DrawReading missing;
    missing.draw.size = rules.NumbersPerDraw;
    return missing;
  }
  const DrawReading reading = ReadDrawNumbers(rules, *directory_);
  directory_->CloseFile();
  return reading;
}

bool Store::DrawFileOpens(const GameRules& rules, int n, std::string* distrust) const {
  return directory_->CanOpenBelieved(DrawFileName(rules, n), distrust);
}

void Store::ReadDrawLines(const GameRules& rules, int n, const std::function<bool(const std::string&)>& line) const {
  directory_->OpenBelievedForReading(DrawFileName(rules, n));
  while (line(directory_->ReadLine()) && !directory_->AtEndOfFile()) {
  }
  directory_->CloseFile();
}

StoredDraws Store::ReadAll(const GameRules& rules) const {
  StoredDraws stored;
  DirectoryListingScope listing(directory_->Listing());
  stored.counter = ReadCounter(rules);
  stored.fault = CounterFault(rules, stored.counter);
  if (stored.fault) return stored;
  const auto readDraw = [&](int n) { return ReadDraw(rules, n); };
  if (ReadIndexedDraws(*directory_, rules, stored.counter.count, readDraw, stored.draws)) return stored;
  const DrawIndexSeal seal(*directory_);
  stored.draws.reserve(static_cast<size_t>(stored.counter.count));
  const std::vector<std::optional<DrawReading>> early = ReadDrawFilesInParallel(*directory_, rules,
                                                                                stored.counter.count);
  for (int n = 1; n <= stored.counter.count; ++n) {
    const auto k = static_cast<size_t>(n - 1);
    const DrawReading reading = k < early.size() && early[k] ? *early[k] : ReadDraw(rules, n);
    const std::string fault = DrawFault(rules, reading);
    if (!fault.empty()) {
      const FaultKind kind = reading.opened ? FaultKind::DrawUnsound : FaultKind::CannotOpen;
      const std::string name = DrawFileName(rules, n);
      stored.fault = Fault{kind, name, 0, reading.opened ? fault : Distrust(*directory_, name)};
      break;
    }
    stored.draws.push_back(reading.draw);
  }
  if (!stored.fault) SaveDrawIndex(*directory_, rules, seal, stored.draws);
  return stored;
}

StoredDraws Store::ReadAllPublished(const GameRules& rules) const {
  StoredDraws stored = ReadAll(rules);
  if (stored.fault) return stored;
  PublishedReading reading = ReadPublished(*directory_, rules, stored.draws);
  stored.published = std::move(reading.facts);
  // A file that reads whole again was cut short by a failed read: its
  // facts were read in part all the same.
  if (reading.damaged) {
    stored.sideFault = SideFileFault(*directory_, rules);
    if (!stored.sideFault) stored.sideFault = Fault{FaultKind::CannotOpen, rules.PublishedFileName};
  }
  return stored;
}

int16_t Store::LongestSoundRun(const GameRules& rules) const {
  DirectoryListingScope listing(directory_->Listing());
  int16_t n = 0;
  while (n < kMostDraws && gBreakRequested == 0 && IsSoundDraw(rules, ReadDraw(rules, n + 1))) ++n;
  return n;
}

std::optional<Fault> Store::Write(const std::function<std::optional<Fault>(StoreWriter&)>& work) {
  const LockFile lock(*directory_, kStoreLockFile, LockMode::Exclusive, waiter_);
  if (!lock.Held()) return lock.Problem();
  DirectoryListingScope listing(directory_->Listing());
  StoreWriter writer(*this);
  std::optional<Fault> fault = work(writer);
  if (!fault) changed_ = true;
  return fault;
}

std::optional<Fault> Store::RemoveLast(const GameRules& rules, int last, RemovedDraws& removed,
                                       const std::function<std::optional<Fault>(const RemovedDraws&)>& before) {
  return Write([&](StoreWriter& writer) -> std::optional<Fault> {
    const CounterReading reading = ReadCounter(rules);
    if (auto fault = CounterFault(rules, reading)) return fault;
    removed.countBefore = removed.countAfter = reading.count;
    if (last > reading.count) {
      return Fault{FaultKind::NotStored, "", 0,
                   Plural(reading.count, "only {} draw is stored", "only {} draws are stored")};
    }
    const auto kept = static_cast<int16_t>(reading.count - last);
    std::vector<Draw> draws;
    for (int n = kept + 1; n <= reading.count; ++n) {
      removed.draws.push_back(ReadDraw(rules, n));
      draws.push_back(removed.draws.back().draw);
    }
    removed.published = ReadPublished(*directory_, rules, draws, kept + 1).facts;
    if (before) {
      if (auto fault = before(removed)) return fault;
    }
    if (auto fault = writer.Truncate(rules, reading.count, kept)) return fault;
    removed.countAfter = kept;
    return std::nullopt;
  });
}

// A counter that is not a valid count names no files to remove.
std::optional<Fault> Store::EraseAll(const GameRules& rules) {
  return Write(
      [&](StoreWriter& writer) { return writer.Truncate(rules, ReadCounter(rules).count, 0, kEmptyCounterContent); });
}

CounterRepair Store::ExamineBlankCounter(const GameRules& rules) const {
  CounterRepair repair;
  DirectoryListingScope listing(directory_->Listing());
  repair.soundRun = LongestSoundRun(rules);
  for (int n : DrawFileNumbers(*directory_, rules)) {
    if (n <= repair.soundRun) continue;
    const std::string fault = DrawFault(rules, ReadDraw(rules, n));
    if (n == repair.soundRun + 1) {
      repair.damaged = DrawFileName(rules, n);
      repair.damagedFault = fault;
    }
    (fault.empty() ? repair.soundAfter : repair.unsoundAfter)
        .push_back(directory_->ExistingFileName(DrawFileName(rules, n)));
  }
  return repair;
}

std::optional<Fault> Store::RepairBlankCounter(const GameRules& rules, CounterRepair& repair) {
  repair = {};
  return Write([&](StoreWriter&) -> std::optional<Fault> {
    if (ReadCounter(rules).status != CounterStatus::BlankBesideDraws) return std::nullopt;
    repair = ExamineBlankCounter(rules);
    if (!repair.soundAfter.empty()) return std::nullopt;
    for (const std::string& name : repair.unsoundAfter) {
      const std::string aside = AsideName(*directory_, name);
      if (directory_->RenameAt(name, aside) != 0) return Fault(FaultKind::CannotWrite, name, 0, "", errno);
      directory_->Listing().NoteRemoved(name);
      directory_->Listing().NoteCreated(aside);
      repair.keptAside.emplace_back(name, aside);
    }
    DropDrawIndex(*directory_, rules);
    if (!directory_->ReplaceFile(rules.CounterFileName, CounterContent(repair.soundRun)))
      return WriteFault(*directory_, rules.CounterFileName);
    repair.setTo = repair.soundRun;
    return std::nullopt;
  });
}

std::optional<Fault> Store::DropStalePublished(const GameRules& rules, size_t& dropped, std::string& aside) {
  dropped = 0;
  return Write([&](StoreWriter& writer) -> std::optional<Fault> {
    const StoredDraws now = ReadAll(rules);
    if (now.fault) return now.fault;
    const PublishedReading reading = ReadPublished(*directory_, rules, now.draws);
    dropped = static_cast<size_t>(std::count_if(reading.problems.begin(), reading.problems.end(),
                                                [](const PublishedProblem& problem) { return problem.line > 0; }));
    if (reading.damaged) {
      if (auto put = writer.PutSideFileAside(rules, aside)) return put;
    }
    StoredDraws read = now;
    read.published = reading.facts;
    return writer.ReplacePublished(rules, read.Records());
  });
}

std::optional<Fault> Store::RemoveIndex(const GameRules& rules) {
  return Write([&](StoreWriter&) -> std::optional<Fault> {
    DropDrawIndex(*directory_, rules);
    const std::string name = IndexFileName(rules);
    if (faccessat(directory_->Descriptor(), name.c_str(), F_OK, 0) == 0) {
      return Fault(FaultKind::CannotWrite, name, 0, "", EPERM);
    }
    return std::nullopt;
  });
}

Leftovers Store::FindLeftovers() const {
  Leftovers found;
  for (const GameRules& rules : AllGames()) {
    const CounterReading counter = ReadCounter(rules);
    if (counter.status != CounterStatus::Valid) continue;
    for (int n : DrawFileNumbers(*directory_, rules)) {
      if (n > counter.count) found.drawFiles.push_back(directory_->ExistingFileName(DrawFileName(rules, n)));
    }
  }
  found.temporary = TemporaryFiles(*directory_);
  return found;
}

std::optional<Fault> Store::RemoveLeftovers(Leftovers& removed) {
  removed = {};
  return Write([&](StoreWriter&) -> std::optional<Fault> {
    const Leftovers found = FindLeftovers();
    for (const auto* names : {&found.drawFiles, &found.temporary}) {
      for (const std::string& name : *names) {
        if (directory_->UnlinkAt(name) != 0 && errno != ENOENT) return WriteFault(*directory_, name, errno);
        directory_->Listing().NoteRemoved(name);
      }
    }
    removed = found;
    return std::nullopt;
  });
}

std::vector<DrawRecord> StoredDraws::Records() const {
  std::vector<DrawRecord> records;
  records.reserve(draws.size());
  for (size_t k = 0; k < draws.size(); ++k) {
    records.push_back({static_cast<int>(k + 1), draws[k], k < published.size() ? published[k] : Published{}});
  }
  return records;
}

std::optional<Fault> StoreWriter::Append(const GameRules& rules, int16_t count, std::span<const Draw> draws,
                                         const ProgressFunction& progress) {
  return AppendDraws(rules, count, draws, progress, {});
}

std::optional<Fault> StoreWriter::AppendRecords(const GameRules& rules, int16_t count,
                                                std::span<const DrawRecord> store, bool rewriteFacts,
                                                const ProgressFunction& progress) {
  std::vector<Draw> added;
  for (const DrawRecord& record : store) {
    if (record.number > count) added.push_back(record.draw);
  }
  return AppendDraws(rules, count, added, progress, rewriteFacts ? store : std::span<const DrawRecord>());
}

// facts: the whole store's records for the side file, or none to leave it.
std::optional<Fault> StoreWriter::AppendDraws(const GameRules& rules, int16_t count, std::span<const Draw> draws,
                                              const ProgressFunction& progress, std::span<const DrawRecord> facts) {
  if (auto fault = SideFileFault(store_.Directory(), rules)) return fault;
  if (auto full = TooManyDrawsFault(static_cast<size_t>(count), draws.size())) return full;
  int n = count;
  // A failed change takes back the files it wrote (and only those), so
  // that a full disk is not left full by the draws that were refused.
  auto failed = [&](const std::string& name) {
    Fault fault = WriteFault(store_.Directory(), name);
    for (int k = n; k > count; --k) store_.Directory().EraseFile(DrawFileName(rules, k));
    return fault;
  };
  for (const Draw& draw : draws) {
    // Above the counter a torn file is never read, so one flush for the
    // whole batch is enough.
    const std::string name = DrawFileName(rules, n + 1);
    if (!store_.Directory().WriteFileUnsynced(name, DrawFileContent(draw))) return failed(name);
    ++n;
    if (progress) progress(static_cast<size_t>(n - count));
  }
  if (!draws.empty())
    ExtendDrawIndex(store_.Directory(), rules, count, draws, [&](int k) { return store_.ReadDraw(rules, k); });
  if (!draws.empty() && !store_.Directory().SyncFileSystem()) return failed(rules.CounterFileName);
  if (!facts.empty()) {
    if (auto fault = ReplacePublished(rules, facts)) {
      for (int k = n; k > count; --k) store_.Directory().EraseFile(DrawFileName(rules, k));
      return fault;
    }
  }
  if (!draws.empty() && !store_.Directory().ReplaceFile(rules.CounterFileName, CounterContent(n)))
    return failed(rules.CounterFileName);
  return std::nullopt;
}

StoredDraws StoreWriter::ReadForChange(const GameRules& rules) const {
  StoredDraws stored = store_.ReadAllPublished(rules);
  stored.published.resize(stored.draws.size());  // a change adds to or rewrites every draw's facts
  if (!stored.fault && stored.sideFault) stored.fault = stored.sideFault;
  return stored;
}

std::optional<Fault> StoreWriter::ReplacePublished(const GameRules& rules, std::span<const DrawRecord> store) {
  if (auto fault = SideFileFault(store_.Directory(), rules)) return fault;
  const std::string content = PublishedContent(rules, store);
  if (content.empty()) {
    if (!SideFileName(store_.Directory(), rules).empty() &&
        !store_.Directory().EraseFile(SideFileName(store_.Directory(), rules))) {
      return Fault(FaultKind::CannotWrite, rules.PublishedFileName, 0, "", errno);
    }
    return std::nullopt;
  }
  if (!store_.Directory().ReplaceFile(rules.PublishedFileName, content))
    return WriteFault(store_.Directory(), rules.PublishedFileName);
  return std::nullopt;
}

std::optional<Fault> StoreWriter::Truncate(const GameRules& rules, int16_t count, int16_t kept,
                                           const std::string& counterContent) {
  if (auto fault = SideFileFault(store_.Directory(), rules)) return fault;
  CutDrawIndex(store_.Directory(), rules, kept);
  if (!store_.Directory().ReplaceFile(rules.CounterFileName,
                                      counterContent.empty() ? CounterContent(kept) : counterContent)) {
    return WriteFault(store_.Directory(), rules.CounterFileName);
  }
  // Lines above the counter are already ignored: a failure here leaves the
  // store valid, and is reported once the draw files are gone.
  std::optional<Fault> fault;
  if (const std::string name = SideFileName(store_.Directory(), rules); !name.empty()) {
    const std::string content = PublishedKept(store_.Directory(), rules, kept);
    const bool trimmed = content.empty() ? store_.Directory().EraseFile(name)
                                         : store_.Directory().ReplaceFile(name, content);
    if (!trimmed) fault = Fault(FaultKind::CannotWrite, rules.PublishedFileName, 0, "", errno);
  }
  for (int n = count; n > kept; --n) store_.Directory().EraseFile(DrawFileName(rules, n));
  return fault;
}

std::optional<Fault> StoreWriter::RemoveGameFiles(const GameRules& rules) {
  StoreDirectory& directory = store_.Directory();
  const CounterReading counter = store_.ReadCounter(rules);
  if (auto fault = CounterFault(rules, counter)) return fault;
  if (auto fault = Truncate(rules, counter.count, 0)) return fault;
  DropDrawIndex(directory, rules);
  for (int n : DrawFileNumbers(directory, rules)) directory.EraseFile(DrawFileName(rules, n));
  if (!directory.ExistingFileName(rules.CounterFileName).empty() && !directory.EraseFile(rules.CounterFileName))
    return WriteFault(directory, rules.CounterFileName);
  return std::nullopt;
}

std::optional<Fault> StoreWriter::PutSideFileAside(const GameRules& rules, std::string& aside) {
  const std::string name = SideFileName(store_.Directory(), rules);
  if (name.empty()) return std::nullopt;
  aside = AsideName(store_.Directory(), name);
  if (rename(name.c_str(), aside.c_str()) != 0) return Fault(FaultKind::CannotWrite, name, 0, "", errno);
  store_.Directory().Listing().NoteRemoved(name);
  store_.Directory().Listing().NoteCreated(aside);
  return std::nullopt;
}
