#include "app/GameTexts.h"
#include "app/MenuCommands.h"
#include "console/Console.h"
#include "core/FileCheck.h"

namespace {

constexpr char kCheckPassed[] = "   Provjera: OK";

const char* SettingsFaultText(FaultKind kind) {
  switch (kind) {
    case FaultKind::TooManyLines: return "   Greska u datoteci TIZO.INI - greska 2 - prekid programa";
    case FaultKind::UserNameTooLong: return "   Greska u datoteci TIZO.INI - greska 3 - prekid programa";
    case FaultKind::SwitchTooLong: return "   Greska u datoteci TIZO.INI - greska 4 - prekid programa";
    case FaultKind::PasswordTooLong: return "   Greska u datoteci TIZO.INI - greska 5 - prekid programa";
    default: break;
  }
  return "   Greska u otvaranju datoteke TIZO.INI - greska 1 - prekid programa";
}

// The step's line, then its result.
void WriteStep(const CheckStep& step) {
  const GameTexts* texts = step.game != nullptr ? &TextsOf(*step.game) : nullptr;
  const char* fault = kCheckPassed;
  switch (step.what) {
    case CheckedFiles::Settings:
      WriteText("Provjeravanje datoteke TIZO.INI...");
      if (step.fault) fault = SettingsFaultText(step.fault->what);
      break;
    case CheckedFiles::Counter:
      WriteText(texts->CounterCheckLine);
      if (step.fault)
        fault = step.fault->what == FaultKind::CannotOpen ? texts->CounterMissing : texts->CounterInvalid;
      break;
    case CheckedFiles::DrawFiles:
      WriteText(texts->DrawsCheckLine);
      if (step.fault) fault = texts->DrawMissing;
      break;
  }
  WriteLineEnd();
  WriteText(fault);
  WriteLineEnd();
}

}  // namespace

// Runs before the menu and again after the shell escape. The commands make
// no file test of their own and rely on this one; the first fault ends the
// program with its numbered message left on the screen.
void StartupFileCheck(const Store& store) {
  SetTextColour(7);
  SetBackground(0);
  ClearScreen();
  WriteText("Startanje programa Tizo v2.0...");
  WriteLineEnd();
  WriteLineEnd();
  const FileCheckReport report = CheckDataFiles(store);
  for (const CheckStep& step : report.steps) WriteStep(step);
  if (!report.Passed()) EndProgram(1, ExitScreen::KeepMessage);
}
