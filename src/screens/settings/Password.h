#pragma once
// The password comparison rule.

#include <cstdint>
#include <string_view>

// Sets matchCount to the positions of stored that equal typed, letters a to
// z taken as A to Z; true when both texts have the same length and every
// position matches.
bool PasswordMatches(std::string_view typed, std::string_view stored, int16_t& matchCount);
