#pragma once
// The signals of the full-screen program: Ctrl-C and termination requests,
// window-size changes, Ctrl-Z and crashes. Handlers only set flags and wake
// a poll() through a self-pipe; the terminal acts on them between reads.

#include <termios.h>

#include <csignal>
#include <string_view>

extern volatile std::sig_atomic_t gResizePending;
extern volatile std::sig_atomic_t gSuspendPending;

// The read end of the self-pipe, for poll(); false when it cannot be made.
bool OpenWakePipe();
int WakeFd();
void DrainWakePipe();

void InstallSignalHandlers();
void RestoreDefaultSignals();
void SetDisposition(int signal, void (*handler)(int), struct sigaction* old = nullptr);

// What a crash handler writes and sets to put the terminal right, where no
// other code can be trusted: prepared once, then armed while the program
// holds the terminal.
void PrepareCrashRestore(int inFd, int outFd, const termios& shellModes, std::string_view restore);
void SetTerminalTaken(bool taken);
