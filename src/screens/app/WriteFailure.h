#pragma once
// The window that tells the user a file could not be written, with the
// system's reason in words, and waits for a key.

#include <optional>
#include <string>

#include "app/ProgramState.h"
#include "core/Fault.h"
#include "core/GameRules.h"

// errorNumber: the system's errno for the failed write.
void ShowWriteFailure(ProgramState& state, const std::string& fileName, int errorNumber);
// A change of the game's draws that failed: shown as a failed write of
// the file concerned (the lock file when the lock could not be taken). A
// break shows nothing: the program ends at its next step.
void ShowStoreFailure(ProgramState& state, const GameRules& rules, const std::optional<Fault>& fault);
