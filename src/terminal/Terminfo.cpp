#include "terminal/Terminfo.h"

#include <cstdlib>
#include <cstring>

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <term.h>

namespace {

// A terminfo string without its padding marks ("$<5>"), which only tputs
// understands; empty when the terminal lacks it.
std::string WithoutPadding(const char* value) {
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

std::string String(const char* name) { return WithoutPadding(tigetstr(name)); }

bool Flag(const char* name) { return tigetflag(name) > 0; }

int Number(const char* name) { return std::max(tigetnum(name), 0); }

std::string WithParameters(const std::string& format, int first, int second = 0) {
  if (format.empty()) return {};
  return WithoutPadding(tiparm(format.c_str(), first, second));
}

// setf and setb number the colours as the PC does: blue and red swapped.
int PcOrder(int colour) { return (colour & ~5) | ((colour & 1) << 2) | ((colour & 4) >> 2); }

}  // namespace

std::string TerminalCapabilities::MoveTo(int row, int column) const {
  return WithParameters(cursorAddress, row, column);
}

std::string TerminalCapabilities::ColumnTo(int column) const { return WithParameters(columnAddress, column); }

std::string TerminalCapabilities::Forward(int count) const { return WithParameters(forward, count); }

std::string TerminalCapabilities::Foreground(int colour) const {
  return WithParameters(setForeground, pcColourOrder ? PcOrder(colour) : colour);
}

std::string TerminalCapabilities::Background(int colour) const {
  return WithParameters(setBackground, pcColourOrder ? PcOrder(colour) : colour);
}

bool LoadCapabilities(int fd, TerminalCapabilities& caps, std::string& problem) {
  const char* type = std::getenv("TERM");
  const std::string named = "TERM=" + std::string(type != nullptr ? type : "");
  int status = 0;
  if (setupterm(nullptr, fd, &status) != OK) {
    problem = "nepoznata vrsta terminala (" + named + "). / unknown terminal type (" + named + ").";
    return false;
  }
  caps.cursorAddress = String("cup");
  if (caps.cursorAddress.empty() || Flag("hc")) {
    problem = "terminal ne moze postavljati kursor (" + named + "). / the terminal cannot place the cursor (" + named +
              ").";
    return false;
  }
  caps.clear = String("clear");
  caps.resetAttributes = String("sgr0");
  caps.bold = String("bold");
  caps.dim = String("dim");
  caps.blink = String("blink");
  caps.reverse = String("rev");
  caps.hideCursor = String("civis");
  caps.showCursor = String("cnorm");
  caps.enterScreen = String("smcup");
  caps.leaveScreen = String("rmcup");
  caps.carriageReturn = String("cr");
  caps.columnAddress = String("hpa");
  caps.forward = String("cuf");
  caps.backColourErase = Flag("bce");
  caps.autoMargins = Flag("am");
  caps.eatsNewline = Flag("xenl");
  caps.colours = Number("colors");
  caps.pairs = Number("pairs");
  caps.setForeground = String("setaf");
  caps.setBackground = String("setab");
  if (!caps.HasColourStrings()) {
    caps.setForeground = String("setf");
    caps.setBackground = String("setb");
    caps.pcColourOrder = true;
  }
  return true;
}
