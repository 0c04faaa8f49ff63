#include "app/Tizo.h"

#include "app/Desktop.h"
#include "app/Menu.h"
#include "app/MenuCommands.h"
#include "app/ProgramState.h"
#include "ui/Console.h"

namespace {
constexpr int kStartToneHertz = 200;
constexpr int kStartToneMilliseconds = 100;
}  // namespace

void RunTizo() {
  ResetProgramState();
  StartupFileCheck();
  StartupPassword();
  SoundTone(kStartToneHertz, kStartToneMilliseconds);
  for (;;) {
    FillMenuTable();
    DrawDesktop();
    CurrentMenu = 1;
    CurrentItem = 1;
    while (RunMenuPass() == PassResult::NextPass) {
    }
  }
}
