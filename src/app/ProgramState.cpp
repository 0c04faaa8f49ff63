#include "app/ProgramState.h"

#include "app/Menu.h"
#include "settings/Settings.h"

uint8_t LastKey = 0;
int16_t CurrentMenu = 0;
int16_t CurrentItem = 0;

void ResetProgramState() {
  LastKey = 0;
  CurrentMenu = 0;
  CurrentItem = 0;
  ClearMenuTable();
  ResetSettings();
}
