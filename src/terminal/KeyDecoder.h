#pragma once
// Turns the bytes a terminal sends for key presses into the PC key stream the
// program reads: one byte for a character key, 0 and then the scan code for
// an extended key (arrows, Home, F1, Alt+letter, ...).

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

struct DecodeResult {
  size_t consumed = 0;         // bytes of the input used up
  std::vector<uint8_t> keys;   // PC key bytes delivered
};

// Decodes as much of `raw` as can be decided. With inputComplete false more
// bytes may still follow, so an escape sequence or a UTF-8 character cut off
// at the end stays unconsumed; with inputComplete true nothing more came in
// time and whatever is left is decided now (a lone ESC is the Esc key).
// `utf8` tells how characters are encoded: UTF-8, or else one byte each
// (Latin-1). The Croatian letters with diacritics come as their plain letters
// (TypedCharacterToCp437); any other character that code page 437 lacks is
// refused: its bytes are used up whole and give no key.
DecodeResult DecodeKeys(std::string_view raw, bool inputComplete, bool utf8);
