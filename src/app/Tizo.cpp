#include "app/Tizo.h"

#include "app/Desktop.h"
#include "app/Menu.h"
#include "app/MenuCommands.h"
#include "ui/Console.h"

namespace {
constexpr int kStartToneHertz = 200;
constexpr int kStartToneMilliseconds = 100;
}  // namespace

void RunTizo(ProgramState& state) {
  state = ProgramState{};
  StartupFileCheck();
  StartupPassword(state);
  SoundTone(kStartToneHertz, kStartToneMilliseconds);
  for (;;) {
    FillMenuTable(state);
    DrawDesktop();
    state.CurrentMenu = 1;
    state.CurrentItem = 1;
    while (RunMenuPass(state) == PassResult::NextPass) {
    }
  }
}
