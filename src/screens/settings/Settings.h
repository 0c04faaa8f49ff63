#pragma once
// The settings file and its three values, held in the program's state for
// the whole run (UserName, PasswordSwitch, StoredPassword). Line 1 is the
// user name, line 2 the password switch ("on" or "off"), line 3 the password
// as typed. The file is read once at start; after that the values in memory
// are the truth and every save writes all three.

#include "app/ProgramState.h"
#include "core/FileCheck.h"

// Reads lines 1 to 3; a line past the end of the file reads as empty.
void LoadSettings(ProgramState& state);
// Replaces the file with the three values, each ending 13 10. The file holds
// the password in the clear, so only its owner may read it, and it is
// replaced atomically so that a stop during a save leaves the old file.
// False when the file could not be written; the old file is then whole.
bool SaveSettings(const ProgramState& state);
