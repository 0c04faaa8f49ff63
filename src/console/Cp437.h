#pragma once
// Code page 437, the PC's character set, against Unicode.

#include <cstdint>
#include <string>
#include <string_view>

// The glyph the PC shows for a character byte, the control range included
// (1 is a smiling face, 16 a right-pointing triangle). 0 is U+0000 and 255 is
// the no-break space: both show as blanks.
char32_t Cp437ToUnicode(uint8_t ch);

// The byte that shows the given character, or -1 when code page 437 has none.
// Besides the exact inverse of Cp437ToUnicode it takes a few look-alikes that
// other character sets use for the same glyph (Greek beta for the sharp s,
// Greek mu for the micro sign, the ohm sign for omega).
int UnicodeToCp437(char32_t ch);

// The byte a typed character enters as: the byte that shows it, or for the
// Croatian letters that code page 437 lacks the plain letter the program's
// own texts write in their place (c for both c with caron and c with acute,
// s, z, d; capitals alike). -1 when the character cannot be typed.
int TypedCharacterToCp437(char32_t ch);

// Text from the system (a directory's name) in code page 437: each UTF-8
// character as it is typed (the Croatian letters as their plain letters),
// '?' for one the code page lacks; a byte that is not UTF-8 stays itself.
std::string Utf8ToCp437(std::string_view text);

// A printable ASCII stand-in for a terminal that cannot show Unicode: lines
// become + - | (= for double horizontal lines), blocks #, the triangles > <,
// accented letters their base letter. 32..126 stay themselves.
char AsciiLookAlike(uint8_t ch);
