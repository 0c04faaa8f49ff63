#include <algorithm>
#include <cctype>
#include <optional>
#include <span>
#include <string>

#include "app/GameTexts.h"
#include "app/MenuCommands.h"
#include "app/ProgramState.h"
#include "app/StoreWait.h"
#include "app/WriteFailure.h"
#include "console/Console.h"
#include "console/Window.h"
#include "core/Store.h"
#include "draws/DrawFiles.h"
#include "draws/NumberEntry.h"

namespace {

std::string UpperCase(std::string name) {
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return name;
}

// Why no draw can be added now, or "" when one can. A counter that cannot
// be trusted must not lead to a draw file being written over.
std::string RefusalText(const GameRules& rules, CounterReading reading) {
  std::string counterName = UpperCase(rules.CounterFileName);
  switch (reading.status) {
    case CounterStatus::Missing: return "Nema datoteke " + counterName + "!";
    case CounterStatus::Invalid:
    case CounterStatus::BlankBesideDraws: return "Neispravna datoteka " + counterName + "!";
    case CounterStatus::Valid: break;
  }
  if (reading.count >= kMostDraws) return "Uneseno je najvise kola: " + std::to_string(kMostDraws) + "!";
  return "";
}

void ShowRefusal(ProgramState& state, const std::string& text) {
  DrawWindow(20, 10, 40, 3, 14, 1, "Informacije");
  WriteAt(21, 11, text);
  WriteAt(21, 12, "Pritisnite bilo koju tipku...");
  state.LastKey = ReadKey();
}

void ShowInformation(uint8_t left, uint8_t top, const char* title, const std::string& text) {
  DrawWindow(left, top, 40, 2, 14, 1, title);
  WriteAt(static_cast<uint8_t>(left + 1), static_cast<uint8_t>(top + 1), text);
}

void DrawEntryWindow(const GameRules& rules, int16_t stored) {
  DrawWindow(10, 5, 60, 13, 14, 1, "Unos");
  WriteAt(11, 6, "Unesite brojeve novog kola:");
  WriteAt(11, 7, TextsOf(rules).EntryCountLabel);
  WriteNumber(stored);
  WriteText(" kola");
}

void SortNumbers(const GameRules& rules, int16_t* numbers) {
  for (int i = 1; i < rules.NumbersPerDraw; ++i) {
    for (int j = i + 1; j <= rules.NumbersPerDraw; ++j) {
      if (numbers[i] > numbers[j]) std::swap(numbers[i], numbers[j]);
    }
  }
}

// Under the write lock: the count read again, then the draw file after the
// draws really stored, then the counter. No key is read while it is held.
// A failed write leaves the counter as it was, so nothing names a draw
// that is not stored; a refusal is returned as its text.
std::optional<Fault> StoreDraw(ProgramState& state, const GameRules& rules, const Draw& draw, std::string& refusal) {
  Store& store = state.DataStore;
  store.SetLockWaiter(ScreenLockWaiter(state));
  return store.Write([&](StoreWriter& writer) -> std::optional<Fault> {
    const CounterReading reading = store.ReadCounter(rules);
    refusal = RefusalText(rules, reading);
    if (!refusal.empty()) return std::nullopt;
    ShowInformation(21, 11, "Informacije",
                    "Upisivanje brojeva u dat. " + DrawFileName(rules, reading.count + 1) + "...");
    return writer.Append(rules, reading.count, std::span(&draw, 1));
  });
}

}  // namespace

// The files are written only once the draw is complete: the draw file
// first, the counter last, each replaced atomically, so a stop at any
// moment leaves either the old store or the new one. The counter is read
// again under the write lock, so a draw that another program stored in
// the meantime is never written over.
void EnterNewDraw(ProgramState& state, const GameRules& rules) {
  CounterReading reading = ReadDrawCount(state, rules);
  std::string refusal = RefusalText(rules, reading);
  if (!refusal.empty()) {
    ShowRefusal(state, refusal);
    return;
  }
  ShowInformation(21, 11, "Informacije", TextsOf(rules).UpdateCountText);
  DrawEntryWindow(rules, reading.count);
  int16_t* numbers = state.DrawNumbers.For(rules);
  AskDrawNumbers(state, rules, numbers, 7);
  ShowInformation(20, 10, "Informacje", "Sortiranje brojeva...");
  SortNumbers(rules, numbers);
  const std::optional<Fault> fault = StoreDraw(state, rules, DrawOf(rules, numbers), refusal);
  if (!refusal.empty()) ShowRefusal(state, refusal);
  ShowStoreFailure(state, rules, fault);
}
