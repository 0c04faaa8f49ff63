#include "core/JsonScan.h"

#include <algorithm>
#include <utility>

#include "core/AsciiText.h"
#include "core/TextLines.h"
#include "core/Translation.h"

namespace {

struct JsonScanner {
  std::string_view text;
  JsonScan scan = {};
  int line = 1, depth = 0;
  size_t values = 1;  // at least the values so far: the root, one per comma and per opening bracket
  size_t bare = 0;    // the length of the number or word up to here
  std::string_view lastString = {};
  bool inDraws = false, expectEntry = false;

  bool Fault(std::string reason) {
    scan.faultLine = line;
    scan.fault = std::move(reason);
    return false;
  }

  // From the opening quote at pos to its closing quote; false when longer
  // than any string of a history.
  bool SkipString(size_t& pos) {
    const size_t start = ++pos;
    for (; pos < text.size() && text[pos] != '"'; ++pos) pos += text[pos] == '\\' ? 1 : 0;
    lastString = text.substr(start, std::min(pos, text.size()) - start);
    if (depth == 1 && lastString == "game") scan.game = line;
    return lastString.size() <= kMostJsonToken || Fault(TooLong());
  }

  static std::string TooLong() {
    return Fmt(_("the JSON holds a string or number of more than {} bytes"), kMostJsonToken);
  }

  // Numbers, true, false, null or garbage.
  bool CountBare(char c) {
    const bool isBare = !IsSpace(c) && c != '\n' && std::string_view("{}[],:\"").find(c) == std::string_view::npos;
    bare = isBare ? bare + 1 : 0;
    return bare <= kMostJsonToken || Fault(TooLong());
  }

  // False once past a limit.
  bool Open(char c) {
    if (c == '[' && depth == 1 && lastString == "draws") {
      inDraws = expectEntry = true;
      scan.draws.clear();
    }
    return ++depth <= kMostJsonDepth || Fault(Fmt(_("the JSON nests more than {} levels deep"), kMostJsonDepth));
  }

  bool Count() {
    return ++values <= kMostJsonValues ||
           Fault(Fmt(_("the JSON holds more than {} values, more than any history"), kMostJsonValues));
  }

  JsonScan Run() {
    for (size_t pos = 0; pos < text.size(); ++pos) {
      const char c = text[pos];
      if (inDraws && depth == 2 && expectEntry && !IsSpace(c) && c != '\n' && c != ']') {
        scan.draws.push_back(line);
        expectEntry = false;
      }
      if (!CountBare(c)) break;
      if (IsLineEnd(text, pos)) {
        ++line;
      } else if (c == '"') {
        if (!SkipString(pos)) break;
      } else if (c == '{' || c == '[') {
        if (!Open(c) || !Count()) break;
      } else if (c == '}' || c == ']') {
        if (--depth == 1) inDraws = false;
      } else if (c == ',') {
        if (!Count()) break;
        expectEntry = expectEntry || (inDraws && depth == 2);
      }
    }
    return std::move(scan);
  }
};

}  // namespace

JsonScan ScanJson(std::string_view text) { return JsonScanner{text}.Run(); }
