#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <unordered_set>

#include "cli/CliSupport.h"
#include "cli/Command.h"
#include "cli/TableOutput.h"
#include "core/HistoryImport.h"
#include "core/ImportDraws.h"
#include "core/InputFile.h"
#include "core/Plural.h"
#include "core/Translation.h"

namespace {

constexpr size_t kBytesPerMebibyte = size_t{1} << 20;
constexpr size_t kMostMebibytes = kMostHistoryBytes / kBytesPerMebibyte;

// "100.0 MiB", rounded up so that a size just past the limit never shows
// as the limit itself.
std::string Mebibytes(uint64_t bytes) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f MiB", std::ceil(static_cast<double>(bytes) * 10 / kBytesPerMebibyte) / 10);
  return text;
}

// Why the history could not be read, or empty when it was read whole.
std::string InputFault(const InputFile& input) {
  if (input.error != 0) return std::strerror(input.error);
  if (input.sizeRefused > 0) {
    return Fmt(_("{} is larger than any history of draws ({} MiB at most)"),
               ReadableNumber(Mebibytes(input.sizeRefused)), kMostMebibytes);
  }
  if (input.tooLarge) {
    return Fmt(_("more than {} MiB, larger than any history of draws (reading stopped there)"), kMostMebibytes);
  }
  return "";
}

// "3, 4 and 5"
std::string ListText(const std::vector<std::string>& items) {
  std::string text;
  for (size_t k = 0; k < items.size(); ++k)
    text += (k == 0 ? "" : k + 1 == items.size() ? _(" and ") : ", ") + items[k];
  return text;
}

// Faults and warnings with the same reason said once, at their first line,
// with how many more lines give it; past the first kMostKeptFaults reasons
// only counted.
void PrintFaults(const std::string& name, const std::vector<ImportFault>& faults, size_t more,
                 const std::string& what) {
  std::vector<ImportFault> grouped;
  for (const ImportFault& fault : faults) {
    const auto same = std::find_if(grouped.begin(), grouped.end(),
                                   [&](const ImportFault& kept) { return kept.reason == fault.reason; });
    if (same == grouped.end()) {
      grouped.push_back(fault);
      continue;
    }
    same->repeats += 1 + fault.repeats;
    for (size_t k = 0; same->nextLines.size() < kMostNextLines && k <= fault.nextLines.size(); ++k) {
      same->nextLines.push_back(k == 0 ? fault.line : fault.nextLines[k - 1]);
    }
  }
  if (grouped.size() > kMostKeptFaults) {
    for (size_t k = kMostKeptFaults; k < grouped.size(); ++k) more += 1 + grouped[k].repeats;
    grouped.resize(kMostKeptFaults);
  }
  for (const ImportFault& fault : grouped) {
    std::string reason = fault.reason;
    if (fault.repeats > 0) {
      std::vector<std::string> lines;
      for (int line : fault.nextLines) lines.push_back(std::to_string(line));
      if (const size_t unnamed = fault.repeats - lines.size(); unnamed > 0) {
        lines.push_back(Fmt(_("{} more"), unnamed));
      }
      reason += Fmt(Plural(fault.repeats, "; the same on {} more line", "; the same on {} more lines") + " ({})",
                    ListText(lines));
    }
    PrintFault(fault.line > 0 ? name + ":" + std::to_string(fault.line) : name, reason);
  }
  if (more > 0) {
    PrintFault(name, std::string_view(what) == "warning"
                         ? Plural(more, "... and {} more warning", "... and {} more warnings")
                         : Plural(more, "... and {} more fault", "... and {} more faults"));
  }
}

// The file's warnings about itself and the draws to be added, and those
// of the draws beside the stored ones, in line order.
std::vector<ImportFault> WarningsOfAdded(const ParsedHistory& parsed, const ImportOutcome& outcome) {
  std::unordered_set<int> added;
  for (size_t k : outcome.addedDraws) added.insert(parsed.draws[k].line);
  std::vector<ImportFault> warnings = parsed.fileWarnings;
  for (const ImportFault& warning : parsed.warnings) {
    if (added.contains(warning.line)) warnings.push_back(warning);
  }
  warnings.insert(warnings.end(), outcome.warnings.begin(), outcome.warnings.end());
  std::stable_sort(warnings.begin(), warnings.end(),
                   [](const ImportFault& a, const ImportFault& b) { return a.line < b.line; });
  return warnings;
}

