#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <iostream>

#include "cli/CliSupport.h"
#include "cli/Command.h"
#include "core/DrawIndex.h"
#include "core/FileCheck.h"
#include "core/GamesFile.h"
#include "core/Plural.h"
#include "core/Printable.h"
#include "core/PublishedFile.h"
#include "core/TicketBook.h"
#include "core/Translation.h"

namespace {

std::string SoundRunText(const GameRules& rules, int16_t run) {
  if (run == 0) return Fmt(_("no draw file from {} on is sound"), DrawFileName(rules, 1));
  if (run == 1) return Fmt(_("{} is sound"), DrawFileName(rules, 1));
  return Fmt(_("{} to {} are sound"), DrawFileName(rules, 1), DrawFileName(rules, run));
}

// "6col.12 to 6col.100" or "6col.12".
std::string Span(const std::vector<std::string>& names) {
  return names.size() == 1 ? names.front() : Fmt(_("{} to {}"), names.front(), names.back());
}

// Sound draws after a damaged or missing one: only the user can say which
// to keep, so the repair says what it found and what the choices are.
std::string StopText(const GameRules& rules, const CounterRepair& found) {
  const std::string after = found.damaged.empty() ? DrawFileName(rules, found.soundRun + 1) : found.damaged;
  const std::string what = found.damaged.empty() ? Fmt(_("{} is missing"), after)
                                                 : Fmt(_("{} is damaged ({})"), after, found.damagedFault);
  return what +
         Fmt(PluralForm(static_cast<long>(found.soundAfter.size()), " and {1} sound draw file follows ({2})",
                        " and {1} sound draw files follow ({2})"),
             found.soundAfter.size(), Span(found.soundAfter)) +
         Fmt(_("; mend {1} and run 'tizo check --repair' again, or move {1} and the files after it out of the "
               "directory to keep the first {2}"),
             after, found.soundRun);
}

// Why a blank counter is refused, and the way out.
void ExplainBlankCounters(const Store& store) {
  for (const GameRules& rules : AllGames()) {
    if (store.ReadCounter(rules).status != CounterStatus::BlankBesideDraws) continue;
    const CounterRepair found = store.ExamineBlankCounter(rules);
    const std::string way = found.soundAfter.empty() ? Fmt(_("'tizo check --repair' sets it to {}"), found.soundRun)
                                                     : StopText(rules, found);
    PrintFault(rules.CounterFileName,
               Fmt(_("empty while draw files are stored ({}); {}"), SoundRunText(rules, found.soundRun), way));
  }
}

// False when a counter could not be set.
bool RepairBlankCounters(Store& store) {
  bool repaired = true;
  for (const GameRules& rules : AllGames()) {
    if (store.ReadCounter(rules).status != CounterStatus::BlankBesideDraws) continue;
    CounterRepair repair;
    if (const auto fault = store.RepairBlankCounter(rules, repair)) {
      PrintFault(*fault);
      repaired = false;
      continue;
    }
    if (repair.setTo < 0) {
      PrintFault(rules.CounterFileName,
                 Fmt(_("empty while draw files are stored; not set: {}"), StopText(rules, repair)));
      repaired = false;
      continue;
    }
    std::cout << "tizo: " << rules.CounterFileName << ": "
              << Fmt(_("empty while draw files are stored; setting it to {} ({})"), repair.setTo,
                     SoundRunText(rules, repair.soundRun))
              << '\n';
    for (const auto& [name, aside] : repair.keptAside) {
      std::cout << "tizo: " << name << ": " << Fmt(_("damaged, above the counter; kept as {}"), aside) << '\n';
    }
  }
  std::cout.flush();
  return repaired;
}

// Files a killed or failed change left: reported, or removed by --repair.
bool HandleLeftovers(Store& store, bool repair) {
  Leftovers found = store.FindLeftovers();
  if (found.drawFiles.empty() && found.temporary.empty()) return true;
  if (repair) {
    if (const auto fault = store.RemoveLeftovers(found)) {
      PrintFault(*fault);
      return false;
    }
  }
  const std::string hint = repair ? "" : _("; 'tizo check --repair' removes them");
  auto report = [&](const std::vector<std::string>& names, const std::string& what) {
    if (names.empty()) return;
    const std::string line = Span(names) + ": " + what + hint;
    repair ? void(std::cout << "tizo: " << line << '\n') : PrintFault(line);
  };
  const long drawFiles = static_cast<long>(found.drawFiles.size());
  const long temporary = static_cast<long>(found.temporary.size());
  report(found.drawFiles,
         repair
             ? Plural(drawFiles, "{} draw file above its counter removed", "{} draw files above their counter removed")
             : Plural(drawFiles, "{} draw file above its counter found", "{} draw files above their counter found"));
  report(found.temporary, repair ? Plural(temporary, "{} temporary file removed", "{} temporary files removed")
                                 : Plural(temporary, "{} temporary file found", "{} temporary files found"));
  return repair;
}

// The file is left alone: the next save from the program makes it private.
void WarnReadablePassword(StoreDirectory& directory) {
  const std::string name = directory.ExistingFileName(SettingsFile);
  struct stat info {};
  if (name.empty() || fstatat(directory.Descriptor(), name.c_str(), &info, 0) != 0 || (info.st_mode & 077) == 0)
    return;
  if (!ReadSettingsFile(directory).settings.password.empty())
    PrintFault(name, Fmt(_("warning: it holds the password and others may read it (chmod 600 {})"), name));
}

// The draw file is not there at all, rather than there but unreadable.
bool IsMissing(const StoreDirectory& directory, const std::string& name) {
  struct stat info {};
  return !directory.StatAt(name, info) && errno == ENOENT;
}

// A draw file's number and why it is unsound.
using UnsoundFile = std::pair<int, std::string>;

// Beyond the start-up check: every draw file's content, one that could not
// be opened named by the start-up check already.
void CheckDrawContents(const Store& store, const GameRules& rules, std::vector<UnsoundFile>& unsound) {
  store.ForEachReading(rules, store.ReadCounter(rules).count, [&](int n, const DrawReading& reading) {
    if (!reading.opened) return;
    if (std::string fault = DrawFault(rules, reading); !fault.empty()) unsound.emplace_back(n, std::move(fault));
  });
}

// What no repair mends, and the ways to mend it: the draws that it cannot
// read are the user's to put back or to take back.
void SayWhatIsLeft(const Store& store, const GameRules& rules, const std::vector<UnsoundFile>& unsound) {
  if (unsound.empty()) return;
  const int count = store.ReadCounter(rules).count;
  const std::string first = DrawFileName(rules, unsound.front().first);
  const int takeBack = count - unsound.front().first + 1;
  PrintFault(GameName(rules),
             Fmt(PluralForm(static_cast<long>(unsound.size()),
                            "{1} draw file left unsound from {2} on, which no repair can mend: put each back as {3} "
                            "numbers, one a line, or '{4}' takes back the draws from {2} on",
                            "{1} draw files left unsound from {2} on, which no repair can mend: put each back as {3} "
                            "numbers, one a line, or '{4}' takes back the draws from {2} on"),
                 unsound.size(), first, rules.NumbersPerDraw,
                 "tizo remove --game " + GameName(rules) + " --last " + std::to_string(takeBack)));
}

// What to do about a problem of the side file. A line that does not read
// is followed by the one fault that says what to do about them all.
std::string ProblemAdvice(const PublishedProblem& problem) {
  if (problem.unread) return "";
  if (problem.line == 0) {
    return _(
        "; ignored as if missing: if its facts are yours, make it yours alone (chown, chmod go-w), else remove it");
  }
  return _("; ignored ('tizo check --repair' drops it)");
}

// Lines of the side files that no longer match their draws (or never
// read): ignored by every reader, reported here, dropped by --repair; a
// file damaged past that is put aside whole before it is rewritten.
bool HandlePublishedLines(Store& store, const GameRules& rules, bool repair) {
  // The draws as their files hold them, not as an index recalls them.
  std::vector<Draw> draws;
  bool sound = true;
  store.ForEachReading(rules, store.ReadCounter(rules).count, [&](int, const DrawReading& reading) {
    sound = sound && IsSoundDraw(rules, reading);
    draws.push_back(reading.draw);
  });
  if (!sound) return true;  // the draw files' own faults are reported already
  const PublishedReading reading = ReadPublished(store.Directory(), rules, draws);
  if (reading.problems.empty()) return true;
  // Another user's file is neither believed nor rewritten: it may be the
  // user's own, made writable by mistake.
  const bool untrusted = reading.problems.front().line == 0 && !reading.problems.front().unread;
  if (!repair || untrusted) {
    for (const PublishedProblem& problem : reading.problems) {
      const std::string where = std::string(rules.PublishedFileName) +
                                (problem.line > 0 ? ":" + std::to_string(problem.line) : "");
      PrintFault(where, problem.reason + ProblemAdvice(problem));
    }
    if (const auto fault = SideFileFault(store.Directory(), rules)) PrintFault(*fault);
    return false;
  }
  size_t dropped = 0;
  std::string aside;
  if (const auto fault = store.DropStalePublished(rules, dropped, aside)) {
    PrintFault(*fault);
    return false;
  }
  const std::string name = rules.PublishedFileName;
  if (aside.empty()) {
    std::cout << "tizo: " << name << ": "
              << Plural(dropped, "{} line that no draw matches dropped", "{} lines that no draw matches dropped")
              << '\n';
  } else {
    std::cout << "tizo: " << name << ": "
              << Fmt(PluralForm(static_cast<long>(dropped),
                                "every line that reads and matches its draw kept, {1} line dropped; the file as it "
                                "was kept as {2}",
                                "every line that reads and matches its draw kept, {1} lines dropped; the file as it "
                                "was kept as {2}"),
                     dropped, Printable(aside))
              << "\n";
  }
  return true;
}

// The index against the draw files, in the index's words: one another
// user could have written is ignored, one that records other numbers than
// the files hold (a file changed without a new time) is wrong wherever a
// reader believes it. --repair removes either where it may; readers
// write a new one.
bool CheckIndex(Store& store, const GameRules& rules, bool repair) {
  const std::string name = IndexFileName(rules);
  std::vector<std::string> faults;
  if (const std::string reason = store.Directory().DistrustReason(name); !reason.empty()) {
    faults.push_back(reason + _("; ignored as if missing"));
  } else if (const auto recorded = DrawsOfUnchangedFiles(store.Directory(), rules)) {
    const int16_t count = store.ReadCounter(rules).count;
    if (recorded->size() != static_cast<size_t>(count)) return true;  // no reader believes it
    store.ForEachReading(rules, count, [&](int n, const DrawReading& reading) {
      const std::optional<Draw>& indexed = (*recorded)[static_cast<size_t>(n - 1)];
      if (!indexed || !IsSoundDraw(rules, reading) || reading.draw == *indexed) return;
      faults.push_back(Fmt(_("records draw {} as {}, but {} holds {}"), n, NumbersText(*indexed),
                           DrawFileName(rules, n), NumbersText(reading.draw)));
    });
  }
  if (faults.empty()) return true;
  if (!repair) {
    for (const std::string& fault : faults) PrintFault(name, fault + _(" ('tizo check --repair' removes the index)"));
    return false;
  }
  const auto fault = store.RemoveIndex(rules);
  for (const std::string& found : faults) {
    fault ? PrintFault(name, found)
          : void(std::cout << "tizo: " << Printable(name + ": " + found) << _("; removed") << '\n');
  }
  if (fault) PrintFault(Describe(*fault) + _(" (in a sticky directory only its owner or root may remove it)"));
  return !fault;
}

// A ticket book that does not read is the user's to mend: no repair
// rewrites it from what could be read, so no ticket is lost to one.
bool CheckTicketBook(Store& store) {
  const TicketBookReading reading = ReadTicketBook(store.Directory());
  if (!reading.fault) return true;
  PrintFault(Describe(*reading.fault) + _("; every change of the tickets is refused until it is mended by hand"));
  return false;
}

// A games file that does not read keeps its games from every command until
// it is mended by hand, as the ticket book does.
bool CheckGamesFile(Store& store) {
  const GamesFileReading reading = ReadGamesFile(store.Directory());
  if (!reading.fault) return true;
  PrintFault(
      Describe(*reading.fault) +
      (reading.fault->line > 0 ? _("; the games from this line on are left out") : _("; its games are left out")) +
      _(", and no game is added or removed until it is mended by hand"));
  return false;
}

class CheckCommand : public Command {
 public:
  void AddOptions(CLI::App& command) override {
    command.add_flag(
        "--repair", repair_,
        _("set a damaged counter to the draws really stored, remove leftovers, drop stale side-file lines"));
  }

