#include "ui/NcursesTerminal.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <deque>
#include <string>
#include <string_view>

#include "ui/Cp437.h"
#include "ui/KeyDecoder.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>

namespace {

// How long the rest of an escape sequence may take to arrive before what is
// there is taken as it stands (a lone ESC as the Esc key). Terminals send a
// key's sequence in one write, so this only has to cover a slow link.
constexpr int kEscapeWaitMilliseconds = 25;

const char kTooSmallNotice[] = "Prozor je premalen: potrebno je najmanje 80 x 25.";

// --- What the signal handlers share with the program --------------------

// The self-pipe: a handler writes a byte so that a poll() in progress wakes.
int gWakeRead = -1;
int gWakeWrite = -1;
volatile std::sig_atomic_t gResizePending = 0;
volatile std::sig_atomic_t gSuspendPending = 0;

// For putting the terminal right from a crash handler, where curses cannot
// be called: the terminal's modes from before the program and the escape
// strings that undo the screen's state, prepared in advance.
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

void SetDisposition(int signal, void (*handler)(int), struct sigaction* old = nullptr) {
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

void DrainWakePipe() {
  char buffer[64];
  while (read(gWakeRead, buffer, sizeof buffer) > 0) {
  }
}

// A terminfo string without its padding marks ("$<5>"), which only tputs
// understands; empty when the terminal lacks it.
std::string Capability(const char* name) {
  const char* value = tigetstr(name);
  std::string text;
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return text;
  for (const char* p = value; *p != '\0'; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      const char* close = std::strchr(p, '>');
      if (close != nullptr) {
        p = close;
        continue;
      }
    }
    text += *p;
  }
  return text;
}

// --- Colours ------------------------------------------------------------

// The PC's colour numbers in curses' order (the PC counts blue, green, red
// as bits 0, 1, 2; curses counts red, green, blue).
constexpr short kCursesColour[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN, COLOR_CYAN,
                                    COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

enum class ColourMode { None, Eight, Sixteen };

// Rough brightness of a PC colour, for a terminal without colours.
int Brightness(int colour) {
  int level = ((colour & 1) ? 11 : 0) + ((colour & 2) ? 59 : 0) + ((colour & 4) ? 30 : 0);
  return (colour & 8) ? level + 100 : level;
}

class NcursesTerminal final : public Terminal {
 public:
  NcursesTerminal(FILE* out, FILE* in, bool utf8) : out_(out), inFd_(fileno(in)), utf8_(utf8) {
    SetUpModes();
    SetUpColours();
    for (int ch = 0; ch < 256; ++ch) glyphs_[ch] = Glyph(static_cast<uint8_t>(ch));
  }

  ~NcursesTerminal() override {
    if (!ended_) {
      endwin();
      gTerminalTaken = 0;
      std::fflush(out_);
    }
    RestoreDefaultSignals();
  }

  void Present(const ScreenBuffer& screen) override {
    last_ = screen;
    haveLast_ = true;
    HandleEvents();
    Draw();
  }

  int ReadKeyByte() override {
    for (;;) {
      if (gBreakRequested != 0) return -1;
      if (!keys_.empty()) {
        uint8_t key = keys_.front();
        keys_.pop_front();
        return key;
      }
      HandleEvents();
      pollfd fds[2] = {{inFd_, POLLIN, 0}, {gWakeRead, POLLIN, 0}};
      int timeout = waiting_.empty() ? -1 : kEscapeWaitMilliseconds;
      int ready = poll(fds, 2, timeout);
      if (ready < 0) {
        if (errno == EINTR) continue;
        return HungUp();
      }
      if ((fds[1].revents & POLLIN) != 0) DrainWakePipe();
      if (ready == 0) {
        Decode(true);
        continue;
      }
      if ((fds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
        char buffer[256];
        ssize_t got = read(inFd_, buffer, sizeof buffer);
        if (got > 0) {
          waiting_.append(buffer, static_cast<size_t>(got));
          Decode(false);
        } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
          return HungUp();
        }
      }
    }
  }

  void Wait(int milliseconds) override {
    const int64_t end = NowMilliseconds() + milliseconds;
    while (gBreakRequested == 0) {
      HandleEvents();
      int64_t left = end - NowMilliseconds();
      if (left <= 0) return;
      timespec pause{static_cast<time_t>(left / 1000), static_cast<long>((left % 1000) * 1000000)};
      nanosleep(&pause, nullptr);  // a signal ends it early
    }
  }

  void ToneOn(int) override {}
  void ToneOff() override {}

  int RunChild(const std::string& path) override {
    def_prog_mode();
    endwin();
    gTerminalTaken = 0;
    // The child starts below what the screen shows (a note on how to come
    // back, say), on the terminal's ordinary screen.
    if (haveLast_) WriteScreenText(last_, true);
    std::fflush(out_);

    // The child has the keyboard: Ctrl-C is for it, and a stop of the child
    // stops this program with it.
    struct sigaction oldInterrupt {}, oldQuit {}, oldSuspend {};
    SetDisposition(SIGINT, SIG_IGN, &oldInterrupt);
    SetDisposition(SIGQUIT, SIG_IGN, &oldQuit);
    SetDisposition(SIGTSTP, SIG_IGN, &oldSuspend);

    int result = -1;
    int execReport[2];
    if (pipe2(execReport, O_CLOEXEC) == 0) {
      pid_t child = fork();
      if (child == 0) {
        RestoreDefaultSignals();
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
        execv(path.c_str(), argv);
        int error = errno;
        ssize_t ignored = write(execReport[1], &error, sizeof error);
        (void)ignored;
        _exit(127);
      }
      close(execReport[1]);
      if (child > 0) result = WaitForChild(child, execReport[0]);
      close(execReport[0]);
    }

    sigaction(SIGINT, &oldInterrupt, nullptr);
    sigaction(SIGQUIT, &oldQuit, nullptr);
    sigaction(SIGTSTP, &oldSuspend, nullptr);
    gSuspendPending = 0;

    reset_prog_mode();
    gTerminalTaken = 1;
    // Whatever the child left on the terminal is gone with the next Present,
    // in whatever size the terminal now has.
    FollowWindowSize();
    clear();
    shownValid_ = false;
    noticeShown_ = false;
    return result;
  }

  [[noreturn]] void Exit(int code, ExitScreen how, const ScreenBuffer& screen) override {
    curs_set(1);
    endwin();
    gTerminalTaken = 0;
    ended_ = true;
    std::fflush(out_);
    if (how == ExitScreen::Cleared) {
      WriteCapability("clear");
    } else {
      WriteScreenText(screen, false);
    }
    std::fflush(out_);
    std::exit(code);
  }

  int64_t NowMilliseconds() override {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
  }

 private:
  void SetUpModes() {
    cbreak();  // keeps ISIG: Ctrl-C raises SIGINT
    noecho();
    nonl();
    keypad(stdscr, FALSE);  // keys are read and decoded here, not by curses
    intrflush(stdscr, FALSE);
    scrollok(stdscr, FALSE);
    typeahead(-1);  // a refresh always finishes, even with keys waiting

    // Ctrl-S and Ctrl-Q are keys, not flow control.
    termios modes{};
    if (tcgetattr(inFd_, &modes) == 0) {
      modes.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | INLCR | IGNCR | ICRNL | ISTRIP);
      modes.c_lflag &= ~static_cast<tcflag_t>(IEXTEN);
      tcsetattr(inFd_, TCSADRAIN, &modes);
    }
    def_prog_mode();
  }

  // Pair numbers count background * (number of text colours) + text colour.
  // Pair 0 is left alone: curses draws it in the terminal's own default
  // colours, whatever they are. So a terminal with just 64 pairs (xterm,
  // screen, the Linux console) lacks one for black on black; such cells are
  // drawn as blanks (or, for dark grey text, dim light grey) on black.
  static short PairNumber(int text, int background, int textColours) {
    return static_cast<short>(background * textColours + text);
  }

  void SetUpColours() {
    if (!has_colors() || start_color() == ERR) return;
    int textColours;
    if (COLORS >= 16 && COLOR_PAIRS >= 16 * 8) {
      mode_ = ColourMode::Sixteen;
      textColours = 16;
    } else if (COLORS >= 8 && COLOR_PAIRS >= 8 * 8) {
      mode_ = ColourMode::Eight;
      textColours = 8;
    } else {
      return;
    }
    for (int background = 0; background < 8; ++background) {
      for (int text = 0; text < textColours; ++text) {
        short pair = PairNumber(text, background, textColours);
        if (pair != 0) {
          init_pair(pair, static_cast<short>(kCursesColour[text & 7] + (text & 8)), kCursesColour[background]);
        }
      }
    }
  }

  wchar_t Glyph(uint8_t ch) const {
    if (utf8_) {
      char32_t glyph = Cp437ToUnicode(ch);
      if (glyph == 0 || glyph == 0xA0) return L' ';
      // A glyph the locale would not draw one column wide would shift the
      // rest of the row.
      if (wcwidth(static_cast<wchar_t>(glyph)) == 1) return static_cast<wchar_t>(glyph);
    }
    return static_cast<wchar_t>(AsciiLookAlike(ch));
  }

  void PutCell(int row, int column, Cell cell) {
    attr_t attributes = A_NORMAL;
    short pair = 0;
    int text = CellTextColour(cell);
    int background = CellBackground(cell);
    wchar_t glyph[2] = {glyphs_[cell.ch], L'\0'};
    switch (mode_) {
      case ColourMode::Sixteen:
        pair = PairNumber(text, background, 16);
        break;
      case ColourMode::Eight:
        pair = PairNumber(text & 7, background, 8);
        if (text >= 8) attributes |= A_BOLD;
        break;
      case ColourMode::None:
        if (text >= 8) attributes |= A_BOLD;
        if (background != 0 && Brightness(background) >= Brightness(text)) attributes |= A_REVERSE;
        break;
    }
    if (pair == 0 && mode_ != ColourMode::None) {
      // Black on black (see PairNumber).
      pair = PairNumber(7, 0, mode_ == ColourMode::Sixteen ? 16 : 8);
      if (text == 8) {
        attributes = A_DIM;
      } else {
        glyph[0] = L' ';
      }
    }
    if (CellBlinks(cell)) attributes |= A_BLINK;
    cchar_t drawn;
    setcchar(&drawn, glyph, attributes, pair, nullptr);
    mvadd_wch(row, column, &drawn);
  }

  void SetCursor(bool visible) {
    int wanted = visible ? 1 : 0;
    if (cursorState_ != wanted) {
      curs_set(wanted);
      cursorState_ = wanted;
    }
    // An invisible cursor need not be moved about after each update.
    leaveok(stdscr, visible ? FALSE : TRUE);
  }

  void Draw() {
    if (LINES < kScreenRows || COLS < kScreenColumns) {
      if (!noticeShown_) ShowNotice();
      shownValid_ = false;
      return;
    }
    if (noticeShown_) {
      noticeShown_ = false;
      clear();
    }
    if (!haveLast_) return;
    for (int row = 0; row < kScreenRows; ++row) {
      for (int column = 0; column < kScreenColumns; ++column) {
        Cell cell = last_.cells[row][column];
        Cell& was = shown_.cells[row][column];
        if (shownValid_ && was.ch == cell.ch && was.attr == cell.attr) continue;
        PutCell(row, column, cell);
        was = cell;
      }
    }
    shownValid_ = true;
    SetCursor(last_.cursorVisible);
    if (last_.cursorVisible) move(last_.cursorRow - 1, last_.cursorColumn - 1);
    refresh();
  }

  void ShowNotice() {
    noticeShown_ = true;
    erase();
    attrset(A_NORMAL);
    SetCursor(false);
    // Word-wrapped to whatever width there is.
    std::string_view rest = kTooSmallNotice;
    int row = 0;
    const size_t width = static_cast<size_t>(COLS > 0 ? COLS : 1);
    while (!rest.empty() && row < LINES) {
      size_t take = rest.size();
      if (take > width) {
        size_t space = rest.rfind(' ', width);
        take = space == std::string_view::npos || space == 0 ? width : space;
      }
      mvaddnstr(row++, 0, rest.data(), static_cast<int>(take));
      rest.remove_prefix(take);
      while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    }
    refresh();
  }

  void HandleEvents() {
    if (gResizePending == 0 && gSuspendPending == 0) return;
    DrainWakePipe();
    if (gSuspendPending != 0) Suspend();
    if (gResizePending != 0) {
      gResizePending = 0;
      FollowWindowSize();
      clear();
      shownValid_ = false;
      noticeShown_ = false;
      Draw();
    }
  }

  void FollowWindowSize() {
    winsize size{};
    if (ioctl(fileno(out_), TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0 &&
        (size.ws_row != LINES || size.ws_col != COLS)) {
      resizeterm(size.ws_row, size.ws_col);
    }
  }

  // Ctrl-Z: hands the terminal back to the shell, stops, and on the way back
  // takes the terminal again and repaints.
  void Suspend() {
    gSuspendPending = 0;
    def_prog_mode();
    endwin();
    gTerminalTaken = 0;
    std::fflush(out_);
    struct sigaction ours {};
    SetDisposition(SIGTSTP, SIG_DFL, &ours);
    std::raise(SIGTSTP);
    sigaction(SIGTSTP, &ours, nullptr);
    reset_prog_mode();
    gTerminalTaken = 1;
    gResizePending = 1;
  }

  int WaitForChild(pid_t child, int execReport) {
    int error = 0;
    ssize_t got;
    do {
      got = read(execReport, &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    bool ran = got != static_cast<ssize_t>(sizeof error);
    for (;;) {
      int status = 0;
      pid_t done = waitpid(child, &status, WUNTRACED);
      if (done < 0) {
        if (errno == EINTR) continue;
        return -1;
      }
      if (WIFSTOPPED(status)) {
        kill(getpid(), SIGSTOP);
        kill(child, SIGCONT);
        continue;
      }
      if (!ran) return -1;
      if (WIFEXITED(status)) return WEXITSTATUS(status);
      return 128 + WTERMSIG(status);
    }
  }

  void Decode(bool complete) {
    DecodeResult result = DecodeKeys(waiting_, complete, utf8_);
    waiting_.erase(0, result.consumed);
    keys_.insert(keys_.end(), result.keys.begin(), result.keys.end());
  }

  // The terminal is gone: the program ends as on a break.
  int HungUp() {
    gBreakRequested = 1;
    return -1;
  }

  void WriteCapability(const char* name) {
    std::string text = Capability(name);
    std::fwrite(text.data(), 1, text.size(), out_);
  }

  // After endwin: the screen's text on the terminal's ordinary screen, from
  // its top when `fromTop` (the terminal cleared first), else from where
  // the shell's cursor is.
  void WriteScreenText(const ScreenBuffer& screen, bool fromTop) {
    if (fromTop) WriteCapability("clear");
    std::string text = ScreenText(screen);
    std::fwrite(text.data(), 1, text.size(), out_);
  }

  // The screen as plain lines, from the top down to the last row with
  // something on it or the cursor's row, whichever is lower; the terminal's
  // cursor is left at the start of the cursor's row or after the last line.
  std::string ScreenText(const ScreenBuffer& screen) const {
    auto blank = [](uint8_t ch) { return ch == ' ' || ch == 0 || ch == 255; };
    int lastRow = 0;
    for (int row = 0; row < kScreenRows; ++row) {
      for (Cell cell : screen.cells[row]) {
        if (!blank(cell.ch)) lastRow = row + 1;
      }
    }
    std::string text;
    for (int row = 0; row < lastRow; ++row) {
      int end = kScreenColumns;
      while (end > 0 && blank(screen.cells[row][end - 1].ch)) --end;
      for (int column = 0; column < end; ++column) AppendGlyph(text, screen.cells[row][column].ch);
      text += '\n';
    }
    for (int row = lastRow + 1; row < screen.cursorRow; ++row) text += '\n';
    return text;
  }

  void AppendGlyph(std::string& text, uint8_t ch) const {
    auto glyph = static_cast<char32_t>(glyphs_[ch]);
    if (glyph < 0x80) {
      text += static_cast<char>(glyph);
    } else if (glyph < 0x800) {
      text += static_cast<char>(0xC0 | (glyph >> 6));
      text += static_cast<char>(0x80 | (glyph & 0x3F));
    } else {
      text += static_cast<char>(0xE0 | (glyph >> 12));
      text += static_cast<char>(0x80 | ((glyph >> 6) & 0x3F));
      text += static_cast<char>(0x80 | (glyph & 0x3F));
    }
  }

  FILE* out_;
  int inFd_;
  bool utf8_;
  ColourMode mode_ = ColourMode::None;
  wchar_t glyphs_[256] = {};

  ScreenBuffer last_;       // the screen as last presented
  bool haveLast_ = false;
  ScreenBuffer shown_;      // what the terminal shows, when shownValid_
  bool shownValid_ = false;
  bool noticeShown_ = false;
  int cursorState_ = -1;
  bool ended_ = false;

  std::string waiting_;     // input bytes not yet decoded
  std::deque<uint8_t> keys_;
};

[[noreturn]] void NoTerminal(const char* reason) {
  std::fprintf(stderr, "tizo: %s\n", reason);
  std::exit(1);
}

bool LocaleIsUtf8() {
  const char* codeset = nl_langinfo(CODESET);
  return codeset != nullptr && (strcasecmp(codeset, "UTF-8") == 0 || strcasecmp(codeset, "UTF8") == 0);
}

}  // namespace

std::unique_ptr<Terminal> MakeNcursesTerminal() {
  std::setlocale(LC_ALL, "");
  bool utf8 = LocaleIsUtf8();

  FILE* in = stdin;
  FILE* out = stdout;
  if (!isatty(fileno(in))) in = std::fopen("/dev/tty", "re");
  if (in != nullptr && !isatty(fileno(out))) out = std::fopen("/dev/tty", "we");
  if (in == nullptr || out == nullptr) NoTerminal("potreban je terminal.");

  int wake[2];
  if (pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) NoTerminal("signali se ne mogu pripremiti.");
  gWakeRead = wake[0];
  gWakeWrite = wake[1];
  gTtyInFd = fileno(in);
  gTtyOutFd = fileno(out);
  tcgetattr(gTtyInFd, &gShellModes);

  // Before curses starts, so that it leaves these signals to us.
  InstallSignalHandlers();
  SCREEN* screen = newterm(nullptr, out, in);
  if (screen == nullptr) {
    RestoreDefaultSignals();
    const char* type = std::getenv("TERM");
    std::string reason = "nepoznata vrsta terminala (TERM=" + std::string(type != nullptr ? type : "") + ").";
    NoTerminal(reason.c_str());
  }
  set_term(screen);

  std::string restore = Capability("sgr0") + Capability("cnorm") + Capability("rmcup");
  gRestoreLength = std::min(restore.size(), sizeof gRestoreSequence);
  std::memcpy(gRestoreSequence, restore.data(), gRestoreLength);
  auto terminal = std::make_unique<NcursesTerminal>(out, in, utf8);
  gTerminalTaken = 1;
  return terminal;
}