// The first and the last three draws to be added as they would be stored,
// so that a wrong choice of columns shows before anything is written.
void ShowAddedDraws(const GameRules& rules, std::span<const ParsedDraw> draws, const ImportOutcome& outcome) {
  ResultTable table{{N_("draw"), N_("label"), N_("date"), N_("numbers"), N_("bonus")}, {}, -1};
  constexpr size_t kShown = 3;
  const std::vector<size_t>& added = outcome.addedDraws;
  if (added.empty()) return;
  for (size_t k = 0; k < added.size(); ++k) {
    if (k == kShown && added.size() > 2 * kShown) {
      table.rows.push_back({std::string("..."), std::string(), std::string(), std::string(), std::string()});
      k = added.size() - kShown;
    }
    const ParsedDraw& draw = draws[added[k]];
    const Published& facts = draw.published;
    table.rows.push_back({int64_t{outcome.storedBefore} + 1 + static_cast<int64_t>(k), facts.label,
                          DateText(facts.date), DrawText(rules, draw.draw),
                          facts.bonus != 0 ? std::to_string(facts.bonus) : ""});
  }
  std::cout << GameName(rules) << ": " << _("the draws to add as they would be stored") << '\n';
  WritePersonTable(std::cout, table);
}

// "dates and bonus numbers"
std::string AddedFacts(const ImportOutcome& outcome) {
  std::vector<std::string> kinds;
  if (outcome.datesAdded) kinds.emplace_back(_("dates"));
  if (outcome.labelsAdded) kinds.emplace_back(_("labels"));
  if (outcome.bonusesAdded) kinds.emplace_back(_("bonus numbers"));
  return ListText(kinds);
}

// "6/45: writing draw 1200 of 3124", kept on one line of the terminal.
void ShowProgress(const GameRules& rules, size_t written, size_t total) {
  if (written % 100 != 0 && written != total) return;
  std::cerr << '\r' << GameName(rules) << ": " << Fmt(_("writing draw {} of {}"), written, total) << std::flush;
}

void ClearProgress() { std::cerr << "\r\033[K" << std::flush; }

class ImportCommand : public Command {
 public:
  void AddOptions(CLI::App& command) override {
    AddGameOption(command, game_);
    command
        .add_option(
            "--numbers,--columns", columns_,
            _("the fields that hold the numbers, e.g. 3-8 or 2,4,5,6,7,8 (else the header's names, else every whole number)"))
        ->type_name("LIST");
    const auto field = WholeNumber(1, 9999, _("a field"));
    command.add_option("--date", dateColumn_, _("the field that holds the date"))->transform(field)->type_name("COL");
    command.add_option("--bonus", bonusColumn_, _("the field that holds the bonus number"))
        ->transform(field)
        ->type_name("COL");
    command.add_option("--label", labelColumn_, _("the field that holds the lottery's own draw number"))
        ->transform(field)
        ->type_name("COL");
    command.add_flag("--strict", strict_, _("make every warning a fault"));
    command.add_flag("--reverse", reverse_, _("the file lists the newest draw first (when it has no dates)"));
    command.add_flag("--append", append_,
                     _("store after the stored draws what would be refused: a file that cannot be recognised, a draw "
                       "dated before the store or with a stored label"));
    command.add_flag("--dry-run", dryRun_, _("check everything and write nothing"));
    command.add_option("FILE", file_, _("the history file, or - for standard input"))->required()->type_name("");
  }

  void CheckValues() override {
    if (columns_.empty()) return;
    const auto list = ParseColumnList(columns_);
    if (!list) throw UsageError{Fmt(_("--numbers: \"{}\" is not a list such as 3-8 or 2,4,5,6,7,8"), columns_)};
    columnList_ = *list;
  }

  int Run(const CommandContext& context) override;

