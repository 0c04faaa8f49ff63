#include "app/WriteFailure.h"

#include <cerrno>

#include "console/Console.h"
#include "console/Window.h"

namespace {

// In the program's own spelling, without diacritics.
std::string ReasonInWords(int error) {
  switch (error) {
    case ENOSPC: return "nema mjesta na disku";
    case EDQUOT: return "prekoracena kvota diska";
    case EACCES:
    case EPERM: return "pristup nije dozvoljen";
    case EROFS: return "disk je samo za citanje";
    case EISDIR: return "na mjestu datoteke je direktorij";
    case ENXIO:
    case ETXTBSY: return "na mjestu datoteke nije obicna datoteka";
    case ENOENT:
    case ENOTDIR: return "direktorij ne postoji";
    case EIO: return "greska ulaza/izlaza diska";
    default: break;
  }
  return "greska sustava " + std::to_string(error);
}

}  // namespace

void ShowStoreFailure(ProgramState& state, const GameRules& rules, const std::optional<Fault>& fault) {
  if (!fault || fault->what == FaultKind::Interrupted) return;
  ShowWriteFailure(state, fault->file.empty() ? rules.CounterFileName : fault->file, fault->errorNumber);
}

void ShowWriteFailure(ProgramState& state, const std::string& fileName, int errorNumber) {
  const std::string reason = ReasonInWords(errorNumber);
  DrawWindow(15, 10, 50, 4, 14, 1, "Greska");
  WriteAt(16, 11, "Greska pri upisu datoteke " + fileName + ":");
  WriteAt(16, 12, reason);
  WriteAt(16, 13, "Pritisnite bilo koju tipku...");
  state.LastKey = ReadKey();
}
