#pragma once
// The window that tells the user a file could not be written, with the
// system's reason in words, and waits for a key.

#include <string>

void ShowWriteFailure(const std::string& fileName);