 private:
  std::string game_;
  std::string columns_;
  std::vector<int> columnList_;
  std::string file_;
  int dateColumn_ = 0;
  int bonusColumn_ = 0;
  int labelColumn_ = 0;
  bool strict_ = false;
  bool reverse_ = false;
  bool append_ = false;
  bool dryRun_ = false;
};

int ImportCommand::Run(const CommandContext& context) {
  const GameRules& rules = GameOf(game_);
  const std::string path = Absolute(file_, context.startDirectory);
  const std::string name = file_;
  const InputFile input = path == "-" ? ReadInputFile(STDIN_FILENO, kMostHistoryBytes)
                                      : ReadInputFile(path, kMostHistoryBytes);
  if (const std::string fault = InputFault(input); !fault.empty()) {
    PrintFault(name, fault);
    return kExitFailure;
  }
  const ImportOptions options{columnList_, dateColumn_, bonusColumn_, labelColumn_, reverse_};
  const ParsedHistory parsed = ParseHistory(input.text, rules, options);
  if (!parsed.faults.empty()) {
    PrintFaults(name, parsed.faults, parsed.moreFaults, "fault");
    return kExitFailure;
  }
  auto warn = [&](const std::vector<ImportFault>& warnings) {
    std::vector<ImportFault> worded = warnings;
    for (ImportFault& warning : worded) warning.reason = Fmt(_("warning: {}"), warning.reason);
    PrintFaults(name, worded, 0, "warning");
  };
  std::vector<ImportFault> warnings;
  bool refused = false;
  auto proceed = [&](const ImportOutcome& planned) {
    warnings = WarningsOfAdded(parsed, planned);
    if (strict_ && !warnings.empty()) {
      PrintFaults(name, warnings, 0, "fault");
      refused = true;
      return false;
    }
    if (!dryRun_) warn(warnings);
    return true;
  };
  const bool showProgress = StandardErrorIsTerminal() && !dryRun_;
  bool progressShown = false;
  auto progress = [&](size_t written, size_t total) {
    if (!showProgress) return;
    progressShown = true;
    ShowProgress(rules, written, total);
  };
  const ImportRequest request{append_, dryRun_, Today()};
  const ImportOutcome outcome = ImportDraws(context.store, rules, parsed.draws, request, progress, proceed);
  if (progressShown) ClearProgress();
  if (outcome.fault) {
    // A stored draw that the file does not hold is the file's fault; any
    // other is the store's, and names its own file.
    if (outcome.fault->what == FaultKind::NotStored) {
      Fault fault = *outcome.fault;
      fault.file = name;
      PrintFault(fault);
    } else {
      PrintFault(*outcome.fault);
    }
    return kExitFailure;
  }
  if (refused) return kExitFailure;
  if (dryRun_) ShowAddedDraws(rules, parsed.draws, outcome);
  std::cout << GameName(rules) << ": " << Plural(parsed.draws.size(), "{} draw read", "{} draws read") << ", ";
  if (outcome.alreadyStored > 0) std::cout << Fmt(_("{} already stored"), outcome.alreadyStored) << ", ";
  std::cout << Fmt(_("{} added, {} stored"), outcome.added, outcome.stored);
  if (outcome.completed > 0) {
    std::cout << "; "
              << Fmt(PluralForm(static_cast<long>(outcome.completed), "{1} added to {2} stored draw",
                                "{1} added to {2} stored draws"),
                     AddedFacts(outcome), outcome.completed);
  }
  if (outcome.appended > 0) {
    std::cout << "; "
              << Fmt(PluralForm(static_cast<long>(outcome.appended), "--append put {1} draw after stored draw {2}",
                                "--append put {1} draws after stored draw {2}"),
                     outcome.appended, outcome.storedBefore);
  }
  std::cout << (dryRun_ ? _(" (dry run: nothing written)") : "") << '\n';
  if (dryRun_) {
    std::cout.flush();
    warn(warnings);
  }
  return kExitSuccess;
}

}  // namespace

std::unique_ptr<Command> MakeImportCommand() { return std::make_unique<ImportCommand>(); }
