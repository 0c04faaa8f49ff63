#pragma once
// The window that tells the user a file could not be written, with the
// system's reason in words, and waits for a key.

#include <string>

#include "app/ProgramState.h"

void ShowWriteFailure(ProgramState& state, const std::string& fileName);
