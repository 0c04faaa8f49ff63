#pragma once
// The one-line keyboard entry used for names, passwords and numbers.

#include <cstdint>
#include <string>
#include <string_view>

// Reads keys until Enter and returns the typed text. Backspace drops the
// last character, Esc clears the field, any code from 32 to 255 is taken
// while fewer than maximum are. Masked entry shows one "■" per character.
// Every key read is stored in lastKey as it comes, so a program that ends
// inside the field has the key it ended on there.
std::string EntryField(uint8_t column, uint8_t row, uint8_t maximum, uint8_t blankWidth, bool masked,
                       uint8_t& lastKey);

// Leading blanks, an optional sign, then decimal digits or "$" and
// hexadecimal digits; anything else (or a value outside 16 bits) gives 0.
int16_t TextToNumber(std::string_view text);
