#pragma once
// The terminal the real program runs on: the controlling terminal, driven
// with the escape strings of its ncurses terminfo entry by a writer that
// sends only what changed; keys read as raw bytes and decoded by DecodeKeys.

#include <memory>

#include "console/Terminal.h"

// Takes over the terminal. When the program has no terminal to run on (no
// tty, a terminal type terminfo does not know, or one that cannot place the
// cursor), says so in one line on standard error, writes nothing to the
// terminal and ends the program with exit code 1.
std::unique_ptr<Terminal> MakeTtyTerminal();
