#pragma once
// Set from the full-screen program's signal handlers (Ctrl-C, termination,
// hang-up). The core's long loops and waits give up early when it is set,
// so the program ends within moments; the console then ends it at its next
// key read or screen write.

#include <csignal>

extern volatile std::sig_atomic_t gBreakRequested;
