#pragma once

#include "app/ProgramState.h"

// The whole program from its start to one of its exits; never returns. The
// state starts afresh, as every run does.
[[noreturn]] void RunTizo(ProgramState& state);
