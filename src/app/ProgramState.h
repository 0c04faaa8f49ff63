#pragma once
// State of the application shell that lives for the whole run.

#include <cstdint>

// The code that the last key read returned; the menu loop and every input
// loop store into it.
extern uint8_t LastKey;
// The open menu, 1 to 5, and its highlighted item.
extern int16_t CurrentMenu;
extern int16_t CurrentItem;

// Every program variable back to zero or empty, as at the start of a run.
void ResetProgramState();
