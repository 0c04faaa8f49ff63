#include "terminal/Signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "console/Terminal.h"

volatile std::sig_atomic_t gResizePending = 0;
volatile std::sig_atomic_t gSuspendPending = 0;

namespace {

// A handler writes a byte here so that a poll() in progress wakes.
int gWakeRead = -1;
int gWakeWrite = -1;

volatile std::sig_atomic_t gTerminalTaken = 0;
int gTtyOutFd = -1;
int gTtyInFd = -1;
termios gShellModes{};
char gRestoreSequence[256];
size_t gRestoreLength = 0;

void Wake() {
  int savedErrno = errno;
  if (gWakeWrite >= 0) {
    char byte = 0;
    ssize_t ignored = write(gWakeWrite, &byte, 1);
    (void)ignored;
  }
  errno = savedErrno;
}

extern "C" void OnBreakSignal(int) {
  gBreakRequested = 1;
  Wake();
}

extern "C" void OnResizeSignal(int) {
  gResizePending = 1;
  Wake();
}

extern "C" void OnSuspendSignal(int) {
  gSuspendPending = 1;
  Wake();
}

extern "C" void OnCrashSignal(int signal) {
  if (gTerminalTaken != 0) {
    ssize_t ignored = write(gTtyOutFd, gRestoreSequence, gRestoreLength);
    (void)ignored;
    tcsetattr(gTtyInFd, TCSANOW, &gShellModes);
  }
  // The signal is blocked while this runs; it strikes again, with the
  // default action, as soon as the handler returns.
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

constexpr int kBreakSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGQUIT};

void Catch(int signal, void (*handler)(int), int flags = SA_RESTART) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  sigaction(signal, &action, nullptr);
}

}  // namespace

bool OpenWakePipe() {
  int wake[2];
  if (pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) return false;
  gWakeRead = wake[0];
  gWakeWrite = wake[1];
  return true;
}

int WakeFd() { return gWakeRead; }

void DrainWakePipe() {
  char buffer[64];
  while (read(gWakeRead, buffer, sizeof buffer) > 0) {
  }
}

void SetDisposition(int signal, void (*handler)(int), struct sigaction* old) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, old);
}

void InstallSignalHandlers() {
  // A stack of its own lets the crash handler run after a stack overflow.
  static char crashStack[64 * 1024];
  stack_t stack{};
  stack.ss_sp = crashStack;
  stack.ss_size = sizeof crashStack;
  sigaltstack(&stack, nullptr);

  for (int signal : kBreakSignals) Catch(signal, OnBreakSignal);
  Catch(SIGWINCH, OnResizeSignal);
  Catch(SIGTSTP, OnSuspendSignal);
  Catch(SIGCONT, OnResizeSignal);  // back from a stop: repaint
  for (int signal : kCrashSignals) Catch(signal, OnCrashSignal, static_cast<int>(SA_ONSTACK | SA_RESETHAND));
}

void RestoreDefaultSignals() {
  for (int signal : kBreakSignals) SetDisposition(signal, SIG_DFL);
  for (int signal : kCrashSignals) SetDisposition(signal, SIG_DFL);
  SetDisposition(SIGWINCH, SIG_DFL);
  SetDisposition(SIGTSTP, SIG_DFL);
  SetDisposition(SIGCONT, SIG_DFL);
}

void PrepareCrashRestore(int inFd, int outFd, const termios& shellModes, std::string_view restore) {
  gTtyInFd = inFd;
  gTtyOutFd = outFd;
  gShellModes = shellModes;
  gRestoreLength = std::min(restore.size(), sizeof gRestoreSequence);
  std::memcpy(gRestoreSequence, restore.data(), gRestoreLength);
}

void SetTerminalTaken(bool taken) { gTerminalTaken = taken ? 1 : 0; }
