#include "terminal/KeyDecoder.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Keys = std::vector<uint8_t>;

Keys Ext(uint8_t scanCode) { return {0, scanCode}; }
Keys operator+(Keys a, const Keys& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

struct Case {
  const char* what;
  std::vector<std::string> pieces;  // arriving one after another
  bool complete;                    // the last piece is all there is
  Keys keys;
  size_t leftover = 0;  // bytes still waiting at the end
  KeyEncoding encoding = KeyEncoding::Utf8;
};

// Feeds the pieces the way the terminal reads them: what a piece leaves
// undecided waits for the next one. Only the last piece may be complete.
std::pair<Keys, size_t> Feed(const std::vector<std::string>& pieces, bool complete, KeyEncoding encoding) {
  std::string waiting;
  Keys keys;
  for (size_t i = 0; i < pieces.size(); ++i) {
    waiting += pieces[i];
    bool last = i + 1 == pieces.size();
    DecodeResult result = DecodeKeys(waiting, last && complete, encoding);
    keys.insert(keys.end(), result.keys.begin(), result.keys.end());
    waiting.erase(0, result.consumed);
  }
  return {keys, waiting.size()};
}

TEST(KeyDecoder, DeliversPcKeyBytes) {
  const std::string esc = "\x1b";
  const Case cases[] = {
      // Plain keys.
      {"letters and digits", {"aZ9 ~"}, false, {'a', 'Z', '9', ' ', '~'}},
      {"Enter as CR and as LF", {"\r\n"}, false, {13, 13}},
      {"Backspace as DEL and as BS", {"\x7f\b"}, false, {8, 8}},
      {"Tab and Ctrl letters pass", {"\t\x01\x1a"}, false, {9, 1, 26}},
      {"Ctrl+Space is no extended key", {std::string(1, '\0') + "x"}, false, {'x'}},
      // Esc.
      {"lone Esc still waiting", {esc}, false, {}, 1},
      {"lone Esc once nothing follows", {esc}, true, {27}},
      {"Esc twice", {esc + esc}, true, {27, 27}},
      {"Esc twice, more may come", {esc + esc}, false, {}, 2},
      {"Esc then Up in a later read", {esc, "[A"}, false, Ext(72)},
      // Alt.
      {"Alt+x", {esc + "x"}, false, Ext(45)},
      {"Alt+Q and Alt+m", {esc + "Q" + esc + "m"}, false, Ext(16) + Ext(50)},
      {"Alt+1 and Alt+0", {esc + "1" + esc + "0"}, false, Ext(120) + Ext(129)},
      {"Alt+O alone", {esc + "O"}, true, Ext(24)},
      {"Alt+O, more may come", {esc + "O"}, false, {}, 2},
      {"Alt+O then Esc", {esc + "O" + esc}, true, Ext(24) + Keys{27}},
      {"Alt+[ alone is dropped", {esc + "["}, true, {}},
      {"Alt+punctuation is dropped", {esc + ".a"}, false, {'a'}},
      {"Alt+Enter is dropped", {esc + "\r"}, false, {}},
      {"Alt+a non-ASCII letter is dropped", {esc + "\xc3\xa4" + "b"}, false, {'b'}},
      // xterm and VT220.
      {"xterm arrows", {"\x1b[A\x1b[B\x1b[C\x1b[D"}, false, Ext(72) + Ext(80) + Ext(77) + Ext(75)},
      {"xterm Home End", {"\x1b[H\x1b[F"}, false, Ext(71) + Ext(79)},
      {"application cursor keys", {"\x1bOA\x1bOD\x1bOH\x1bOF"}, false, Ext(72) + Ext(75) + Ext(71) + Ext(79)},
      {"Ctrl+Up ignores the modifier", {"\x1b[1;5A"}, false, Ext(72)},
      {"F1..F4 as SS3", {"\x1bOP\x1bOQ\x1bOR\x1bOS"}, false, Ext(59) + Ext(60) + Ext(61) + Ext(62)},
      {"Shift+F1 as CSI", {"\x1b[1;2P"}, false, Ext(59)},
      {"Ins Del PgUp PgDn", {"\x1b[2~\x1b[3~\x1b[5~\x1b[6~"}, false, Ext(82) + Ext(83) + Ext(73) + Ext(81)},
      {"VT220 Home End", {"\x1b[1~\x1b[4~"}, false, Ext(71) + Ext(79)},
      {"F1 F5 F6 F10", {"\x1b[11~\x1b[15~\x1b[17~\x1b[21~"}, false, Ext(59) + Ext(63) + Ext(64) + Ext(68)},
      {"Ctrl+PgDn ignores the modifier", {"\x1b[6;5~"}, false, Ext(81)},
      {"Shift+Tab", {"\x1b[Z"}, false, Ext(15)},
      {"keypad in application mode", {"\x1bOM\x1bOp\x1bOy\x1bOk"}, false, {13, '0', '9', '+'}},
      // rxvt.
      {"rxvt Home End", {"\x1b[7~\x1b[8~"}, false, Ext(71) + Ext(79)},
      {"rxvt Ctrl and Shift forms", {"\x1b[5^\x1b[3$\x1b[a\x1bOd"}, false, Ext(73) + Ext(83) + Ext(72) + Ext(75)},
      {"rxvt Shift+F10", {"\x1b[34~"}, false, Ext(68)},
      {"rxvt Alt+Down", {"\x1b\x1b[B"}, false, Ext(80)},
      // Linux console.
      {"console F1 and F5", {"\x1b[[A\x1b[[E"}, false, Ext(59) + Ext(63)},
      {"console F1 split", {"\x1b[", "[A"}, false, Ext(59)},
      // tmux and screen send the VT220 forms.
      {"tmux Home End F12", {"\x1b[1~\x1b[4~\x1b[24~"}, false, Ext(71) + Ext(79)},
      // Unknown sequences vanish whole.
      {"unknown CSI", {"\x1b[99~x"}, false, {'x'}},
      {"unknown SS3", {"\x1bOZx"}, false, {'x'}},
      {"focus report", {"\x1b[Ix"}, false, {'x'}},
      {"private-parameter report", {"\x1b[?1;2cx"}, false, {'x'}},
      {"sequence cut by Esc", {"\x1b[1;" + esc + "[B"}, false, Ext(80)},
      {"cut-off sequence still waiting", {"\x1b[1;5"}, false, {}, 5},
      {"cut-off sequence given up", {"\x1b[1;5"}, true, {}},
      // Split between reads.
      {"CSI split after ESC [", {"\x1b[", "A"}, false, Ext(72)},
      {"CSI split in its parameters", {"x\x1b[1;", "5B"}, false, Keys{'x'} + Ext(80)},
      {"SS3 split", {"\x1bO", "P"}, false, Ext(59)},
      // Characters.
      {"a with diaeresis", {"\xc3\xa4"}, false, {132}},
      {"black square", {"\xe2\x96\xa0"}, false, {254}},
      {"Croatian letters as the program spells them",
       {"Marko \u010Ca\u010Di\u0107"},
       false,
       {'M', 'a', 'r', 'k', 'o', ' ', 'C', 'a', 'c', 'i', 'c'}},
      {"Croatian capitals", {"\u0106\u0160\u017D\u0110"}, false, {'C', 'S', 'Z', 'D'}},
      {"a character without a byte is refused whole",
       {"a\u20AC"
        "b\U0001F600"
        "c"},
       false,
       {'a', 'b', 'c'}},
      {"a combining caron is refused, its letter kept", {"c\u030C"}, false, {'c'}},
      {"smiling face would read as Ctrl+A", {"\xe2\x98\xba"}, false, {}},
      {"UTF-8 split", {"\xc3", "\xa4"}, false, {132}},
      {"UTF-8 cut off, still waiting", {"a\xe2\x96"}, false, {'a'}, 2},
      {"UTF-8 cut off, given up", {"a\xe2\x96"}, true, {'a'}},
      {"malformed UTF-8",
       {"\x80\xc3"
        "a\xff"},
       false,
       {'a'}},
      {"overlong UTF-8", {"\xc0\xa0\xe0\x80\xa0"}, false, {}},
      {"Latin-1 a with diaeresis", {"\xe4"}, false, {132}, 0, KeyEncoding::Latin1},
      {"Latin-1 C1 byte dropped", {"\x85x"}, false, {'x'}, 0, KeyEncoding::Latin1},
      {"8-bit CSI",
       {"\x9b"
        "A"},
       false,
       Ext(72),
       0,
       KeyEncoding::Latin1},
      // The Croatian letters in the Croatian 8-bit set, and in Latin-9.
      {"Latin-2 Cacic",
       {"\xc8"
        "a"
        "\xe8"
        "i"
        "\xe6"},
       false,
       {'C', 'a', 'c', 'i', 'c'},
       0,
       KeyEncoding::Latin2},
      {"Latin-2 s z d with their capitals",
       {"\xb9\xa9\xbe\xae\xf0\xd0"},
       false,
       {'s', 'S', 'z', 'Z', 'd', 'D'},
       0,
       KeyEncoding::Latin2},
      {"Latin-2 a with diaeresis", {"\xe4"}, false, {132}, 0, KeyEncoding::Latin2},
      {"Latin-9 s and z with caron", {"\xa6\xa8\xb4\xb8"}, false, {'S', 's', 'Z', 'z'}, 0, KeyEncoding::Latin9},
      // A locale without a character set: UTF-8 as it comes, other high bytes refused.
      {"no character set: UTF-8 Cacic",
       {"\xc4\x8c"
        "a\xc4\x8di\xc4\x87"},
       false,
       {'C', 'a', 'c', 'i', 'c'},
       0,
       KeyEncoding::Unnamed},
      {"no character set: a lone high byte refused", {"\xe8x"}, true, {'x'}, 0, KeyEncoding::Unnamed},
      {"no character set: 8-bit CSI",
       {"\x9b"
        "A"},
       false,
       Ext(72),
       0,
       KeyEncoding::Unnamed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto [keys, leftover] = Feed(c.pieces, c.complete, c.encoding);
    EXPECT_EQ(keys, c.keys);
    EXPECT_EQ(leftover, c.leftover);

    // However the bytes are split up between reads, the keys are the same.
    std::vector<std::string> bytes;
    for (const std::string& piece : c.pieces) {
      for (char b : piece) bytes.emplace_back(1, b);
    }
    auto [keysByByte, leftoverByByte] = Feed(bytes, c.complete, c.encoding);
    EXPECT_EQ(keysByByte, c.keys) << "fed one byte at a time";
    EXPECT_EQ(leftoverByByte, c.leftover) << "fed one byte at a time";
  }
}

TEST(KeyDecoder, TheLocalesCharacterSetNamesTheEncoding) {
  const std::pair<const char*, KeyEncoding> cases[] = {
      {"UTF-8", KeyEncoding::Utf8},         {"utf8", KeyEncoding::Utf8},
      {"ISO-8859-2", KeyEncoding::Latin2},  {"ISO-8859-1", KeyEncoding::Latin1},
      {"ISO-8859-15", KeyEncoding::Latin9}, {"ANSI_X3.4-1968", KeyEncoding::Unnamed},
      {"", KeyEncoding::Unnamed},
  };
  for (const auto& [codeset, encoding] : cases) EXPECT_EQ(EncodingOfCodeset(codeset), encoding) << codeset;
}

}  // namespace
