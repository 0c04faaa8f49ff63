#pragma once
// Turns the bytes a terminal sends for key presses into the PC key stream the
// program reads: one byte for a character key, 0 and then the scan code for
// an extended key (arrows, Home, F1, Alt+letter, ...).

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// How a terminal encodes typed characters, by the locale's character set.
enum class KeyEncoding {
  Utf8,
  Latin1,  // ISO-8859-1
  Latin2,  // ISO-8859-2, the Croatian one
  Latin9,  // ISO-8859-15
  // A locale that names no character set (C, POSIX): today's terminals send
  // UTF-8, so a valid UTF-8 character is taken as one; other bytes above
  // 127 are refused.
  Unnamed,
};

struct DecodeResult {
  size_t consumed = 0;        // bytes of the input used up
  std::vector<uint8_t> keys;  // PC key bytes delivered
};

// Decodes as much of `raw` as can be decided. With inputComplete false more
// bytes may still follow, so an escape sequence or a UTF-8 character cut off
// at the end stays unconsumed; with inputComplete true nothing more came in
// time and whatever is left is decided now (a lone ESC is the Esc key).
// `encoding` tells how characters are encoded. The Croatian letters with
// diacritics come as their plain letters (TypedCharacterToCp437); any other
// character that code page 437 lacks is refused: its bytes are used up
// whole and give no key.
DecodeResult DecodeKeys(std::string_view raw, bool inputComplete, KeyEncoding encoding);

// The encoding of the locale's character set (nl_langinfo(CODESET)).
KeyEncoding EncodingOfCodeset(std::string_view codeset);
