#include "core/Store.h"

#include <charconv>
#include <cerrno>

#include "core/TextFile.h"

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

Fault WriteFault(const std::string& file) { return {FaultKind::CannotWrite, file, 0, "", LastFileErrorNumber()}; }

}  // namespace

std::string DrawFileName(const GameRules& rules, int n) { return rules.DrawFilePrefix + std::to_string(n); }

std::optional<Fault> CounterFault(const GameRules& rules, const CounterReading& reading) {
  switch (reading.status) {
    case CounterStatus::Missing:
      return Fault{FaultKind::CannotOpen, rules.CounterFileName};
    case CounterStatus::Invalid:
      return Fault{FaultKind::NotACount, rules.CounterFileName};
    case CounterStatus::BlankBesideDraws:
      return Fault{FaultKind::BlankCounter, rules.CounterFileName};
    case CounterStatus::Valid:
      break;
  }
  return std::nullopt;
}

CounterReading Store::ReadCounter(const GameRules& rules) const {
  // A directory or an unreadable file opens but reads as empty: not a count.
  if (!CanOpenForReading(rules.CounterFileName) || !OpenForReading(rules.CounterFileName)) {
    return {CounterStatus::Missing, 0};
  }
  const std::string word = ReadWord();
  CloseFile();
  if (word.empty()) {
    const bool drawsStored = !ExistingFileName(DrawFileName(rules, 1)).empty();
    return {drawsStored ? CounterStatus::BlankBesideDraws : CounterStatus::Valid, 0};
  }
  int32_t count = 0;
  if (!ParseCount(word, kMostDraws, count)) return {CounterStatus::Invalid, 0};
  return {CounterStatus::Valid, static_cast<int16_t>(count)};
}

DrawReading Store::ReadDraw(const GameRules& rules, int n) const {
  DrawReading reading;
  reading.draw.size = rules.NumbersPerDraw;
  if (!OpenForReading(DrawFileName(rules, n))) return reading;
  reading.opened = true;
  for (int p = 0; p < rules.NumbersPerDraw; ++p) {
    int32_t value = 0;
    reading.draw.numbers[static_cast<size_t>(p)] =
        ParseCount(ReadWord(), INT16_MAX, value) ? static_cast<int16_t>(value) : 0;
    SkipToNextLine();
  }
  CloseFile();
  return reading;
}

StoredDraws Store::ReadAll(const GameRules& rules) const {
  StoredDraws stored;
  DirectoryListingScope listing;
  stored.counter = ReadCounter(rules);
  stored.fault = CounterFault(rules, stored.counter);
  if (stored.fault) return stored;
  stored.draws.reserve(static_cast<size_t>(stored.counter.count));
  for (int n = 1; n <= stored.counter.count; ++n) {
    const DrawReading reading = ReadDraw(rules, n);
    const std::string fault = DrawFault(rules, reading);
    if (!fault.empty()) {
      const FaultKind kind = reading.opened ? FaultKind::DrawUnsound : FaultKind::CannotOpen;
      stored.fault = Fault{kind, DrawFileName(rules, n), 0, reading.opened ? fault : ""};
      break;
    }
    stored.draws.push_back(reading.draw);
  }
  return stored;
}

int16_t Store::LongestSoundRun(const GameRules& rules) const {
  DirectoryListingScope listing;
  int16_t n = 0;
  while (n < kMostDraws && gBreakRequested == 0 && IsSoundDraw(rules, ReadDraw(rules, n + 1))) ++n;
  return n;
}

std::optional<Fault> Store::Write(const std::function<std::optional<Fault>(StoreWriter&)>& work) {
  const LockFile lock(kStoreLockFile, LockMode::Exclusive, waiter_);
  if (!lock.Held()) return lock.Problem();
  DirectoryListingScope listing;
  StoreWriter writer(*this);
  return work(writer);
}

std::optional<Fault> Store::RemoveLast(const GameRules& rules, int last, RemovedDraws& removed) {
  return Write([&](StoreWriter& writer) -> std::optional<Fault> {
    const CounterReading reading = ReadCounter(rules);
    if (auto fault = CounterFault(rules, reading)) return fault;
    removed.countBefore = removed.countAfter = reading.count;
    if (last > reading.count) {
      return Fault{FaultKind::NotStored, "", 0, "only " + std::to_string(reading.count) + " draws are stored"};
    }
    const auto kept = static_cast<int16_t>(reading.count - last);
    for (int n = kept + 1; n <= reading.count; ++n) removed.draws.push_back(ReadDraw(rules, n));
    if (auto fault = writer.Truncate(rules, reading.count, kept)) return fault;
    removed.countAfter = kept;
    return std::nullopt;
  });
}

// A counter that is not a valid count names no files to remove.
std::optional<Fault> Store::EraseAll(const GameRules& rules) {
  return Write([&](StoreWriter& writer) {
    return writer.Truncate(rules, ReadCounter(rules).count, 0, kEmptyCounterContent);
  });
}

std::optional<Fault> Store::RepairBlankCounter(const GameRules& rules, int& setTo) {
  setTo = -1;
  return Write([&](StoreWriter&) -> std::optional<Fault> {
    if (ReadCounter(rules).status != CounterStatus::BlankBesideDraws) return std::nullopt;
    const int16_t run = LongestSoundRun(rules);
    if (!ReplaceFile(rules.CounterFileName, CounterContent(run))) return WriteFault(rules.CounterFileName);
    setTo = run;
    return std::nullopt;
  });
}

std::optional<Fault> StoreWriter::Append(const GameRules& rules, int16_t count, std::span<const Draw> draws,
                                         const ProgressFunction& progress) {
  if (static_cast<size_t>(count) + draws.size() > static_cast<size_t>(kMostDraws)) {
    return Fault{FaultKind::TooManyDraws, "", 0, std::to_string(static_cast<size_t>(count) + draws.size())};
  }
  int n = count;
  for (const Draw& draw : draws) {
    ++n;
    // Above the counter a torn file is never read, so one flush for the
    // whole batch is enough.
    const std::string name = DrawFileName(rules, n);
    if (!WriteFileUnsynced(name, DrawFileContent(draw))) return WriteFault(name);
    if (progress) progress(static_cast<size_t>(n - count));
  }
  if (!draws.empty() && (!SyncFileSystem() || !ReplaceFile(rules.CounterFileName, CounterContent(n)))) {
    return WriteFault(rules.CounterFileName);
  }
  return std::nullopt;
}

std::optional<Fault> StoreWriter::Truncate(const GameRules& rules, int16_t count, int16_t kept,
                                           const std::string& counterContent) {
  if (!ReplaceFile(rules.CounterFileName, counterContent.empty() ? CounterContent(kept) : counterContent)) {
    return WriteFault(rules.CounterFileName);
  }
  for (int n = count; n > kept; --n) EraseFile(DrawFileName(rules, n));
  return std::nullopt;
}
