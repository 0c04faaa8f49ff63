#pragma once
// The terminal the real program runs on: ncursesw on the controlling
// terminal, keys read as raw bytes and decoded by DecodeKeys.

#include <memory>

#include "ui/Terminal.h"

// Takes over the terminal. When the program has no terminal to run on (no
// tty, or a terminal type terminfo does not know), says so on standard error
// and ends the program with exit code 1.
std::unique_ptr<Terminal> MakeNcursesTerminal();
