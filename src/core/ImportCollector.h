#pragma once
// Where the readers of a history put what they find, within bounds: a
// file of a million bad lines would otherwise take gigabytes of messages.

#include <algorithm>
#include <cstddef>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/GameRules.h"
#include "core/ParsedHistory.h"

struct ImportCollector {
  const GameRules& rules;
  ParsedHistory& history;

  // Past the first few reasons the rest are only counted, and a reason
  // given again is counted with the first line that gave it. A reason may
  // be a function that words it, called only when it is needed.
  template <typename Reason>
  void Fault(int line, Reason&& reason) {
    std::string text;
    if constexpr (std::is_invocable_v<Reason>) {
      text = reason();
    } else {
      text = std::forward<Reason>(reason);
    }
    std::vector<ImportFault>& kept = history.faults;
    const auto same = std::find_if(kept.begin(), kept.end(), [&](const ImportFault& f) { return f.reason == text; });
    if (same != kept.end()) {
      ++same->repeats;
      if (same->nextLines.size() < kMostNextLines) same->nextLines.push_back(line);
    } else if (kept.size() < kMostKeptFaults) {
      kept.push_back({line, std::move(text)});
    } else {
      ++history.moreFaults;
    }
  }

  // Warnings come only from a file without faults, of no more draws than
  // a store holds: a few per draw at most.
  template <typename Reason>
  void Warning(int line, Reason&& reason) {
    if constexpr (std::is_invocable_v<Reason>) {
      history.warnings.push_back({line, reason()});
    } else {
      history.warnings.push_back({line, std::string(std::forward<Reason>(reason))});
    }
  }

  // Every fault so far, kept or counted.
  size_t Found() const {
    size_t found = history.moreFaults;
    for (const ImportFault& fault : history.faults) found += 1 + fault.repeats;
    return found;
  }
};
