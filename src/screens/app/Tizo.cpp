#include "app/Tizo.h"

#include "app/Desktop.h"
#include "app/Menu.h"
#include "app/MenuCommands.h"
#include "console/Console.h"

namespace {
constexpr int kStartToneHertz = 200;
constexpr int kStartToneMilliseconds = 100;
}  // namespace

void RunTizo(ProgramState& state) {
  // A new run on the same data directory.
  Store store = state.DataStore;
  state = ProgramState{};
  state.DataStore = store;
  StartupFileCheck(state.DataStore);
  StartupPassword(state);
  SoundTone(kStartToneHertz, kStartToneMilliseconds);
  for (;;) {
    FillMenuTable(state);
    DrawDesktop(state.DataStore);
    state.CurrentMenu = 1;
    state.CurrentItem = 1;
    while (RunMenuPass(state) == PassResult::NextPass) {
    }
  }
}
