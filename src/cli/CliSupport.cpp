#include "cli/CliSupport.h"

#include <langinfo.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstring>
#include <ctime>
#include <iostream>
#include <set>

#include "cli/Command.h"
#include "core/Draw.h"
#include "core/FileCheck.h"
#include "core/PoolWords.h"
#include "core/Printable.h"
#include "core/Translation.h"

namespace {

std::string GameNames() {
  std::string names;
  for (const GameRules& rules : AllGames()) names += (names.empty() ? "" : ", ") + std::string(rules.Name);
  return names;
}

// Any of a game's names in any letter case, taken as the game's own name.
CLI::Validator GameValidator() {
  return CLI::Validator(
      [](std::string& value) -> std::string {
        const GameRules* rules = FindGame(value);
        if (rules == nullptr) return Fmt(_("{} is not a game: {}"), value, GameNames());
        value = rules->Name;
        return "";
      },
      "");
}

std::string Reason(const Fault& fault) {
  switch (fault.what) {
    case FaultKind::CannotOpen: return fault.detail.empty() ? _("cannot be opened") : fault.detail;
    case FaultKind::TooManyLines: return Fmt(_("more than {} lines"), kMostSettingsLines);
    case FaultKind::UserNameTooLong: return Fmt(_("the user name is longer than {} characters"), kLongestUserName);
    case FaultKind::SwitchTooLong: return Fmt(_("the password switch is longer than {} characters"), kLongestSwitch);
    case FaultKind::PasswordTooLong: return Fmt(_("the password is longer than {} characters"), kLongestPassword);
    case FaultKind::NotACount: return Fmt(_("not a count from 0 to {}"), kMostDraws);
    case FaultKind::BlankCounter: return _("empty while draw files are stored (see tizo check --repair)");
    case FaultKind::DrawUnsound:
    case FaultKind::NotStored:
    case FaultKind::Refused: return fault.detail;
    case FaultKind::TooManyDraws:
      return Fmt(_("the store would hold {} draws, more than {}"), fault.detail, kMostDraws);
    case FaultKind::CannotLock:
      return _("the data directory cannot be locked for writing") +
             (fault.errorNumber != 0 ? std::string(": ") + std::strerror(fault.errorNumber) : "");
    case FaultKind::CannotWrite:
      if (fault.errorNumber == ENXIO) return _("something that is not a regular file stands in its place");
      if (fault.errorNumber == ENOENT) return _("cannot be written: the directory to hold it does not exist");
      return std::strerror(fault.errorNumber);
    case FaultKind::Interrupted: break;
  }
  return _("interrupted");
}

}  // namespace

std::string OneOfText(const std::vector<std::string>& choices) {
  std::string list;
  for (const std::string& choice : choices) list += (list.empty() ? "" : ", ") + choice;
  return list;
}

CLI::Validator WholeNumber(long lowest, long highest, const std::string& what) {
  const std::string refusal = Fmt(_("{} is not {} from {} to {}"), "{}", what, lowest, highest);
  return CLI::Validator(
      [=](std::string& value) -> std::string {
        std::string decimal = value;
        if (!MakeDecimal(decimal).empty() || decimal.size() > 18) return Fmt(refusal, value);
        const long number = std::stol(decimal);
        if (number < lowest || number > highest) return Fmt(refusal, value);
        value = decimal;
        return "";
      },
      "");
}

CLI::Validator OneOf(const std::vector<std::string>& choices, const std::string& given) {
  const std::string list = OneOfText(choices);
  const std::string what = given.empty() ? _("one of") : given;
  return CLI::Validator(
      [=](std::string& value) -> std::string {
        if (std::find(choices.begin(), choices.end(), value) != choices.end()) return "";
        return Fmt(_("{} is not {} {}"), value, what, list);
      },
      "");
}

CLI::Option* AddGameOption(CLI::App& command, std::string& game) {
  return command.add_option("--game", game, Fmt(_("the game: {} (tizo games lists their other names)"), GameNames()))
      ->required()
      ->transform(GameValidator())
      ->type_name("GAME");
}

