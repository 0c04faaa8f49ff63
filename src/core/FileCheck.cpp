#include "core/FileCheck.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/BreakRequest.h"
#include "core/FileAccess.h"
#include "core/ParallelFiles.h"
#include "core/Store.h"

namespace {

std::optional<Fault> SettingsFault(StoreDirectory& directory) {
  // A directory opens on this system but is no settings file.
  if (!directory.CanOpenForReading(SettingsFile)) return Fault{FaultKind::CannotOpen, SettingsFile};
  const SettingsReading reading = ReadSettingsFile(directory);
  if (!reading.opened) return Fault{FaultKind::CannotOpen, SettingsFile};
  if (reading.lines > kMostSettingsLines) return Fault{FaultKind::TooManyLines, SettingsFile};
  const StoredSettings& settings = reading.settings;
  if (settings.userName.size() > kLongestUserName) return Fault{FaultKind::UserNameTooLong, SettingsFile, 1};
  if (settings.passwordSwitch.size() > kLongestSwitch) return Fault{FaultKind::SwitchTooLong, SettingsFile, 2};
  if (settings.password.size() > kLongestPassword) return Fault{FaultKind::PasswordTooLong, SettingsFile, 3};
  return std::nullopt;
}

// A count that is not a whole number from 0 to 32767 is refused: taken as
// 0 it would hide the stored draws, and the next new draw would overwrite
// draw 1.
// Whether each of draw files 1 to count opens, asked on a few threads where
// that is worth it: with the names listed, each question only reads what
// the listing holds. Empty where they are asked in turn instead (a test's
// calls, which count their order, or too few files).
std::vector<uint8_t> DrawFilesOpen(const Store& store, const GameRules& rules, int16_t count) {
  const auto files = static_cast<size_t>(std::max<int16_t>(0, count));
  StoreDirectory& directory = store.Directory();
  if (FileThreads(files) < 2 || &directory.Files() != &SystemFiles() || !directory.Listing().IsListed()) return {};
  std::vector<uint8_t> opens(files);
  ForFilesInParallel(files, directory.Descriptor(), [&](size_t k, int) {
    opens[k] = store.DrawFileOpens(rules, static_cast<int>(k) + 1) ? 1 : 0;
    return gBreakRequested == 0;
  });
  return opens;
}

std::vector<Fault> MissingDrawFiles(const Store& store, const GameRules& rules, int16_t count, CheckScope scope) {
  // Those that did not open are asked again in turn, for the reason.
  const std::vector<uint8_t> opens = DrawFilesOpen(store, rules, count);
  std::vector<Fault> missing;
  for (int n = 1; n <= count && gBreakRequested == 0; ++n) {
    const auto k = static_cast<size_t>(n - 1);
    if (k < opens.size() && opens[k] != 0) continue;
    std::string distrust;
    if (store.DrawFileOpens(rules, n, &distrust)) continue;
    missing.emplace_back(FaultKind::CannotOpen, DrawFileName(rules, n), 0,
                         distrust.empty() ? "" : DistrustAdvice(distrust));
    if (scope == CheckScope::FirstFault) break;
  }
  return missing;
}

// Adds the step; false when it was a fault.
bool Conclude(FileCheckReport& report, CheckedFiles what, const GameRules* game, std::optional<Fault> fault) {
  report.steps.push_back({what, game, std::move(fault)});
  return report.Passed();
}

}  // namespace

FileCheckReport CheckDataFiles(const Store& store, CheckScope scope, std::span<const GameRules> games) {
  return CheckDataFiles(store, scope, GameList(games.begin(), games.end()));
}

FileCheckReport CheckDataFiles(const Store& store, CheckScope scope, const GameList& games) {
  // Read at once: the check must know every file's type.
  const DirectoryListingScope listing = store.ListingScope(ListingRead::AtOnce);
  FileCheckReport report;
  if (!Conclude(report, CheckedFiles::Settings, nullptr, SettingsFault(store.Directory()))) return report;
  for (const GameRules& rules : games) {
    const CounterReading reading = store.ReadCounter(rules);
    if (!Conclude(report, CheckedFiles::Counter, &rules, CounterFault(rules, reading))) return report;
    const std::vector<Fault> missing = MissingDrawFiles(store, rules, reading.count, scope);
    if (missing.empty()) Conclude(report, CheckedFiles::DrawFiles, &rules, std::nullopt);
    for (const Fault& fault : missing) Conclude(report, CheckedFiles::DrawFiles, &rules, fault);
    if (!missing.empty() && scope == CheckScope::FirstFault) return report;
  }
  return report;
}
