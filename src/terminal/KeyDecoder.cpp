#include "terminal/KeyDecoder.h"

#include <strings.h>

#include <initializer_list>
#include <string_view>

#include "console/Cp437.h"
#include "console/Keys.h"

namespace {

constexpr uint8_t kEsc = kKeyEsc;
constexpr uint8_t kScanShiftTab = 15;
constexpr uint8_t kScanAlt1 = 120;  // Alt+1..Alt+9, Alt+0 are 120..129
constexpr uint8_t kScanAltMinus = 130;
constexpr uint8_t kScanAltEquals = 131;
// Longest run of parameter bytes still taken for an escape sequence on its
// way in; anything longer is line noise and is dropped.
constexpr size_t kLongestSequence = 64;

// Each decoder below looks at the start of its input, appends what it
// delivers and returns how many bytes it used up, or 0 when it cannot decide
// before more bytes arrive.

void Extended(std::vector<uint8_t>& out, uint8_t scanCode) {
  out.push_back(0);
  out.push_back(scanCode);
}

uint8_t Byte(std::string_view s, size_t i) { return static_cast<uint8_t>(s[i]); }

bool IsParameterByte(uint8_t b) { return b >= 0x30 && b <= 0x3F; }
bool IsIntermediateByte(uint8_t b) { return b >= 0x20 && b <= 0x2F; }
bool IsFinalByte(uint8_t b) { return b >= 0x40 && b <= 0x7E; }

// The scan code that the PC gives for Alt and a key, or 0 when it has none.
uint8_t AltScanCode(uint8_t key) {
  static constexpr std::string_view kRows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
  static constexpr uint8_t kRowStarts[] = {16, 30, 44};
  if (key >= 'a' && key <= 'z') key = static_cast<uint8_t>(key - 'a' + 'A');
  for (size_t row = 0; row < 3; ++row) {
    size_t at = kRows[row].find(static_cast<char>(key));
    if (at != std::string_view::npos) return static_cast<uint8_t>(kRowStarts[row] + at);
  }
  if (key >= '1' && key <= '9') return static_cast<uint8_t>(kScanAlt1 + (key - '1'));
  if (key == '0') return kScanAlt1 + 9;
  if (key == '-') return kScanAltMinus;
  if (key == '=') return kScanAltEquals;
  return 0;
}

// The key of an "ESC [ n ~" sequence (also ^ $ @ as the last byte, rxvt's
// forms for Ctrl, Shift and both), or 0.
uint8_t TildeKey(int n) {
  switch (n) {
    case 1:
    case 7: return kScanHome;
    case 2: return kScanIns;
    case 3: return kScanDel;
    case 4:
    case 8: return kScanEnd;
    case 5: return kScanPgUp;
    case 6: return kScanPgDn;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15: return static_cast<uint8_t>(kScanF1 + (n - 11));
    case 17:
    case 18:
    case 19:
    case 20:
    case 21: return static_cast<uint8_t>(kScanF1 + 5 + (n - 17));
    // rxvt's Shift+F3..F10 (23 and 24 are F11 and F12 elsewhere, so they
    // stay unknown).
    case 25:
    case 26: return static_cast<uint8_t>(kScanF1 + 2 + (n - 25));
    case 28:
    case 29: return static_cast<uint8_t>(kScanF1 + 4 + (n - 28));
    case 31:
    case 32:
    case 33:
    case 34: return static_cast<uint8_t>(kScanF1 + 6 + (n - 31));
    default: return 0;
  }
}

// ISO-8859-2 from 0xA0 on.
constexpr char16_t kLatin2[96] = {
    0x00A0, 0x0104, 0x02D8, 0x0141, 0x00A4, 0x013D, 0x015A, 0x00A7, 0x00A8, 0x0160, 0x015E, 0x0164, 0x0179, 0x00AD,
    0x017D, 0x017B, 0x00B0, 0x0105, 0x02DB, 0x0142, 0x00B4, 0x013E, 0x015B, 0x02C7, 0x00B8, 0x0161, 0x015F, 0x0165,
    0x017A, 0x02DD, 0x017E, 0x017C, 0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, 0x010C, 0x00C9,
    0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E, 0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF, 0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A,
    0x0107, 0x00E7, 0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F, 0x0111, 0x0144, 0x0148, 0x00F3,
    0x00F4, 0x0151, 0x00F6, 0x00F7, 0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

// Where ISO-8859-15 differs from ISO-8859-1.
constexpr struct {
  uint8_t byte;
  char16_t unicode;
} kLatin9[] = {{0xA4, 0x20AC}, {0xA6, 0x0160}, {0xA8, 0x0161}, {0xB4, 0x017D},
               {0xB8, 0x017E}, {0xBC, 0x0152}, {0xBD, 0x0153}, {0xBE, 0x0178}};

char32_t SingleByteCharacter(uint8_t byte, KeyEncoding encoding) {
  if (encoding == KeyEncoding::Latin2 && byte >= 0xA0) return kLatin2[byte - 0xA0];
  if (encoding == KeyEncoding::Latin9) {
    for (const auto& differs : kLatin9) {
      if (differs.byte == byte) return differs.unicode;
    }
  }
  return byte;
}

// Length of the character at the start of s and its code point; 0 when a
// UTF-8 character is cut off and more may follow. A malformed character comes
// back with its length and the code point U+FFFF, which no byte shows.
size_t DecodeCharacter(std::string_view s, bool complete, KeyEncoding encoding, char32_t& cp) {
  uint8_t lead = Byte(s, 0);
  cp = 0xFFFF;
  if (encoding != KeyEncoding::Utf8 && encoding != KeyEncoding::Unnamed) {
    cp = SingleByteCharacter(lead, encoding);
    return 1;
  }
  size_t length;
  char32_t smallest;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    smallest = 0x80;
    cp = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    smallest = 0x800;
    cp = lead & 0x0Fu;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    smallest = 0x10000;
    cp = lead & 0x07u;
  } else {
    cp = 0xFFFF;
    return 1;
  }
  for (size_t i = 1; i < length; ++i) {
    if (i == s.size()) {
      if (!complete) return 0;
      cp = 0xFFFF;
      return i;
    }
    uint8_t b = Byte(s, i);
    if ((b & 0xC0) != 0x80) {
      cp = 0xFFFF;
      return i;
    }
    cp = (cp << 6) | (b & 0x3Fu);
  }
  if (cp < smallest || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFF;
  return length;
}

void DeliverCharacter(char32_t cp, std::vector<uint8_t>& out) {
  int ch = TypedCharacterToCp437(cp);
  // The glyphs of the control range would read as Enter, Backspace and the
  // like, so a typed smiling face or note is refused like any other
  // character the PC cannot type.
  if (ch < 0x20 || ch == 0x7F) return;
  out.push_back(static_cast<uint8_t>(ch));
}

// The keys that CSI and SS3 sequences share by their final byte: the
// arrows (lower case in rxvt's shifted forms), Home, End and F1 to F4.
bool CursorOrFunctionKey(uint8_t final, std::vector<uint8_t>& out) {
  switch (final) {
    case 'A':
    case 'a': Extended(out, kScanUp); break;
    case 'B':
    case 'b': Extended(out, kScanDown); break;
    case 'C':
    case 'c': Extended(out, kScanRight); break;
    case 'D':
    case 'd': Extended(out, kScanLeft); break;
    case 'H': Extended(out, kScanHome); break;
    case 'F': Extended(out, kScanEnd); break;
    case 'P':
    case 'Q':
    case 'R':
    case 'S': Extended(out, static_cast<uint8_t>(kScanF1 + (final - 'P'))); break;
    default: return false;
  }
  return true;
}

// A control sequence: ESC [ (or the 8-bit CSI) is s[0..start).
size_t DecodeCsi(std::string_view s, size_t start, bool complete, std::vector<uint8_t>& out) {
  size_t i = start;
  // The Linux console's F1..F5: ESC [ [ A..E.
  if (i < s.size() && s[i] == '[') {
    if (i + 1 == s.size()) return complete ? i + 1 : 0;
    uint8_t letter = Byte(s, i + 1);
    if (letter >= 'A' && letter <= 'E') Extended(out, static_cast<uint8_t>(kScanF1 + (letter - 'A')));
    return i + 2;
  }
  while (i < s.size() && IsParameterByte(Byte(s, i))) ++i;
  size_t parametersEnd = i;
  // rxvt ends Shift+key with '$', which is otherwise an intermediate byte.
  bool rxvtShift = i < s.size() && s[i] == '$';
  while (!rxvtShift && i < s.size() && IsIntermediateByte(Byte(s, i))) ++i;
  if (i == s.size()) return complete || i >= kLongestSequence ? i : 0;
  uint8_t final = Byte(s, i);
  // A sequence broken off by some other byte is dropped up to that byte.
  if (!IsFinalByte(final) && !rxvtShift) return i;
  size_t length = i + 1;
  if (parametersEnd != i) return length;  // intermediates: nothing a key sends

  std::string_view parameters = s.substr(start, parametersEnd - start);
  if (!parameters.empty() && (parameters[0] < '0' || parameters[0] > '9') && parameters[0] != ';') {
    return length;  // private parameters (<, =, >, ?): reports, not keys
  }
  int first = 0;
  for (char c : parameters) {
    if (c < '0' || c > '9') break;
    first = first * 10 + (c - '0');
    if (first > 9999) break;
  }
  // Modifiers (the second parameter, or rxvt's lower-case and ^ $ @ forms)
  // are not told apart: Shift+Up is Up.
  if (CursorOrFunctionKey(final, out)) return length;
  switch (final) {
    case 'Z': Extended(out, kScanShiftTab); break;
    case '~':
    case '^':
    case '$':
    case '@':
      if (uint8_t key = TildeKey(first)) Extended(out, key);
      break;
    default: break;
  }
  return length;
}

// A single-shift sequence: ESC O (or the 8-bit SS3) is s[0..start).
size_t DecodeSs3(std::string_view s, size_t start, bool complete, std::vector<uint8_t>& out) {
  size_t i = start;
  while (i < s.size() && IsParameterByte(Byte(s, i))) ++i;
  if (i == s.size()) return complete || i >= kLongestSequence ? i : 0;
  uint8_t final = Byte(s, i);
  if (!IsFinalByte(final)) return i;
  if (CursorOrFunctionKey(final, out)) return i + 1;
  switch (final) {
    // The numeric keypad in application mode.
    case 'M': out.push_back(13); break;
    case 'X': out.push_back('='); break;
    default:
      if (final >= 'j' && final <= 'y') out.push_back(static_cast<uint8_t>("*+,-./0123456789"[final - 'j']));
      break;
  }
  return i + 1;
}

size_t DecodeOne(std::string_view s, bool complete, KeyEncoding encoding, std::vector<uint8_t>& out);

// Everything that starts with ESC: the Esc key, Alt and a key, or a sequence.
size_t DecodeEscape(std::string_view s, bool complete, KeyEncoding encoding, std::vector<uint8_t>& out) {
  if (s.size() == 1) {
    if (!complete) return 0;
    out.push_back(kEsc);
    return 1;
  }
  uint8_t next = Byte(s, 1);
  if (next == '[') return DecodeCsi(s, 2, complete, out);
  if (next == 'O') {
    // ESC O alone, or before a byte no sequence has, is Alt+O.
    if (s.size() == 2 && !complete) return 0;
    if (s.size() == 2 || Byte(s, 2) < 0x30 || Byte(s, 2) > 0x7E) {
      Extended(out, AltScanCode('O'));
      return 2;
    }
    return DecodeSs3(s, 2, complete, out);
  }
  if (next == kEsc) {
    // rxvt sends Alt+arrow as ESC and the arrow's sequence; any other second
    // ESC means the Esc key was pressed twice.
    if (s.size() == 2 && !complete) return 0;
    if (s.size() > 2 && (s[2] == '[' || s[2] == 'O')) {
      size_t used = DecodeEscape(s.substr(1), complete, encoding, out);
      return used == 0 ? 0 : used + 1;
    }
    out.push_back(kEsc);
    return 1;
  }
  if (next >= 0x80) {
    // Alt and a non-ASCII character: nothing the PC has.
    std::vector<uint8_t> dropped;
    size_t used = DecodeOne(s.substr(1), complete, encoding, dropped);
    return used == 0 ? 0 : used + 1;
  }
  if (uint8_t scanCode = AltScanCode(next)) Extended(out, scanCode);
  // Alt with a key the PC gives no code for (punctuation, Enter, Backspace)
  // does nothing rather than turn into Esc and the key.
  return 2;
}

size_t DecodeOne(std::string_view s, bool complete, KeyEncoding encoding, std::vector<uint8_t>& out) {
  uint8_t b = Byte(s, 0);
  if (b == kEsc) return DecodeEscape(s, complete, encoding, out);
  if (encoding != KeyEncoding::Utf8 && b == 0x9B) return DecodeCsi(s, 1, complete, out);
  if (encoding != KeyEncoding::Utf8 && b == 0x8F) return DecodeSs3(s, 1, complete, out);
  switch (b) {
    case 0: return 1;  // Ctrl+Space: a 0 here would start an extended key
    case 10:
    case 13: out.push_back(13); return 1;
    case 8:
    case 0x7F: out.push_back(8); return 1;
    default: break;
  }
  if (b < 0x80) {
    out.push_back(b);
    return 1;
  }
  char32_t cp;
  size_t used = DecodeCharacter(s, complete, encoding, cp);
  if (used != 0) DeliverCharacter(cp, out);
  return used;
}

}  // namespace

KeyEncoding EncodingOfCodeset(std::string_view codeset) {
  auto is = [&](std::initializer_list<std::string_view> names) {
    for (std::string_view name : names) {
      if (codeset.size() == name.size() && strncasecmp(codeset.data(), name.data(), name.size()) == 0) return true;
    }
    return false;
  };
  if (is({"UTF-8", "UTF8"})) return KeyEncoding::Utf8;
  if (is({"ISO-8859-2", "ISO8859-2", "ISO_8859-2", "LATIN2"})) return KeyEncoding::Latin2;
  if (is({"ISO-8859-15", "ISO8859-15", "ISO_8859-15", "LATIN-9", "LATIN9"})) return KeyEncoding::Latin9;
  if (is({"ISO-8859-1", "ISO8859-1", "ISO_8859-1", "LATIN1"})) return KeyEncoding::Latin1;
  return KeyEncoding::Unnamed;
}

DecodeResult DecodeKeys(std::string_view raw, bool inputComplete, KeyEncoding encoding) {
  DecodeResult result;
  while (result.consumed < raw.size()) {
    size_t used = DecodeOne(raw.substr(result.consumed), inputComplete, encoding, result.keys);
    if (used == 0) break;
    result.consumed += used;
  }
  return result;
}
