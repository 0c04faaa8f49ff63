#pragma once
// Where the command line's results go: standard output, checked when it is
// done, or the user's --output file.

#include <optional>
#include <string>
#include <string_view>

#include "core/Fault.h"

// Flushes standard output; the fault ("standard output: No space left on
// device") when anything written to it was lost.
std::optional<Fault> StandardOutputFault();

// Writes text to the output the user named (path: as given, made absolute
// against where the user started). "-" is standard output; an existing
// file that is not a regular one (a device, a FIFO) is written into as a
// shell redirection would; a regular or a new file is replaced atomically.
// One of the store's own files is refused.
std::optional<Fault> WriteOutput(const std::string& given, const std::string& path, std::string_view text);

// Standard output through a buffer of our own, so that the reason of a
// write that failed is known when the command ends.
void TakeOverStandardOutput();
