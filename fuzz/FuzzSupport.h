#pragma once
// What every fuzz target shares: a private scratch directory as the current
// directory, and a test terminal behind the console.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "support/TestTerminal.h"

// Creates the scratch directory and opens the console once per process.
TestTerminal& FuzzTerminal();
// Writes the bytes as the named file of the scratch directory.
void WriteScratchFile(const std::string& name, std::string_view bytes);
// Removes every file of the scratch directory.
void ClearScratchDirectory();
// Stops the fuzzer with a message when the condition fails.
void FuzzCheck(bool condition, const char* what);