const GameRules& GameOf(const std::string& name) { return *FindGame(name); }

CLI::Option* AddLastOption(CLI::App& command, int& last, const std::string& help) {
  return command.add_option("--last", last, help.empty() ? _("only the latest N draws") : help)
      ->transform(WholeNumber(1, kMostDraws, _("a number of draws")))
      ->type_name("N");
}

std::string MakeDecimal(std::string& value) {
  const bool negative = value.starts_with('-');
  const size_t start = negative || value.starts_with('+') ? 1 : 0;
  if (start == value.size() || value.find_first_not_of("0123456789", start) != std::string::npos) {
    return Fmt(_("{} is not a decimal number"), value);
  }
  const size_t first = std::min(value.find_first_not_of('0', start), value.size() - 1);
  value = (negative ? "-" : "") + value.substr(first);
  return "";
}

std::string Describe(const Fault& fault) {
  // The name of standard output, compared by the commands, is worded only here.
  std::string where = fault.file == "." ? "" : fault.file == "standard output" ? _("standard output") : fault.file;
  if (fault.line > 0) where += ":" + std::to_string(fault.line);
  return where.empty() ? Reason(fault) : where + ": " + Reason(fault);
}

void PrintFault(const std::string& where, const std::string& reason) { PrintFault(where + ": " + reason); }

void PrintFault(const std::string& reason) { std::cerr << "tizo: " << Printable(reason) << '\n'; }

void PrintFault(const Fault& fault) { PrintFault(Describe(fault)); }

std::string Absolute(const std::string& path, const std::string& base) {
  if (path.empty() || path == "-" || path[0] == '/') return path;
  return base + "/" + path;
}

bool LocaleIsUtf8() {
  // The user's locale asked aside, so that the program's own stays as it is.
  static const bool utf8 = [] {
    const locale_t user = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
    if (user == static_cast<locale_t>(nullptr)) return false;
    const bool isUtf8 = std::strcmp(nl_langinfo_l(CODESET, user), "UTF-8") == 0;
    freelocale(user);
    return isUtf8;
  }();
  return utf8;
}

CalendarDate Today() {
  const time_t now = time(nullptr);
  tm local{};
  if (localtime_r(&now, &local) == nullptr) return {};
  return {static_cast<int16_t>(local.tm_year + 1900), static_cast<int8_t>(local.tm_mon + 1),
          static_cast<int8_t>(local.tm_mday)};
}

bool StandardErrorIsTerminal() { return isatty(STDERR_FILENO) == 1; }

bool StandardOutputIsTerminal() { return isatty(STDOUT_FILENO) == 1; }

void CheckNumbers(const GameRules& rules, const std::vector<int>& numbers, const std::string& what) {
  std::string wanted = Fmt(_("a {} {} is {} different numbers from 1 to {}; "), GameName(rules), what,
                           rules.NumbersPerDraw, rules.HighestNumber);
  if (rules.Pools.size() > 1) {
    wanted = Fmt(_("a {} {} is "), GameName(rules), what);
    for (size_t p = 0; p < rules.Pools.size(); ++p) {
      const PoolRow& pool = rules.Pools[p];
      wanted += (p == 0 ? "" : _(" and ")) + PoolCount(pool, pool.drawn) +
                Fmt(_(" from {} to {}"), pool.lowest, pool.highest);
    }
    wanted += "; ";
  }
  if (numbers.size() != static_cast<size_t>(rules.NumbersPerDraw)) {
    throw UsageError{wanted + Fmt(_("{} given"), numbers.size())};
  }
  for (size_t p = 0; p < rules.Pools.size(); ++p) {
    const PoolRow& pool = rules.Pools[p];
    std::set<int> seen;
    for (size_t k = PoolStart(rules.Pools, p); k < PoolStart(rules.Pools, p + 1); ++k) {
      const int number = numbers[k];
      const bool inRange = number >= pool.lowest && number <= pool.highest;
      if (!inRange || !seen.insert(number).second) {
        throw UsageError{wanted + Fmt(inRange ? _("{} is repeated") : _("{} is out of range"), number)};
      }
    }
  }
}