  int Run(const CommandContext& context) override {
    bool sound = !repair_ || RepairBlankCounters(context.store);
    if (repair_) sound = HandleLeftovers(context.store, true) && sound;
    if (repair_) {
      // A wrong index goes first: the side file's lines are judged against
      // the draws as read.
      for (const GameRules& rules : AllGames()) sound = CheckIndex(context.store, rules, true) && sound;
      for (const GameRules& rules : AllGames()) sound = HandlePublishedLines(context.store, rules, true) && sound;
    }
    // Read under the shared lock, so that a writer cannot change the store
    // between the steps; the repairs above took the exclusive one.
    const LockFile reading = context.store.ReadLock();
    WarnReadablePassword(context.store.Directory());
    const FileCheckReport report = CheckDataFiles(context.store, CheckScope::EveryDrawFile, AllGames());
    const auto stop = std::find_if(report.steps.begin(), report.steps.end(), [](const CheckStep& step) {
      return step.fault && step.what != CheckedFiles::DrawFiles;
    });
    if (stop != report.steps.end()) {
      const Fault& fault = *stop->fault;
      // A blank counter gets its own explanation with the way out.
      if (fault.what != FaultKind::BlankCounter) PrintFault(fault);
      ExplainBlankCounters(context.store);
      return kExitFailure;
    }
    size_t unsound = 0;
    for (const GameRules& rules : AllGames()) {
      std::vector<UnsoundFile> found;
      for (const CheckStep& step : report.steps) {
        if (step.game != &rules || !step.fault) continue;
        const std::string& name = step.fault->file;
        found.emplace_back(std::stoi(name.substr(name.rfind('.') + 1)),
                           IsMissing(context.store.Directory(), name) ? _("missing")
                           : step.fault->detail.empty()               ? _("cannot be opened")
                                                                      : step.fault->detail);
      }
      CheckDrawContents(context.store, rules, found);
      std::sort(found.begin(), found.end());
      for (const auto& [n, fault] : found) PrintFault(DrawFileName(rules, n), fault);
      if (repair_) SayWhatIsLeft(context.store, rules, found);
      unsound += found.size();
    }
    if (!repair_) {
      for (const GameRules& rules : AllGames()) sound = CheckIndex(context.store, rules, false) && sound;
    }
    if (!repair_) sound = HandleLeftovers(context.store, false) && sound;
    if (!repair_) {
      for (const GameRules& rules : AllGames()) sound = HandlePublishedLines(context.store, rules, false) && sound;
    }
    sound = CheckTicketBook(context.store) && sound;
    sound = CheckGamesFile(context.store) && sound;
    return unsound == 0 && sound ? kExitSuccess : kExitFailure;
  }

 private:
  bool repair_ = false;
};

}  // namespace

std::unique_ptr<Command> MakeCheckCommand() { return std::make_unique<CheckCommand>(); }
