#pragma once
// While another program writes to the store, the screens say so after a
// moment, in a window that Esc leaves: the change is then not made.

#include "app/ProgramState.h"
#include "core/LockFile.h"

LockWaiter ScreenLockWaiter(ProgramState& state);
